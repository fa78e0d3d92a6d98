#pragma once
// Windows command lines taken apart as the Windows argument parser does.
//
// The program name ends at the first blank (space or tab), or, when it starts with '"', at the
// next '"' (no escapes: a Windows path holds no quote). The arguments after it follow the
// parser's rules: blanks outside quotes separate them; 2n backslashes before '"' give n
// backslashes and the quote opens or closes quoting; 2n+1 backslashes before '"' give n
// backslashes and a literal '"'; backslashes elsewhere are literal; inside quotes, "" gives a
// literal '"' and ends the quoting.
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

} // namespace posix
