#pragma once
// File-name functions on path strings. The delimiters come from a path style: in the Windows
// style '\' separates folders and ':' ends a drive ("C:"), and '/' is an ordinary character; in
// the POSIX style '/' is the only delimiter. Each function takes the style last, with the native
// one as default, so both styles can be used (and tested) on any platform.
#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

enum class TPathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr TPathStyle NativePathStyle = TPathStyle::Windows;
#else
inline constexpr TPathStyle NativePathStyle = TPathStyle::Posix;
#endif

// The character that separates folders: '\' or '/'.
char PathDelim(TPathStyle aStyle = NativePathStyle);

// Whether aPath[aIndex] (zero-based) is the folder separator; false when aIndex is out of range.
// A drive colon is not a folder separator.
bool IsPathDelimiter(std::string_view aPath, std::size_t aIndex, TPathStyle aStyle = NativePathStyle);

// aPath up to and including its last delimiter ('\' or the drive ':'; '/'), or empty when it has
// none: "C:\w\a.pas" -> "C:\w\".
std::string ExtractFilePath(std::string_view aPath, TPathStyle aStyle = NativePathStyle);

// The folder that holds aPath, without a final separator unless it is a root: "C:\a\b" -> "C:\a",
// "C:\a\b\" -> "C:\a\b", "C:\a" -> "C:\", "C:\" -> "C:\"; "/a" -> "/". Empty when aPath has no
// delimiter.
std::string ExtractFileDir(std::string_view aPath, TPathStyle aStyle = NativePathStyle);

// The part after the last delimiter: "C:\w\a.pas" -> "a.pas", "C:\w\" -> "".
std::string ExtractFileName(std::string_view aPath, TPathStyle aStyle = NativePathStyle);

// From the last '.' to the end, dot included, when no delimiter stands after that dot; else empty:
// "*.tar.gz" -> ".gz", "pas" -> "", "C:\w.x\a" -> "".
std::string ExtractFileExt(std::string_view aPath, TPathStyle aStyle = NativePathStyle);

// aPath with its extension (as ExtractFileExt finds it) replaced by aExtension, or with aExtension
// appended when it has none: ("C:\w\a.pas", ".dfm") -> "C:\w\a.dfm".
std::string ChangeFileExt(std::string_view aPath, std::string_view aExtension,
                          TPathStyle aStyle = NativePathStyle);

// aPath ending in exactly the separator it already has, or with one added: "C:\w" -> "C:\w\",
// "C:\" stays, "" -> "\".
std::string IncludeTrailingPathDelimiter(std::string_view aPath, TPathStyle aStyle = NativePathStyle);

// aPath without one final separator, if it ends in one: "C:\w\" -> "C:\w", "C:\" -> "C:".
std::string ExcludeTrailingPathDelimiter(std::string_view aPath, TPathStyle aStyle = NativePathStyle);

// Whether file names of the style tell case apart: on Linux "A.pas" and "a.pas" are two files, on
// Windows one.
constexpr bool FileNamesCaseSensitive(TPathStyle aStyle = NativePathStyle)
{
    return aStyle == TPathStyle::Posix;
}

// Whether two paths name the same file as the style compares names: exactly on Linux, without
// regard to case on Windows.
bool SameFileName(std::string_view aLeft, std::string_view aRight, TPathStyle aStyle = NativePathStyle);

} // namespace rtl
