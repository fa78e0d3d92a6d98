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

constexpr std::size_t ExcerptLength = 32;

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

bool IsContinuationByte(char aChar)
{
    return (static_cast<unsigned char>(aChar) & 0xC0) == 0x80;
}

// The one character (of valid UTF-8) that begins aText.
std::string_view FirstCharacter(std::string_view aText)
{
    std::size_t length = aText.empty() ? 0 : 1;
    while (length < aText.size() && IsContinuationByte(aText[length]))
        ++length;
    return aText.substr(0, length);
}

std::size_t LineOfOffset(std::string_view aText, std::size_t aOffset)
{
    return static_cast<std::size_t>(std::count(aText.begin(), aText.begin() + static_cast<std::ptrdiff_t>(aOffset), '\n')) + 1;
}

// Strings are stored as UTF-16LE with a terminating zero; bytes that are not valid UTF-16, or
// that hold a zero inside, keep their type number as a value of unknown kind, so nothing is lost
// on the next save. Strings of a REGEDIT4 file are in a code page: kept the same way.
host::TRegValue RawValue(unsigned aType, std::vector<std::uint8_t> aBytes, bool aCodePage)
{
    host::TRegValue value;
    if ((aType == REG_SZ || aType == REG_EXPAND_SZ) && !aCodePage) {
        const std::string_view raw(reinterpret_cast<const char*>(aBytes.data()), aBytes.size());
        TUtf16Decoded decoded = Utf16LeToUtf8(raw);
        if (decoded.Valid()) {
            if (!decoded.Text.empty() && decoded.Text.back() == '\0')
                decoded.Text.pop_back();
            if (decoded.Text.find('\0') == std::string::npos) {
                value.Type = aType == REG_SZ ? host::TRegDataType::rdString : host::TRegDataType::rdExpandString;
                value.Text = std::move(decoded.Text);
                return value;
            }
        }
    } else if (aType == REG_BINARY) {
        value.Type = host::TRegDataType::rdBinary;
        value.Binary = std::move(aBytes);
        return value;
    } else if (aType == REG_DWORD && aBytes.size() == 4) {
        value.Type = host::TRegDataType::rdInteger;
        value.Integer = static_cast<std::uint32_t>(aBytes[0]) | (static_cast<std::uint32_t>(aBytes[1]) << 8) |
                        (static_cast<std::uint32_t>(aBytes[2]) << 16) | (static_cast<std::uint32_t>(aBytes[3]) << 24);
        return value;
    }
    value.Type = host::TRegDataType::rdUnknown;
    value.Binary = std::move(aBytes);
    return value;
}

class TParser {
public:
    TParser(std::string_view aFileName, std::string_view aRootName, const TRegFileOptions& aOptions,
            const std::function<void(TRegFileItem&)>& aItem)
        : FFileName(aFileName), FRootName(aRootName), FOptions(aOptions), FItem(aItem)
    {
    }

    void Parse(std::string_view aBytes)
    {
        const std::string_view text = Decode(aBytes);
        if (const std::size_t invalid = FindInvalidUtf8(text); invalid != TUtf16Decoded::npos)
            Fail(LineOfOffset(text, invalid), "not valid UTF-8");
        if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos)
            Fail(LineOfOffset(text, zero), "a NUL character");
        // The line ends of old Mac OS: read as one line, the file would pass for one cut short.
        if (const std::size_t end = text.find_first_of("\r\n");
            end != std::string_view::npos && text[end] == '\r' && text.substr(end + 1, 1) != "\n")
            Fail(1, "the lines end with CR alone; only LF or CR LF ends a line");
        SplitLines(text);
        if (std::all_of(FLines.begin(), FLines.end(), [](std::string_view aLine) { return rtl::TrimBlanks(aLine).empty(); }))
            return;
        // A file cut short is refused rather than read as a smaller one; a saved file always
        // ends with a line break.
        if (FOptions.RequireFinalLineBreak && text.back() != '\n')
            Fail(FLines.size(), "the last line has no line break: the file is cut short");
        const std::string_view header = rtl::TrimBlanks(FLines[0]);
        FCodePage = FOptions.AcceptRegedit4 && header == RegFileHeader4;
        if (header != RegFileHeader && !FCodePage)
            Fail(1, "expected '" + std::string(RegFileHeader) + "'");
        for (FIndex = 1; FIndex < FLines.size(); ++FIndex) {
            const std::string_view line = rtl::TrimBlanks(FLines[FIndex]);
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[')
                ReadSection(line);
            else if (line.front() == '"' || line.front() == '@')
                ReadValue(line);
            else
                Fail("expected '\"name\"=value'");
        }
    }

private:
    std::string_view FFileName;
    std::string_view FRootName;
    const TRegFileOptions& FOptions;
    const std::function<void(TRegFileItem&)>& FItem;
    bool FCodePage = false; // a REGEDIT4 file
    bool FInKey = false;    // a key section is open
    std::string FText;
    std::vector<std::string_view> FLines;
    std::size_t FIndex = 0; // the line being read, zero-based
    TRegFileItem FCurrent;

    [[noreturn]] void Fail(std::size_t aLine, const std::string& aWhat) const
    {
        throw RegFileError(FFileName, aLine, aWhat);
    }
    [[noreturn]] void Fail(const std::string& aWhat) const { Fail(FIndex + 1, aWhat); }

    std::string_view Decode(std::string_view aBytes)
    {
        if (aBytes.size() >= 2 && aBytes[0] == '\xFE' && aBytes[1] == '\xFF')
            Fail(1, "the text is UTF-16BE; only UTF-8 and UTF-16LE are read");
        if (aBytes.size() >= 2 && aBytes[0] == '\xFF' && aBytes[1] == '\xFE') {
            TUtf16Decoded decoded = Utf16LeToUtf8(aBytes.substr(2));
            if (!decoded.Valid())
                Fail(LineOfOffset(decoded.Text, decoded.Text.size()), "not valid UTF-16");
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

    void Emit(TRegFileItem::TKind aKind)
    {
        FCurrent.Kind = aKind;
        FCurrent.Line = FIndex + 1;
        FItem(FCurrent);
    }

    // "[ROOT\a\b]" or "[-ROOT\a\b]".
    void ReadSection(std::string_view aLine)
    {
        const std::size_t close = aLine.rfind(']');
        if (close == std::string_view::npos || !rtl::TrimBlanks(aLine.substr(close + 1)).empty())
            Fail("expected ']' at the end of the key");
        std::string_view path = aLine.substr(1, close - 1);
        const bool deletion = !path.empty() && path.front() == '-';
        if (deletion)
            path.remove_prefix(1);
        while (!path.empty() && path.front() == '\\')
            path.remove_prefix(1);
        const std::size_t slash = path.find('\\');
        if (!rtl::AnsiSameText(path.substr(0, slash), FRootName))
            Fail("key outside " + std::string(FRootName));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        FCurrent.Path.clear();
        while (!path.empty()) {
            const std::size_t next = path.find('\\');
            const std::string_view part = path.substr(0, next);
            path = next == std::string_view::npos ? std::string_view() : path.substr(next + 1);
            if (part.empty())
                continue;
            if (FCurrent.Path.size() == MaxKeyDepth)
                Fail("key deeper than " + std::to_string(MaxKeyDepth) + " levels");
            if (Utf16Length(part) > MaxKeyNameLength)
                Fail("key name longer than " + std::to_string(MaxKeyNameLength) + " characters: '" + Excerpt(part) +
                     "'");
            FCurrent.Path.emplace_back(part);
        }
        FInKey = !deletion;
        Emit(deletion ? TRegFileItem::TKind::DeleteKey : TRegFileItem::TKind::Key);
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
                    Fail("unknown escape '\\" + Excerpt(FirstCharacter(aLine.substr(aPos))) + "' in " + aWhat);
                text += next;
            } else {
                text += c;
            }
        }
        Fail(std::string("unterminated ") + aWhat);
    }

    void ReadValue(std::string_view aLine)
    {
        if (!FInKey)
            Fail("value outside a key");
        const std::size_t first = FIndex;
        std::size_t pos = 0;
        FCurrent.Name.clear();
        if (aLine.front() == '@')
            pos = 1;
        else
            FCurrent.Name = ReadQuoted(aLine, pos, "name");
        if (Utf16Length(FCurrent.Name) > MaxValueNameLength)
            Fail("value name longer than " + std::to_string(MaxValueNameLength) + " characters");
        while (pos < aLine.size() && rtl::IsSpaceOrTab(aLine[pos]))
            ++pos;
        if (pos >= aLine.size() || aLine[pos] != '=')
            Fail("expected '\"name\"=value'");
        const std::string_view data = rtl::TrimBlanks(aLine.substr(pos + 1));
        host::TRegValue& value = FCurrent.Value;
        value = {};
        if (data == "-") {
            Emit(TRegFileItem::TKind::DeleteValue);
            return;
        }
        if (!data.empty() && data.front() == '"') {
            std::size_t end = 0;
            value.Text = ReadQuoted(data, end, "text");
            if (end != data.size())
                Fail("text after the closing quote");
            FCurrent.RawType = REG_SZ;
        } else if (StartsWithText(data, "dword:")) {
            if (!ParseHexNumber(data.substr(6), value.Integer))
                Fail("expected up to eight hex digits after 'dword:'");
            value.Type = host::TRegDataType::rdInteger;
            FCurrent.RawType = REG_DWORD;
        } else if (StartsWithText(data, "hex:")) {
            value = RawValue(REG_BINARY, ReadHexBytes(data.substr(4)), FCodePage);
            FCurrent.RawType = REG_BINARY;
        } else if (StartsWithText(data, "hex(")) {
            const std::size_t close = data.find("):");
            std::uint32_t type = 0;
            if (close == std::string_view::npos || !ParseHexNumber(data.substr(4, close - 4), type))
                Fail("expected 'hex(N):' with a hex type number");
            value = RawValue(type, ReadHexBytes(data.substr(close + 2)), FCodePage);
            FCurrent.RawType = type;
        } else {
            Fail("unknown kind of value");
        }
        const std::size_t last = FIndex;
        FIndex = first; // the item is reported at its first line
        Emit(TRegFileItem::TKind::Value);
        FIndex = last;
    }

    // Comma-separated hex bytes; a final '\' continues them on the next line, which must hold
    // more of them. Leaves FIndex at the last line read.
    std::vector<std::uint8_t> ReadHexBytes(std::string_view aText)
    {
        std::vector<std::uint8_t> bytes;
        std::string_view rest = rtl::TrimBlanks(aText);
        bool continued = false;
        while (true) {
            const bool continues = !rest.empty() && rest.back() == '\\';
            if (continues)
                rest.remove_suffix(1);
            if (continued && rtl::TrimBlanks(rest).empty())
                Fail("expected hex bytes after the '\\' of the line before");
            bool openComma = false; // the last item was followed by a comma
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                const std::string_view item = rtl::TrimBlanks(rest.substr(0, comma));
                std::uint32_t byte = 0;
                if (item.empty() && comma == std::string_view::npos)
                    break; // a comma before the line's end or its '\'
                if (item.size() > 2 || !ParseHexNumber(item, byte))
                    Fail("expected a hex byte, found '" + Excerpt(item) + "'");
                bytes.push_back(static_cast<std::uint8_t>(byte));
                openComma = comma != std::string_view::npos;
                if (!openComma)
                    break;
                rest.remove_prefix(comma + 1);
            }
            if (!continues) {
                if (openComma)
                    Fail("hex bytes end with ',': the line is cut short");
                return bytes;
            }
            if (++FIndex >= FLines.size())
                Fail(FLines.size(), "expected hex bytes after the '\\' of the line before");
            rest = rtl::TrimBlanks(FLines[FIndex]);
            continued = true;
        }
    }
};

} // namespace

host::ERegistryException RegFileError(std::string_view aFileName, std::size_t aLine, const std::string& aWhat)
{
    return host::ERegistryException(std::string(aFileName) + "(" + std::to_string(aLine) + "): " + aWhat);
}

std::string Excerpt(std::string_view aText)
{
    std::string_view piece = aText;
    if (piece.size() > ExcerptLength) {
        std::size_t cut = ExcerptLength;
        while (cut > 0 && IsContinuationByte(piece[cut]))
            --cut;
        piece = piece.substr(0, cut);
    }
    std::string out;
    for (char c : piece)
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c; // no line breaks or controls in a message
    if (piece.size() < aText.size())
        out += "...";
    return out;
}

void ParseRegFile(std::string_view aBytes, std::string_view aFileName, std::string_view aRootName,
                  const TRegFileOptions& aOptions, const std::function<void(TRegFileItem&)>& aItem)
{
    TParser(aFileName, aRootName, aOptions, aItem).Parse(aBytes);
}

std::unique_ptr<TRegKeyNode> ReadRegFile(std::string_view aBytes, std::string_view aFileName, std::string_view aRootName)
{
    auto root = std::make_unique<TRegKeyNode>(std::string(aRootName));
    TRegKeyNode* key = nullptr;
    ParseRegFile(aBytes, aFileName, aRootName, {}, [&](TRegFileItem& aItem) {
        switch (aItem.Kind) {
        case TRegFileItem::TKind::Key:
            key = root.get();
            for (const std::string& part : aItem.Path)
                key = &key->FindOrAddKey(part);
            break;
        case TRegFileItem::TKind::DeleteKey: {
            key = nullptr;
            if (aItem.Path.empty())
                break; // the root itself stays
            TRegKeyNode* parent = root.get();
            for (std::size_t i = 0; parent && i + 1 < aItem.Path.size(); ++i)
                parent = parent->FindKey(aItem.Path[i]);
            if (parent)
                parent->RemoveKey(aItem.Path.back());
            break;
        }
        case TRegFileItem::TKind::Value:
            key->SetValue(aItem.Name, std::move(aItem.Value), aItem.RawType);
            break;
        case TRegFileItem::TKind::DeleteValue:
            key->RemoveValue(aItem.Name);
            break;
        }
    });
    return root;
}

} // namespace posix
