#pragma once
// Reads the text of a hive file: the registry editor's export format, version 5.00, as UTF-8
// (with or without a byte-order mark) or as UTF-16LE with its byte-order mark, with LF or CR LF
// line ends. Sections "[ROOT\key\sub]" open a key (created with its parents), "[-ROOT\key]"
// deletes one with everything under it; value lines are "name"=data or @=data (the default
// value), where data is "text", dword:1f, hex:01,02, hex(N):.. with '\' continuing the bytes on
// the next line, or '-' to delete the value. Lines beginning with ';' are comments.
#include "platform/posix/TRegKeyNode.h"

#include <memory>
#include <string_view>

namespace posix {

inline constexpr std::string_view RegFileHeader = "Windows Registry Editor Version 5.00";

// Parses aBytes into a root key named aRootName; sections naming another root are errors. A
// file holding only blanks is an empty root. Throws host::ERegistryException with the message
// "<aFileName>(<line>): <what was wrong>".
std::unique_ptr<TRegKeyNode> ReadRegFile(std::string_view aBytes, std::string_view aFileName,
                                         std::string_view aRootName);

} // namespace posix
