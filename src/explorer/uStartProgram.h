#pragma once
// Starting programs and opening items for the user, with failures said: a start that starts
// nothing raises an error naming what it was for and why, which the host shows.
#include <string>

namespace uStartProgram {

// Starts aCommandLine through the launcher. When nothing starts, raises aFailure followed on a
// line of its own by what the launcher says of it (or what its error code means).
void StartProgramOrRaise(const std::string& aCommandLine, int aShowMode, const std::string& aFailure);
// The shell's aVerb on aFile (a file or an address); when the shell cannot, raises
// "Cannot open ..." with the reason its answer gives.
void ShellOpenOrRaise(const std::string& aVerb, const std::string& aFile);

} // namespace uStartProgram
