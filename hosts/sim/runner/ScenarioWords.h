#pragma once
// Splits one scenario line into words as a shell splits them: blanks separate words; single
// quotes keep everything literally; double quotes keep blanks, with \" \\ and \$ escaped inside;
// a backslash outside quotes takes the next character literally; '#' at the start of a word
// begins a comment. $W (or ${W}) outside single quotes stands for the scenario's folder.
//
// Paths are written with '/' whatever the system. Where the system's delimiter (aDelimiter) is
// another one, a path is $W and what follows it up to a '|', a '*', a '"' or the end of the word,
// or a word that starts with an unquoted '/' (the root of $W's drive: "/" is "C:\"), and each '/'
// in it becomes aDelimiter; right after "file://", $W stands for the folder as a file URI's path
// ("/C:/..."), whose '/' stay. With '/' as the delimiter words are as written.
#include "rtl/Exception.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Raises rtl::Exception for an unterminated quote or a trailing backslash.
std::vector<std::string> SplitScenarioWords(std::string_view aLine, std::string_view aFolder, char aDelimiter = '/');

} // namespace sim
