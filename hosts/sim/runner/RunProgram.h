#pragma once
// Runs a program to its end, for the set-up commands of scenarios (making repositories and
// working copies): found through $PATH, started with its argument vector (never a shell), its
// output kept. Raises rtl::Exception naming the program and its output when it cannot start or
// does not succeed.
#include <string>
#include <vector>

namespace sim {

// aArguments[0] is the program, run in aFolder (empty: this process's working folder). Answers
// its standard output and error together.
std::string RunProgram(const std::vector<std::string>& aArguments, const std::string& aFolder = {});

} // namespace sim
