#include "ScenarioWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Words = std::vector<std::string>;

// Lines split as a shell splits them, with $W standing for the scenario's folder.
TEST(ScenarioWords, SplitsAsAShellDoes)
{
    struct Case {
        const char* Line;
        Words Expected;
    };
    const Case cases[] = {
        {"", {}},
        {"   # only a comment", {}},
        {"touch a.pas", {"touch", "a.pas"}},
        {"  touch\t a.pas  # trailing comment", {"touch", "a.pas"}},
        {"touch 'my file.pas' \"R&D dir\"", {"touch", "my file.pas", "R&D dir"}},
        {"expect dialog == 'a \"quoted\" word'", {"expect", "dialog", "==", "a \"quoted\" word"}},
        {"type edSearch \"say \\\"hi\\\" \\\\ \\$W\"", {"type", "edSearch", "say \"hi\" \\ $W"}},
        {"mkdir $W/a ${W}b '$W' \"$W/c\"", {"mkdir", "/tmp/w/a", "/tmp/wb", "$W", "/tmp/w/c"}},
        {"echo $Wx $W_ a#b", {"echo", "$Wx", "$W_", "a#b"}},
        {"answer ''", {"answer", ""}},
        {"a\\ b c", {"a b", "c"}},
        {"expect dialog == \"one\\ntwo\" 'a\\nb'", {"expect", "dialog", "==", "one\ntwo", "a\\nb"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::SplitScenarioWords(c.Line, "/tmp/w"), c.Expected) << c.Line;
}

// With '\' as the system's delimiter the paths of a line use it: $W and what follows it up to
// '|', '*', '"' or the word's end, and a word starting with an unquoted '/' (on $W's drive);
// after file:// $W is the folder as a URI's path. Other slashes stay as written.
TEST(ScenarioWords, PathsTakeTheSystemsDelimiter)
{
    struct Case {
        const char* Line;
        Words Expected;
    };
    const Case cases[] = {
        {"expect path == $W/src/a.pas", {"expect", "path", "==", "C:\\w\\src\\a.pas"}},
        {"expect tree == \"$W/a b|.c/d*$W/e/\"", {"expect", "tree", "==", "C:\\w\\a b|.c/d*C:\\w\\e\\"}},
        {"expect launched == \"Explorer /select,\\\"$W/R&D, 1/x\\\" /n\"",
         {"expect", "launched", "==", "Explorer /select,\"C:\\w\\R&D, 1\\x\" /n"}},
        {"root / ; expect root == /x/y", {"root", "C:\\", ";", "expect", "root", "==", "C:\\x\\y"}},
        {"menu Kavrin/Diff 'a/b' \"/c\" x/y", {"menu", "Kavrin/Diff", "a/b", "/c", "x/y"}},
        {"expect dragged == \"file://$W/a%20b.pas|file://$W/u.pas\"",
         {"expect", "dragged", "==", "file:///C:/w/a%20b.pas|file:///C:/w/u.pas"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::SplitScenarioWords(c.Line, "C:\\w", '\\'), c.Expected) << c.Line;
}

// Unterminated quotes and a trailing backslash are errors, not guesses.
TEST(ScenarioWords, RejectsUnterminatedQuoting)
{
    for (const char* line : {"touch 'a", "touch \"a", "touch a\\"})
        EXPECT_THROW(sim::SplitScenarioWords(line, "/w"), rtl::Exception) << line;
}
