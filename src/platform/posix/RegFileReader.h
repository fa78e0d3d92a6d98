#pragma once
// Reads the text of a registry file: the registry editor's export format, version 5.00, as UTF-8
// (with or without a byte-order mark) or as UTF-16LE with its byte-order mark, with LF or CR LF
// line ends (a file in UTF-16BE, or with lines ending in CR alone, is refused as such). Sections "[ROOT\key\sub]" open a key (created with its parents), "[-ROOT\key]"
// deletes one with everything under it; value lines are "name"=data or @=data (the default
// value), where data is "text", dword:1f, hex:01,02, hex(N):.. with '\' continuing the bytes on
// the next line, or '-' to delete the value. Lines beginning with ';' are comments.
//
// Reading is strict, so that a damaged file is reported instead of being taken for a smaller
// one and saved over: the text must be valid UTF-8 (or UTF-16) without NUL characters, the last
// line must end with a line break (unless told otherwise), a '\' must be followed by more bytes, and the registry's own
// limits hold (keys at most 512 levels deep, key names at most 255 characters, value names at
// most 16,383). A message quotes at most a short excerpt of the input.
#include "platform/posix/TRegKeyNode.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace posix {

inline constexpr std::string_view RegFileHeader = "Windows Registry Editor Version 5.00";
// The header of the older format, whose text is in the system's code page.
inline constexpr std::string_view RegFileHeader4 = "REGEDIT4";

inline constexpr std::size_t MaxKeyDepth = 512;        // levels below the root
inline constexpr std::size_t MaxKeyNameLength = 255;   // UTF-16 units
inline constexpr std::size_t MaxValueNameLength = 16383; // UTF-16 units

// The error "<aFileName>(<aLine>): <aWhat>" that every fault of a file is reported with.
host::ERegistryException RegFileError(std::string_view aFileName, std::size_t aLine, const std::string& aWhat);

// At most a short piece of aText for a message, cut at a character boundary ("..." where cut).
std::string Excerpt(std::string_view aText);

// One item of a file, in file order.
struct TRegFileItem {
    enum class TKind { Key, DeleteKey, Value, DeleteValue };
    TKind Kind = TKind::Key;
    std::size_t Line = 0;          // one-based; a value continued over lines: its first line
    std::vector<std::string> Path; // Key, DeleteKey: the names below the root
    std::string Name;              // Value, DeleteValue: "" is the default value
    host::TRegValue Value;         // Value
    unsigned RawType = 0;          // Value: the type number in the file
};

struct TRegFileOptions {
    // Also take files headed "REGEDIT4". Their strings given as hex bytes are in a code page we
    // do not know, so such values come out of unknown kind.
    bool AcceptRegedit4 = false;
    // Refuse a file whose last line has no line break. Every save ends with one, so a hive
    // without it was cut short; a file edited by hand may simply lack it.
    bool RequireFinalLineBreak = true;
};

// Checks aBytes as a whole (encoding, NUL characters, the final line break), then hands every
// item to aItem in file order (which may take the item's value away). A file holding only
// blanks has no items. Sections must name
// aRootName. Throws host::ERegistryException (see RegFileError) at the first fault; aItem may
// throw as well to refuse an item.
void ParseRegFile(std::string_view aBytes, std::string_view aFileName, std::string_view aRootName,
                  const TRegFileOptions& aOptions, const std::function<void(TRegFileItem&)>& aItem);

// Parses aBytes into a root key named aRootName, applying deletions and merging sections.
std::unique_ptr<TRegKeyNode> ReadRegFile(std::string_view aBytes, std::string_view aFileName,
                                         std::string_view aRootName);

} // namespace posix
