#pragma once
// Splits one scenario line into words as a shell splits them: blanks separate words; single
// quotes keep everything literally; double quotes keep blanks, with \" \\ and \$ escaped inside;
// a backslash outside quotes takes the next character literally; '#' at the start of a word
// begins a comment. $W (or ${W}) outside single quotes stands for the scenario's folder.
#include "rtl/Exception.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Raises rtl::Exception for an unterminated quote or a trailing backslash.
std::vector<std::string> SplitScenarioWords(std::string_view aLine, std::string_view aFolder);

} // namespace sim
