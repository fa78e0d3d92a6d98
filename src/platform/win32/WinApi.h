#pragma once
// The Windows API for the sources of this folder, included after every other header. The SDK
// defines as macros some names that the host interfaces use for their own members and constants
// (CopyFile, ShellExecute, S_OK, SW_SHOW, DROPEFFECT_COPY, ...); they are taken away again here,
// so that those names mean ours. Our constants carry the same values as the SDK's.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

// The registry's predefined keys as values: their macro names are the host's root key names.
namespace win32 {
inline const HKEY SystemClassesRoot = HKEY_CLASSES_ROOT;
inline const HKEY SystemCurrentUser = HKEY_CURRENT_USER;
inline const HKEY SystemLocalMachine = HKEY_LOCAL_MACHINE;
inline const HKEY SystemUsers = HKEY_USERS;
inline const HKEY SystemCurrentConfig = HKEY_CURRENT_CONFIG;
} // namespace win32
#undef HKEY_CLASSES_ROOT
#undef HKEY_CURRENT_USER
#undef HKEY_LOCAL_MACHINE
#undef HKEY_USERS
#undef HKEY_CURRENT_CONFIG

#undef CopyFile
#undef ShellExecute
#undef ShellExecuteEx
#undef SW_HIDE
#undef SW_SHOWNORMAL
#undef SW_SHOW
#undef SEE_MASK_INVOKEIDLIST
#undef ERROR_FILE_EXISTS
#undef S_OK
#undef S_FALSE
#undef E_NOINTERFACE
#undef E_POINTER
#undef E_FAIL
#undef E_INVALIDARG
#undef DV_E_FORMATETC
#undef DRAGDROP_S_DROP
#undef DRAGDROP_S_CANCEL
#undef DRAGDROP_S_USEDEFAULTCURSORS
#undef DROPEFFECT_NONE
#undef DROPEFFECT_COPY
#undef DROPEFFECT_MOVE
#undef DROPEFFECT_LINK
#undef MK_LBUTTON
#undef MK_RBUTTON
#undef MK_SHIFT
#undef MK_CONTROL
#undef MK_MBUTTON
