#pragma once
// The explorer window's translatable texts: _h hints, _s captions and prompts, _sMsg messages.
namespace uExplorer {

inline constexpr const char* _sCaption = "Kavrin";
inline constexpr const char* _hSearchBottunHint = "Search";
inline constexpr const char* _hFilterBottunHint = "Filter";
inline constexpr const char* _sNewFolderCaption = "New Folder";
inline constexpr const char* _sNewFolderMessage = "Folder Name:";
inline constexpr const char* _sMsgCannotCreateDir = "Cannot create %s";
inline constexpr const char* _sAddToProject = "Add to project";
inline constexpr const char* _sOpenWith = "Open with %s";
inline constexpr const char* _sMsgCopyFileToProjectDir =
    "\"%s\" is not in the current project path.\n\rWould you like to copy the file to your project path?";
inline constexpr const char* _sMsgFileAlreadyExist = "file named \"%s\" already exists in the project path.";
inline constexpr const char* _sMsgFileNotAdded = "\"%s\" did not appear on disk; it is not added to the project.";
inline constexpr const char* _sMsgNoDataObject = "The shell cannot supply the items to drag (%s).";

} // namespace uExplorer
