#include "platform/posix/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TArgs = std::vector<std::string>;

// Command lines split as the Windows argument parser splits them.
TEST(CommandLine, SplitsWithTheWindowsRules)
{
    struct TRow {
        std::string Line;
        TArgs Arguments;
    };
    const TRow Rows[] = {
        {"", {}},
        {"   \t ", {}},
        {"prog", {"prog"}},
        {"  prog  a   b  ", {"prog", "a", "b"}},
        {"prog a\tb", {"prog", "a", "b"}},
        // The program name: quotes without escapes, a backslash before its closing quote stays.
        {"\"C:\\Program Files\\x.exe\" a", {"C:\\Program Files\\x.exe", "a"}},
        {"\"C:\\dir\\\" a", {"C:\\dir\\", "a"}},
        {"C:\\a\\b.exe x", {"C:\\a\\b.exe", "x"}},
        {"\"unterminated name", {"unterminated name"}},
        {"\"a b\"c d", {"a b", "c", "d"}},
        // Quotes group blanks and vanish; an empty pair is an empty argument.
        {"p \"two words\" x", {"p", "two words", "x"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \"\" x", {"p", "", "x"}},
        {"p \"open to the end", {"p", "open to the end"}},
        // Backslashes: literal unless before a quote.
        {"p C:\\a\\b \\\\server\\share", {"p", "C:\\a\\b", "\\\\server\\share"}},
        {"p a\\\"b", {"p", "a\"b"}},
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},
        {"p \"C:\\dir\\\\\" next", {"p", "C:\\dir\\", "next"}},
        {"p \"C:\\dir\\\" next", {"p", "C:\\dir\" next"}},
        {"p a\\\\\\\\", {"p", "a\\\\\\\\"}},
        // "" inside quotes: a literal quote that ends the quoting.
        {"p \"a\"\"b c\"", {"p", "a\"b", "c"}},
        {"p \"\"\"x\"\"\"", {"p", "\"x\""}},
        {"p \"\"\"\" y", {"p", "\" y"}},
        {"p a\"\"b", {"p", "ab"}},
        // Nothing else is special.
        {"p C:\\R&D ^ % | > 'q'", {"p", "C:\\R&D", "^", "%", "|", ">", "'q'"}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Line);
        EXPECT_EQ(posix::SplitCommandLine(row.Line), row.Arguments);
    }
}

// The program name and the raw rest of the line, for programs that read their line themselves.
TEST(CommandLine, SplitsOffTheProgram)
{
    struct TRow {
        std::string Line;
        std::string Program;
        std::string Rest;
    };
    const TRow Rows[] = {
        {"Explorer /select, /w/a b.pas", "Explorer", "/select, /w/a b.pas"},
        {"  cmd   /k cd /d \"/w/R&D\"", "cmd", "/k cd /d \"/w/R&D\""},
        {"\"/opt/my tools/p\"/x y", "/opt/my tools/p", "/x y"},
        {"p", "p", ""},
        {"", "", ""},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Line);
        const posix::TProgramAndRest split = posix::SplitProgram(row.Line);
        EXPECT_EQ(split.Program, row.Program);
        EXPECT_EQ(split.Rest, row.Rest);
    }
}

} // namespace
