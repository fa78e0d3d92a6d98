#include "platform/posix/CommandLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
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

// What a program started as named receives: kavrin-svn its switches by the client's rules, so
// that a POSIX name with '\', '"' or blanks arrives whole; any other program the Windows rules.
TEST(CommandLine, HandsEachProgramItsArguments)
{
    struct TRow {
        std::string Line;
        TArgs Arguments;
    };
    const TRow Rows[] = {
        // The package's line: a backslash before the closing quote is an ordinary character.
        {R"("/opt/k/kavrin-svn" /command:update /notempfile /path:"/w/a b\")",
         {"/opt/k/kavrin-svn", "/command:update", "/notempfile", R"(/path:/w/a b\)"}},
        {R"(kavrin-svn /command:diff /notempfile /path:"/w/say ""hi there"".pas")",
         {"kavrin-svn", "/command:diff", "/notempfile", R"(/path:/w/say "hi there".pas)"}},
        {R"(kavrin-svn /command:commit /notempfile /path:"/w/a b.pas*/w/R&D/c d\*/w/Ünïcødé ✓.pas")",
         {"kavrin-svn", "/command:commit", "/notempfile", R"(/path:/w/a b.pas*/w/R&D/c d\*/w/Ünïcødé ✓.pas)"}},
        {R"("/opt/my tools/kavrin-svn" /command:checkout /notempfile /path:"/w/new folder/")",
         {"/opt/my tools/kavrin-svn", "/command:checkout", "/notempfile", "/path:/w/new folder/"}},
        {R"(kavrin-svn /command:log /path:"""q"" " /path:"")", {"kavrin-svn", "/command:log", R"(/path:"q" )", "/path:"}},
        // Unquoted values run to the next blank; text after a closing quote stays in the switch;
        // a value left open runs to the end of the line.
        {"kavrin-svn  /command:update\t/path:/w/a\\b  --direct ", {"kavrin-svn", "/command:update", R"(/path:/w/a\b)", "--direct"}},
        {R"(kavrin-svn /path:"a b"c d)", {"kavrin-svn", "/path:a bc", "d"}},
        {R"(kavrin-svn /path:"/w/open end)", {"kavrin-svn", "/path:/w/open end"}},
        // Only a value right after the first ':' is quoted; quotes elsewhere are ordinary.
        {R"(kavrin-svn /url:"file:///r ""x""")", {"kavrin-svn", R"(/url:file:///r "x")"}},
        {R"(kavrin-svn /a:b:"c d" "x y")", {"kavrin-svn", R"(/a:b:"c)", R"(d")", R"("x)", R"(y")"}},
        {"kavrin-svn", {"kavrin-svn"}},
        {"  ", {}},
        // Any other name, however close, reads by the Windows rules, which lose these names.
        {R"(/opt/k/other /path:"/w/a b\")", {"/opt/k/other", R"(/path:/w/a b")"}},
        {R"(KAVRIN-SVN /path:"/w/say ""hi there"".pas")", {"KAVRIN-SVN", R"(/path:/w/say "hi)", "there.pas"}},
        {R"(kavrin-svn.exe /path:"/w/a\")", {"kavrin-svn.exe", R"(/path:/w/a")"}},
        {R"(/opt/kavrin-svn/svn /path:"/w/a\")", {"/opt/kavrin-svn/svn", R"(/path:/w/a")"}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Line);
        EXPECT_EQ(posix::ProgramArguments(row.Line), row.Arguments);
    }
}

// A value typed in the Windows form into a shell, quotes and all, reads as the client reads it,
// and a quoted value reads back as the text it quotes.
TEST(CommandLine, QuotesAndUnquotesAClientValue)
{
    const std::initializer_list<std::string> Texts = {"", "/w/a b\\", "\"", "say \"\"hi\" * \"", "Ünïcødé ✓ & x"};
    for (const std::string& text : Texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(posix::UnquoteClientValue(posix::QuoteClientValue(text)), text);
        EXPECT_EQ(posix::ProgramArguments("kavrin-svn /path:" + posix::QuoteClientValue(text)),
                  (TArgs{"kavrin-svn", "/path:" + text}));
    }
    const std::pair<std::string, std::string> Rows[] = {
        {R"("/w/a b\")", R"(/w/a b\)"}, {R"("say ""hi"" *x")", R"(say "hi" *x)"},
        {R"("a"b)", "ab"},             {R"("open)", "open"},
        {R"(/w/plain "x")", R"(/w/plain "x")"}, {"", ""},
    };
    for (const auto& [value, unquoted] : Rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(posix::UnquoteClientValue(value), unquoted);
    }
}

} // namespace
