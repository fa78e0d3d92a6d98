#include "rtl/Paths.h"

#include "rtl/Text.h"

namespace rtl {

namespace {

bool IsDelimiter(char aChar, TPathStyle aStyle)
{
    if (aStyle == TPathStyle::Windows)
        return aChar == '\\' || aChar == ':';
    return aChar == '/';
}

// Index of the last delimiter (folder separator or drive colon), or npos.
std::size_t LastDelimiter(std::string_view aPath, TPathStyle aStyle)
{
    for (std::size_t i = aPath.size(); i-- > 0;) {
        if (IsDelimiter(aPath[i], aStyle))
            return i;
    }
    return std::string_view::npos;
}

// Index of the dot that starts the extension, or npos when there is none.
std::size_t ExtensionDot(std::string_view aPath, TPathStyle aStyle)
{
    for (std::size_t i = aPath.size(); i-- > 0;) {
        if (aPath[i] == '.')
            return i;
        if (IsDelimiter(aPath[i], aStyle))
            break;
    }
    return std::string_view::npos;
}

} // namespace

char PathDelim(TPathStyle aStyle)
{
    return aStyle == TPathStyle::Windows ? '\\' : '/';
}

bool IsPathDelimiter(std::string_view aPath, std::size_t aIndex, TPathStyle aStyle)
{
    return aIndex < aPath.size() && aPath[aIndex] == PathDelim(aStyle);
}

std::string ExtractFilePath(std::string_view aPath, TPathStyle aStyle)
{
    const std::size_t i = LastDelimiter(aPath, aStyle);
    return i == std::string_view::npos ? std::string() : std::string(aPath.substr(0, i + 1));
}

std::string ExtractFileDir(std::string_view aPath, TPathStyle aStyle)
{
    const std::size_t i = LastDelimiter(aPath, aStyle);
    if (i == std::string_view::npos)
        return {};
    // A separator that follows another delimiter (as in "C:\" or "\\") belongs to a root and stays.
    if (i >= 1 && IsPathDelimiter(aPath, i, aStyle) && !IsDelimiter(aPath[i - 1], aStyle))
        return std::string(aPath.substr(0, i));
    return std::string(aPath.substr(0, i + 1));
}

std::string ExtractFileName(std::string_view aPath, TPathStyle aStyle)
{
    const std::size_t i = LastDelimiter(aPath, aStyle);
    return std::string(i == std::string_view::npos ? aPath : aPath.substr(i + 1));
}

std::string ExtractFileExt(std::string_view aPath, TPathStyle aStyle)
{
    const std::size_t dot = ExtensionDot(aPath, aStyle);
    return dot == std::string_view::npos ? std::string() : std::string(aPath.substr(dot));
}

std::string ChangeFileExt(std::string_view aPath, std::string_view aExtension, TPathStyle aStyle)
{
    const std::size_t dot = ExtensionDot(aPath, aStyle);
    std::string result(dot == std::string_view::npos ? aPath : aPath.substr(0, dot));
    result += aExtension;
    return result;
}

std::string IncludeTrailingPathDelimiter(std::string_view aPath, TPathStyle aStyle)
{
    std::string result(aPath);
    if (result.empty() || !IsPathDelimiter(result, result.size() - 1, aStyle))
        result += PathDelim(aStyle);
    return result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view aPath, TPathStyle aStyle)
{
    if (!aPath.empty() && IsPathDelimiter(aPath, aPath.size() - 1, aStyle))
        aPath.remove_suffix(1);
    return std::string(aPath);
}

bool SameFileName(std::string_view aLeft, std::string_view aRight, TPathStyle aStyle)
{
    return FileNamesCaseSensitive(aStyle) ? aLeft == aRight : AnsiSameText(aLeft, aRight);
}

} // namespace rtl
