#pragma once
// UTF-16LE at the platform boundary: registry files exported on Windows are UTF-16LE, and
// expand-string data inside a hive is stored as UTF-16LE bytes as the Windows editor writes it.
// The registry counts the length of names in UTF-16 units, so that is measured here as well.
#include <cstddef>
#include <string>
#include <string_view>

namespace posix {

struct TUtf16Decoded {
    std::string Text;            // UTF-8
    std::size_t InvalidAt = npos; // byte offset of the first unit that is not valid UTF-16, if any
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    bool Valid() const { return InvalidAt == npos; }
};

// Decodes little-endian UTF-16 bytes. An odd final byte or an unpaired surrogate stops the
// decoding: InvalidAt tells where, and Text holds what came before.
TUtf16Decoded Utf16LeToUtf8(std::string_view aBytes);

// The byte offset of the first byte of aText that is not part of valid UTF-8 (overlong forms,
// surrogates and code points above U+10FFFF are not), or npos when all of it is.
std::size_t FindInvalidUtf8(std::string_view aText);

// How many UTF-16 units the valid UTF-8 aText takes.
std::size_t Utf16Length(std::string_view aText);

// Encodes UTF-8 as little-endian UTF-16 bytes. A byte that is not part of valid UTF-8 becomes
// U+FFFD, as there is no UTF-16 for it.
std::string Utf8ToUtf16Le(std::string_view aText);

} // namespace posix
