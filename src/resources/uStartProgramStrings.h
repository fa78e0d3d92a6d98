#pragma once
// Messages of starts that failed: what the start was for, then the launcher's or the shell's
// reason on a line of its own.
namespace uStartProgram {

inline constexpr const char* _sMsgCannotShowInFileManager = "Cannot show \"%s\" in the file manager.";
inline constexpr const char* _sMsgCannotOpenCommandPrompt = "Cannot open a command prompt in \"%s\".";
inline constexpr const char* _sMsgCannotStartClient = "Cannot start the Subversion client \"%s\".";
inline constexpr const char* _sMsgCannotOpen = "Cannot open \"%s\".";
inline constexpr const char* _sMsgProgramNotFound = "The program was not found.";
inline constexpr const char* _sMsgCannotStartError = "The system answered error %d.";
inline constexpr const char* _sMsgItemMissing =
    "It does not exist: it was removed since its folder was read, or it is a link whose target is missing.";
inline constexpr const char* _sMsgNoProgramForItem = "No program is set up to open it.";

} // namespace uStartProgram
