#pragma once
// Windows command lines taken apart as the programs they start read them.
//
// The program name ends at the first blank (space or tab), or, when it starts with '"', at the
// next '"' (no escapes: a Windows path holds no quote). Most programs read the arguments after
// it with the Windows argument parser: blanks outside quotes separate them; 2n backslashes
// before '"' give n backslashes and the quote opens or closes quoting; 2n+1 backslashes before
// '"' give n backslashes and a literal '"'; backslashes elsewhere are literal; inside quotes, ""
// gives a literal '"' and ends the quoting.
//
// The Subversion client, kavrin-svn, reads its switches by rules of its own, so that any POSIX
// name arrives as it is: switches are separated by blanks; in a switch "/name:value" whose value
// starts with '"' the value runs to its closing quote, a doubled quote inside standing for one,
// and the quotes are taken off (text right after the closing quote, up to the next blank, stays
// part of the switch as it stands); every other switch runs to the next blank. Backslashes are
// ordinary characters everywhere.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace posix {

struct TProgramAndRest {
    std::string Program;
    std::string_view Rest; // the text after the program name, leading blanks skipped
};

// Blanks before the program name are skipped.
TProgramAndRest SplitProgram(std::string_view aCommandLine);

// The argument vector: the program name, then the arguments. Empty for a blank line.
std::vector<std::string> SplitCommandLine(std::string_view aCommandLine);

// Reads the quoted item at the start of aText, which starts with '"': appends to aItem what the
// quotes hold, "" standing for one '"'; the item ends at the first lone quote, or at the end of
// the text when none closes it. Answers how many characters were read, the quotes included.
std::size_t ReadQuoted(std::string_view aText, std::string& aItem);

// Whether aProgram names the client program: base name exactly "kavrin-svn", with or without
// a folder.
bool IsClientProgram(std::string_view aProgram);

// The client's switches in aText (the line after the program name), one entry each.
std::vector<std::string> SplitClientSwitches(std::string_view aText);

// A switch value by the client's rules: what the quotes hold when aValue starts with '"' (and
// any text after the closing quote), else aValue as it stands.
std::string UnquoteClientValue(std::string_view aValue);

// aText as a quoted client value: in double quotes, each quote inside doubled; what
// UnquoteClientValue reads back as aText.
std::string QuoteClientValue(std::string_view aText);

// The argument vector the launcher hands a program it starts as named: the program as written,
// then its arguments, by the client's rules for kavrin-svn and by the Windows rules for every
// other program. Empty for a blank line.
std::vector<std::string> ProgramArguments(std::string_view aCommandLine);

} // namespace posix
