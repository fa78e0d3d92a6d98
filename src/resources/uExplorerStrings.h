#pragma once
// The explorer window's translatable texts: _h hints, _s captions and prompts, _sMsg messages.
namespace uExplorer {

inline constexpr const char* _sCaption = "Kavrin";
inline constexpr const char* _hSearchBottunHint = "Search";
inline constexpr const char* _hFilterBottunHint = "Filter";
inline constexpr const char* _sNewFolderCaption = "New Folder";
inline constexpr const char* _sNewFolderMessage = "Folder Name:";
inline constexpr const char* _sMsgCannotCreateDir = "Cannot create %s";

} // namespace uExplorer
