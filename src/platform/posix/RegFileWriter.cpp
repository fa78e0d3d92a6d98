#include "platform/posix/RegFileWriter.h"

#include "platform/posix/RegFileReader.h"
#include "platform/posix/Utf16.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace posix {

namespace {

// Lines of hex data stay within the width the Windows editor uses.
constexpr std::size_t MaxLineLength = 80;

std::string Quoted(std::string_view aText)
{
    std::string out = "\"";
    for (char c : aText) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

void AppendHex(std::string& aOut, std::string aLine, std::string_view aBytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < aBytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(aBytes[i]);
        std::string item{Digits[byte >> 4], Digits[byte & 15]};
        if (i + 1 < aBytes.size())
            item += ',';
        // Room for the item and a continuation '\'.
        if (aLine.size() + item.size() + 1 > MaxLineLength) {
            aOut += aLine;
            aOut += "\\\n";
            aLine = "  ";
        }
        aLine += item;
    }
    aOut += aLine;
    aOut += '\n';
}

std::string_view AsBytes(const std::vector<std::uint8_t>& aBytes)
{
    return {reinterpret_cast<const char*>(aBytes.data()), aBytes.size()};
}

void WriteValue(std::string& aOut, const TRegValueEntry& aEntry)
{
    const std::string name = aEntry.Name.empty() ? std::string("@") : Quoted(aEntry.Name);
    const host::TRegValue& value = aEntry.Value;
    switch (value.Type) {
    case host::TRegDataType::rdString:
        if (value.Text.find_first_of("\r\n") == std::string::npos) {
            aOut += name + "=" + Quoted(value.Text) + "\n";
            return;
        }
        AppendHex(aOut, name + "=hex(1):", Utf8ToUtf16Le(value.Text) + std::string(2, '\0'));
        return;
    case host::TRegDataType::rdExpandString:
        AppendHex(aOut, name + "=hex(2):", Utf8ToUtf16Le(value.Text) + std::string(2, '\0'));
        return;
    case host::TRegDataType::rdInteger: {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value.Integer));
        aOut += name + "=dword:" + digits + "\n";
        return;
    }
    case host::TRegDataType::rdBinary:
        AppendHex(aOut, name + "=hex:", AsBytes(value.Binary));
        return;
    case host::TRegDataType::rdUnknown:
        break;
    }
    char type[16];
    std::snprintf(type, sizeof type, "%x", aEntry.RawType);
    AppendHex(aOut, name + "=hex(" + type + "):", AsBytes(value.Binary));
}

void WriteSection(std::string& aOut, const TRegKeyNode& aKey, const std::string& aPath)
{
    aOut += '[';
    aOut += aPath;
    aOut += "]\n";
    for (const TRegValueEntry& entry : aKey.Values())
        WriteValue(aOut, entry);
    aOut += '\n';
}

} // namespace

std::string WriteRegFile(const TRegKeyNode& aRoot)
{
    std::string out(RegFileHeader);
    out += "\n\n";
    std::string path = aRoot.Name();
    if (!aRoot.Values().empty())
        WriteSection(out, aRoot, path);
    // The keys still to visit below each key on the way down, and the length of its path.
    struct TLevel {
        TRegKeyNode::TKeys::const_iterator Next;
        TRegKeyNode::TKeys::const_iterator End;
        std::size_t PathLength;
    };
    std::vector<TLevel> levels{{aRoot.Keys().begin(), aRoot.Keys().end(), path.size()}};
    while (!levels.empty()) {
        TLevel& level = levels.back();
        if (level.Next == level.End) {
            levels.pop_back();
            continue;
        }
        const TRegKeyNode& key = **level.Next++;
        path.resize(level.PathLength);
        path += '\\';
        path += key.Name();
        if (!key.Values().empty() || key.Keys().empty())
            WriteSection(out, key, path);
        levels.push_back({key.Keys().begin(), key.Keys().end(), path.size()}); // level is not used after this
    }
    return out;
}

} // namespace posix
