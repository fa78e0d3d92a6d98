#include "platform/posix/RegFileReader.h"

#include "platform/posix/Utf16.h"
#include "rtl/Hex.h"
#include "rtl/Text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace posix {

namespace {

// The type numbers of the file that have a kind of their own in host::TRegValue.
constexpr unsigned REG_SZ = 1;
constexpr unsigned REG_EXPAND_SZ = 2;
constexpr unsigned REG_BINARY = 3;
constexpr unsigned REG_DWORD = 4;


// Up to eight hex digits, nothing else.
bool ParseHexNumber(std::string_view aText, std::uint32_t& aValue)
{
    if (aText.empty() || aText.size() > 8)
        return false;
    aValue = 0;
    for (char c : aText) {
        const int digit = rtl::HexDigitValue(c);
        if (digit < 0)
            return false;
        aValue = (aValue << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool StartsWithText(std::string_view aText, std::string_view aPrefix)
{
    return aText.size() >= aPrefix.size() && rtl::AnsiSameText(aText.substr(0, aPrefix.size()), aPrefix);
}

class TReader {
public:
    TReader(std::string_view aFileName, std::string_view aRootName) : FFileName(aFileName), FRootName(aRootName) {}

    std::unique_ptr<TRegKeyNode> Read(std::string_view aBytes)
    {
        SplitLines(Decode(aBytes));
        auto root = std::make_unique<TRegKeyNode>(std::string(FRootName));
        if (std::all_of(FLines.begin(), FLines.end(), [](std::string_view aLine) { return rtl::TrimBlanks(aLine).empty(); }))
            return root;
        if (rtl::TrimBlanks(FLines[0]) != RegFileHeader)
            Fail(1, "expected '" + std::string(RegFileHeader) + "'");
        TRegKeyNode* current = nullptr;
        for (FIndex = 1; FIndex < FLines.size(); ++FIndex) {
            const std::string_view line = rtl::TrimBlanks(FLines[FIndex]);
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[')
                current = ReadSection(*root, line);
            else if (line.front() == '"' || line.front() == '@')
                ReadValue(current, line);
            else
                Fail("expected '\"name\"=value'");
        }
        return root;
    }

private:
    std::string_view FFileName;
    std::string_view FRootName;
    std::string FText;
    std::vector<std::string_view> FLines;
    std::size_t FIndex = 0; // the line being read, zero-based

    [[noreturn]] void Fail(std::size_t aLine, const std::string& aWhat) const
    {
        throw host::ERegistryException(std::string(FFileName) + "(" + std::to_string(aLine) + "): " + aWhat);
    }
    [[noreturn]] void Fail(const std::string& aWhat) const { Fail(FIndex + 1, aWhat); }

    std::string_view Decode(std::string_view aBytes)
    {
        if (aBytes.size() >= 2 && aBytes[0] == '\xFF' && aBytes[1] == '\xFE') {
            TUtf16Decoded decoded = Utf16LeToUtf8(aBytes.substr(2));
            if (!decoded.Valid())
                Fail(static_cast<std::size_t>(std::count(decoded.Text.begin(), decoded.Text.end(), '\n')) + 1,
                     "not valid UTF-16");
            FText = std::move(decoded.Text);
            return FText;
        }
        if (aBytes.substr(0, 3) == "\xEF\xBB\xBF")
            aBytes.remove_prefix(3);
        return aBytes;
    }

    void SplitLines(std::string_view aText)
    {
        while (true) {
            const std::size_t end = aText.find('\n');
            std::string_view line = aText.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            FLines.push_back(line);
            if (end == std::string_view::npos)
                break;
            aText.remove_prefix(end + 1);
        }
    }

    // "[ROOT\a\b]" or "[-ROOT\a\b]": answers the opened key, or null after a deletion.
    TRegKeyNode* ReadSection(TRegKeyNode& aRoot, std::string_view aLine)
    {
        const std::size_t close = aLine.rfind(']');
        if (close == std::string_view::npos || !rtl::TrimBlanks(aLine.substr(close + 1)).empty())
            Fail("expected ']' at the end of the key");
        std::string_view path = aLine.substr(1, close - 1);
        const bool deletion = !path.empty() && path.front() == '-';
        if (deletion)
            path.remove_prefix(1);
        std::vector<std::string> parts;
        while (!path.empty()) {
            const std::size_t slash = path.find('\\');
            const std::string_view part = path.substr(0, slash);
            if (!part.empty())
                parts.emplace_back(part);
            if (slash == std::string_view::npos)
                break;
            path.remove_prefix(slash + 1);
        }
        if (parts.empty() || !rtl::AnsiSameText(parts.front(), FRootName))
            Fail("key outside " + std::string(FRootName));
        TRegKeyNode* key = &aRoot;
        if (deletion) {
            for (std::size_t i = 1; key && i + 1 < parts.size(); ++i)
                key = key->FindKey(parts[i]);
            if (key && parts.size() > 1)
                key->RemoveKey(parts.back());
            return nullptr;
        }
        for (std::size_t i = 1; i < parts.size(); ++i)
            key = &key->FindOrAddKey(parts[i]);
        return key;
    }

    // A quoted text starting at aLine[aPos] (the opening quote), with \\ and \" escapes; moves
    // aPos past the closing quote.
    std::string ReadQuoted(std::string_view aLine, std::size_t& aPos, const char* aWhat) const
    {
        std::string text;
        for (++aPos; aPos < aLine.size(); ++aPos) {
            const char c = aLine[aPos];
            if (c == '"') {
                ++aPos;
                return text;
            }
            if (c == '\\') {
                if (aPos + 1 >= aLine.size())
                    break;
                const char next = aLine[++aPos];
                if (next != '\\' && next != '"')
                    Fail(std::string("unknown escape '\\") + next + "' in " + aWhat);
                text += next;
            } else {
                text += c;
            }
        }
        Fail(std::string("unterminated ") + aWhat);
    }

    void ReadValue(TRegKeyNode* aKey, std::string_view aLine)
    {
        if (!aKey)
            Fail("value outside a key");
        std::size_t pos = 0;
        std::string name;
        if (aLine.front() == '@')
            pos = 1;
        else
            name = ReadQuoted(aLine, pos, "name");
        while (pos < aLine.size() && rtl::IsSpaceOrTab(aLine[pos]))
            ++pos;
        if (pos >= aLine.size() || aLine[pos] != '=')
            Fail("expected '\"name\"=value'");
        const std::string_view data = rtl::TrimBlanks(aLine.substr(pos + 1));
        if (data == "-") {
            aKey->RemoveValue(name);
            return;
        }
        if (!data.empty() && data.front() == '"') {
            std::size_t end = 0;
            std::string text = ReadQuoted(data, end, "text");
            if (end != data.size())
                Fail("text after the closing quote");
            aKey->SetValue(name, host::TRegValue::String(std::move(text)), REG_SZ);
            return;
        }
        if (StartsWithText(data, "dword:")) {
            std::uint32_t number = 0;
            if (!ParseHexNumber(data.substr(6), number))
                Fail("expected up to eight hex digits after 'dword:'");
            aKey->SetValue(name, {host::TRegDataType::rdInteger, {}, number, {}}, REG_DWORD);
            return;
        }
        if (StartsWithText(data, "hex:")) {
            SetRaw(*aKey, name, REG_BINARY, ReadHexBytes(data.substr(4)));
            return;
        }
        if (StartsWithText(data, "hex(")) {
            const std::size_t close = data.find("):");
            std::uint32_t type = 0;
            if (close == std::string_view::npos || !ParseHexNumber(data.substr(4, close - 4), type))
                Fail("expected 'hex(N):' with a hex type number");
            SetRaw(*aKey, name, type, ReadHexBytes(data.substr(close + 2)));
            return;
        }
        Fail("unknown kind of value");
    }

    // Comma-separated hex bytes; a final '\' continues them on the next line. Leaves FIndex at
    // the last line read.
    std::vector<std::uint8_t> ReadHexBytes(std::string_view aText)
    {
        std::vector<std::uint8_t> bytes;
        std::string_view rest = rtl::TrimBlanks(aText);
        while (true) {
            const bool continues = !rest.empty() && rest.back() == '\\';
            if (continues)
                rest.remove_suffix(1);
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                const std::string_view item = rtl::TrimBlanks(rest.substr(0, comma));
                std::uint32_t byte = 0;
                if (item.empty() && comma == std::string_view::npos)
                    break; // a comma before the line's end or its '\'
                if (item.size() > 2 || !ParseHexNumber(item, byte))
                    Fail("expected a hex byte, found '" + std::string(item) + "'");
                bytes.push_back(static_cast<std::uint8_t>(byte));
                if (comma == std::string_view::npos)
                    break;
                rest.remove_prefix(comma + 1);
            }
            if (!continues)
                return bytes;
            if (++FIndex >= FLines.size())
                Fail(FLines.size(), "hex bytes continue past the end of the file");
            rest = rtl::TrimBlanks(FLines[FIndex]);
        }
    }

    // Strings are stored as UTF-16LE with a terminating zero; bytes that are not valid UTF-16
    // keep their type number as a value of unknown kind, so nothing is lost on the next save.
    static void SetRaw(TRegKeyNode& aKey, const std::string& aName, unsigned aType, std::vector<std::uint8_t> aBytes)
    {
        host::TRegValue value;
        if (aType == REG_SZ || aType == REG_EXPAND_SZ) {
            const std::string_view raw(reinterpret_cast<const char*>(aBytes.data()), aBytes.size());
            TUtf16Decoded decoded = Utf16LeToUtf8(raw);
            if (decoded.Valid()) {
                if (!decoded.Text.empty() && decoded.Text.back() == '\0')
                    decoded.Text.pop_back();
                value.Type = aType == REG_SZ ? host::TRegDataType::rdString : host::TRegDataType::rdExpandString;
                value.Text = std::move(decoded.Text);
                aKey.SetValue(aName, value, aType);
                return;
            }
        } else if (aType == REG_BINARY) {
            value.Type = host::TRegDataType::rdBinary;
            value.Binary = std::move(aBytes);
            aKey.SetValue(aName, value, aType);
            return;
        } else if (aType == REG_DWORD && aBytes.size() == 4) {
            value.Type = host::TRegDataType::rdInteger;
            value.Integer = static_cast<std::uint32_t>(aBytes[0]) | (static_cast<std::uint32_t>(aBytes[1]) << 8) |
                            (static_cast<std::uint32_t>(aBytes[2]) << 16) |
                            (static_cast<std::uint32_t>(aBytes[3]) << 24);
            aKey.SetValue(aName, value, aType);
            return;
        }
        value.Type = host::TRegDataType::rdUnknown;
        value.Text.clear();
        value.Binary = std::move(aBytes);
        aKey.SetValue(aName, value, aType);
    }
};

} // namespace

std::unique_ptr<TRegKeyNode> ReadRegFile(std::string_view aBytes, std::string_view aFileName, std::string_view aRootName)
{
    return TReader(aFileName, aRootName).Read(aBytes);
}

} // namespace posix
