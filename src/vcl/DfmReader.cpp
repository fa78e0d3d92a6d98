// Reader of the text form-file syntax. A hand-written scanner hands one token at a time to a
// recursive-descent parser; the parser holds at most one token, so the raw scan of a binary
// value can start right after its '{'. Nesting is bounded, so hostile input cannot exhaust
// the stack, and every fault is reported as EFormDescriptionError with the line it was found on.
#include "vcl/DfmReader.h"

#include "rtl/Hex.h"
#include "rtl/Utf8.h"
#include "vcl/EFormDescriptionError.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vcl {

namespace {

// Objects, lists, collections and collection items together may nest this deep.
constexpr int MAXDEPTH = 64;
// Names and numbers longer than this are shortened when quoted in a message.
constexpr std::size_t MAXSHOWN = 40;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c); }


bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string Shown(std::string_view aText)
{
    if (aText.size() <= MAXSHOWN)
        return std::string(aText);
    return std::string(aText.substr(0, MAXSHOWN)) + "...";
}

std::string Quoted(std::string_view aText) { return "'" + Shown(aText) + "'"; }

// Describes a single byte of the text for a message: printable ASCII as itself, anything else
// (control characters, bytes of non-ASCII text) by its value.
std::string ShownByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F)
        return std::string("character '") + c + "'";
    const char* Hex = "0123456789ABCDEF";
    return std::string("byte $") + Hex[b >> 4] + Hex[b & 0xF];
}


// True when aText is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// encoded surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view aText)
{
    std::size_t i = 0;
    while (i < aText.size()) {
        const auto b = static_cast<unsigned char>(aText[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t Count = 0;
        std::uint32_t CodePoint = 0;
        std::uint32_t Least = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            Count = 1;
            CodePoint = b & 0x1Fu;
            Least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            Count = 2;
            CodePoint = b & 0x0Fu;
            Least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            Count = 3;
            CodePoint = b & 0x07u;
            Least = 0x10000;
        } else {
            return false;
        }
        if (aText.size() - i <= Count)
            return false;
        for (std::size_t k = 1; k <= Count; ++k) {
            const auto c = static_cast<unsigned char>(aText[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            CodePoint = (CodePoint << 6) | (c & 0x3Fu);
        }
        if (CodePoint < Least || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
            return false;
        i += Count + 1;
    }
    return true;
}

enum class TTokenKind { EndOfText, Name, Integer, Float, String, Symbol };

// One piece of a string token: literal text from between quotes (already UTF-8), or one UTF-16
// code unit written as #nn or #$hh. Code units are kept apart so that a surrogate pair can be
// joined even when a '+' separates its halves.
struct TStringPart {
    bool IsCode = false;
    std::uint32_t Code = 0;
    std::string Text;
    int Line = 0;
};

struct TToken {
    TTokenKind Kind = TTokenKind::EndOfText;
    std::string Text; // a name, a number or a symbol as written
    std::vector<TStringPart> Parts;
    int Line = 1;
};

class TScanner {
public:
    TScanner(std::string_view aText, std::string aSourceName) : FText(aText), FSourceName(std::move(aSourceName))
    {
        // A byte-order mark is not part of the description.
        if (FText.substr(0, 3) == "\xEF\xBB\xBF")
            FPos = 3;
    }

    [[noreturn]] void Fail(int aLine, const std::string& aMessage) const
    {
        throw EFormDescriptionError(FSourceName, aLine, aMessage);
    }

    // Scans the token that follows the current position.
    TToken Next()
    {
        SkipBlanks();
        TToken Token;
        if (AtEnd()) {
            Token.Kind = TTokenKind::EndOfText;
            Token.Line = FLastContentLine;
            return Token;
        }
        Token.Line = FLine;
        FLastContentLine = FLine;
        const char c = Peek();
        if (IsLetter(c)) {
            ScanName(Token);
        } else if (IsDigit(c) || c == '$' ||
                   ((c == '-' || c == '+') && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
            ScanNumber(Token);
        } else if (c == '\'' || c == '#') {
            ScanString(Token);
        } else if (std::string_view("=:[](),<>{}+-").find(c) != std::string_view::npos) {
            Token.Kind = TTokenKind::Symbol;
            Token.Text = std::string(1, c);
            ++FPos;
        } else {
            Fail(FLine, "unexpected " + ShownByte(c));
        }
        return Token;
    }

    // Reads the hex digits of a binary value up to and including its '}'; the '{' has been
    // consumed. aWhat names the value for messages.
    std::vector<std::uint8_t> ScanBinary(const std::string& aWhat)
    {
        std::vector<std::uint8_t> Bytes;
        int High = -1;
        for (;;) {
            if (AtEnd())
                Fail(FLastContentLine, "unexpected end of text: '}' expected for " + aWhat);
            const char c = Peek();
            if (c == '}') {
                FLastContentLine = FLine;
                ++FPos;
                if (High >= 0)
                    Fail(FLine, "odd number of hex digits in " + aWhat);
                return Bytes;
            }
            if (IsLineBreak(c)) {
                SkipLineBreak();
                continue;
            }
            if (c == ' ' || c == '\t') {
                ++FPos;
                continue;
            }
            const int Digit = rtl::HexDigitValue(c);
            if (Digit < 0)
                Fail(FLine, "expected a hex digit or '}' in " + aWhat + ", found " + ShownByte(c));
            FLastContentLine = FLine;
            ++FPos;
            if (High < 0) {
                High = Digit;
            } else {
                Bytes.push_back(static_cast<std::uint8_t>(High * 16 + Digit));
                High = -1;
            }
        }
    }

private:
    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek(std::size_t aAhead = 0) const
    {
        return FPos + aAhead < FText.size() ? FText[FPos + aAhead] : '\0';
    }
    static bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

    // Line breaks are LF, CR LF or a lone CR.
    void SkipLineBreak()
    {
        if (Peek() == '\r' && Peek(1) == '\n')
            ++FPos;
        ++FPos;
        ++FLine;
    }

    void SkipBlanks()
    {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ' ' || c == '\t') {
                ++FPos;
            } else if (IsLineBreak(c)) {
                SkipLineBreak();
            } else if (c == '/' && Peek(1) == '/') {
                while (!AtEnd() && !IsLineBreak(Peek()))
                    ++FPos;
            } else {
                return;
            }
        }
    }

    // The rest of a run of letters, digits and dots, for showing a malformed token whole.
    void SkipWordRest()
    {
        while (!AtEnd() && (IsNameChar(Peek()) || Peek() == '.'))
            ++FPos;
    }

    void ScanName(TToken& aToken)
    {
        const std::size_t Start = FPos;
        for (;;) {
            while (!AtEnd() && IsNameChar(Peek()))
                ++FPos;
            if (Peek() != '.')
                break;
            if (!IsLetter(Peek(1))) {
                ++FPos;
                Fail(FLine, "expected a name after '.' in " + Quoted(FText.substr(Start, FPos - Start)));
            }
            ++FPos;
        }
        aToken.Kind = TTokenKind::Name;
        aToken.Text = std::string(FText.substr(Start, FPos - Start));
    }

    void ScanDigits(bool aHex)
    {
        while (!AtEnd() && (aHex ? rtl::HexDigitValue(Peek()) >= 0 : IsDigit(Peek())))
            ++FPos;
    }

    void FailMalformedNumber(std::size_t aStart)
    {
        SkipWordRest();
        Fail(FLine, "malformed number " + Quoted(FText.substr(aStart, FPos - aStart)));
    }

    // A number as written: an optional sign, then $ and hex digits, or decimal digits with an
    // optional fraction and exponent. Its value is worked out by the parser.
    void ScanNumber(TToken& aToken)
    {
        const std::size_t Start = FPos;
        if (Peek() == '-' || Peek() == '+')
            ++FPos;
        aToken.Kind = TTokenKind::Integer;
        if (Peek() == '$') {
            ++FPos;
            const std::size_t DigitsStart = FPos;
            ScanDigits(true);
            if (FPos == DigitsStart)
                FailMalformedNumber(Start);
        } else {
            ScanDigits(false);
            if (Peek() == '.') {
                aToken.Kind = TTokenKind::Float;
                ++FPos;
                if (!IsDigit(Peek()))
                    FailMalformedNumber(Start);
                ScanDigits(false);
            }
            if (Peek() == 'e' || Peek() == 'E') {
                aToken.Kind = TTokenKind::Float;
                ++FPos;
                if (Peek() == '+' || Peek() == '-')
                    ++FPos;
                if (!IsDigit(Peek()))
                    FailMalformedNumber(Start);
                ScanDigits(false);
            }
        }
        if (IsNameChar(Peek()) || Peek() == '.')
            FailMalformedNumber(Start);
        aToken.Text = std::string(FText.substr(Start, FPos - Start));
    }

    // A run of quoted texts and character codes with nothing between them: 'a'#13#10'b'.
    void ScanString(TToken& aToken)
    {
        aToken.Kind = TTokenKind::String;
        while (!AtEnd() && (Peek() == '\'' || Peek() == '#')) {
            TStringPart Part;
            Part.Line = FLine;
            if (Peek() == '\'') {
                ++FPos;
                for (;;) {
                    if (AtEnd() || IsLineBreak(Peek()))
                        Fail(Part.Line, "unterminated string");
                    const char c = Peek();
                    ++FPos;
                    if (c == '\'') {
                        if (Peek() != '\'')
                            break;
                        ++FPos;
                    }
                    Part.Text += c;
                }
                if (!IsValidUtf8(Part.Text))
                    Fail(Part.Line, "invalid UTF-8 in string");
            } else {
                ScanCharacterCode(Part);
            }
            aToken.Parts.push_back(std::move(Part));
        }
    }

    void ScanCharacterCode(TStringPart& aPart)
    {
        const std::size_t Start = FPos;
        ++FPos; // '#'
        const bool Hex = Peek() == '$';
        if (Hex)
            ++FPos;
        const std::size_t DigitsStart = FPos;
        std::uint32_t Code = 0;
        bool TooBig = false;
        while (!AtEnd() && (Hex ? rtl::HexDigitValue(Peek()) >= 0 : IsDigit(Peek()))) {
            const auto Digit = static_cast<std::uint32_t>(Hex ? rtl::HexDigitValue(Peek()) : Peek() - '0');
            if (!TooBig)
                Code = Code * (Hex ? 16u : 10u) + Digit;
            if (Code > 0xFFFF)
                TooBig = true;
            ++FPos;
        }
        if (FPos == DigitsStart)
            Fail(FLine, "expected a character code after " + Quoted(FText.substr(Start, FPos - Start)));
        if (IsNameChar(Peek())) {
            SkipWordRest();
            Fail(FLine, "malformed character code " + Quoted(FText.substr(Start, FPos - Start)));
        }
        if (TooBig)
            Fail(FLine, "character code " + Shown(FText.substr(Start, FPos - Start)) + " out of range");
        aPart.IsCode = true;
        aPart.Code = Code;
    }

    std::string_view FText;
    std::string FSourceName;
    std::size_t FPos = 0;
    int FLine = 1;
    // The line of the last thing read; an unexpected end of text is reported there rather than
    // on the empty lines after it.
    int FLastContentLine = 1;
};

// Joins the parts of a string value into UTF-8, pairing surrogate code units.
class TStringBuilder {
public:
    explicit TStringBuilder(const TScanner& aScanner) : FScanner(aScanner) {}

    void Append(const TStringPart& aPart)
    {
        if (!aPart.IsCode) {
            if (!aPart.Text.empty())
                CheckNoPendingHigh();
            FText += aPart.Text;
            return;
        }
        const std::uint32_t Code = aPart.Code;
        if (Code >= 0xDC00 && Code <= 0xDFFF) {
            if (FPendingHigh == 0)
                FScanner.Fail(aPart.Line, "unpaired surrogate #" + std::to_string(Code) +
                                              ": a low surrogate must follow a high one");
            rtl::AppendUtf8(FText, 0x10000 + ((FPendingHigh - 0xD800) << 10) + (Code - 0xDC00));
            FPendingHigh = 0;
            return;
        }
        CheckNoPendingHigh();
        if (Code >= 0xD800 && Code <= 0xDBFF) {
            FPendingHigh = Code;
            FPendingLine = aPart.Line;
            return;
        }
        rtl::AppendUtf8(FText, Code);
    }

    std::string Finish()
    {
        CheckNoPendingHigh();
        return std::move(FText);
    }

private:
    void CheckNoPendingHigh() const
    {
        if (FPendingHigh != 0)
            FScanner.Fail(FPendingLine, "unpaired surrogate #" + std::to_string(FPendingHigh) +
                                            ": a high surrogate must be followed by a low one");
    }

    const TScanner& FScanner;
    std::string FText;
    std::uint32_t FPendingHigh = 0;
    int FPendingLine = 0;
};

class TParser {
public:
    TParser(std::string_view aText, std::string_view aSourceName) : FScanner(aText, std::string(aSourceName)) {}

    TDfmObject ReadDocument()
    {
        Advance();
        if (!IsKeyword("object") && !IsKeyword("inherited"))
            Fail("expected 'object' or 'inherited', found " + Found());
        TDfmObject Root = ReadObject();
        if (FToken.Kind != TTokenKind::EndOfText)
            Fail("expected end of text after the 'end' of " + ObjectLabel(Root) + ", found " + Found());
        return Root;
    }

private:
    // Counts one level of nesting for as long as it lives.
    class TDepthGuard {
    public:
        explicit TDepthGuard(TParser& aParser) : FParser(aParser)
        {
            if (++FParser.FDepth > MAXDEPTH) {
                --FParser.FDepth;
                FParser.Fail("nesting deeper than " + std::to_string(MAXDEPTH) + " levels");
            }
        }
        ~TDepthGuard() { --FParser.FDepth; }
        TDepthGuard(const TDepthGuard&) = delete;
        TDepthGuard& operator=(const TDepthGuard&) = delete;

    private:
        TParser& FParser;
    };

    [[noreturn]] void Fail(const std::string& aMessage) const { FScanner.Fail(FToken.Line, aMessage); }

    void Advance() { FToken = FScanner.Next(); }

    bool IsKeyword(std::string_view aKeyword) const
    {
        return FToken.Kind == TTokenKind::Name && SameTextAscii(FToken.Text, aKeyword);
    }
    bool IsReserved() const { return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("end"); }
    bool IsSymbol(char aSymbol) const
    {
        return FToken.Kind == TTokenKind::Symbol && FToken.Text.size() == 1 && FToken.Text[0] == aSymbol;
    }

    std::string Found() const
    {
        switch (FToken.Kind) {
        case TTokenKind::EndOfText:
            return "end of text";
        case TTokenKind::String:
            return "a string";
        default:
            return Quoted(FToken.Text);
        }
    }

    static std::string ObjectLabel(const TDfmObject& aObject)
    {
        if (!aObject.Name.empty())
            return "object " + Quoted(aObject.Name);
        return "the object of class " + Quoted(aObject.ClassName);
    }

    // A plain name (no dots) for an object or its class.
    std::string ReadPlainName(const std::string& aExpected)
    {
        if (FToken.Kind != TTokenKind::Name || IsReserved() || FToken.Text.find('.') != std::string::npos)
            Fail("expected " + aExpected + ", found " + Found());
        std::string Name = FToken.Text;
        Advance();
        return Name;
    }

    // The current token is 'object' or 'inherited'.
    TDfmObject ReadObject()
    {
        TDepthGuard Guard(*this);
        TDfmObject Object;
        Object.Line = FToken.Line;
        Object.Inherited = IsKeyword("inherited");
        const std::string Keyword = Object.Inherited ? "'inherited'" : "'object'";
        Advance();
        std::string First = ReadPlainName("an object name after " + Keyword);
        if (IsSymbol(':')) {
            Advance();
            Object.Name = std::move(First);
            Object.ClassName = ReadPlainName("a class name after ':' for object " + Quoted(Object.Name));
        } else if (Object.Inherited) {
            // An inherited object may be given by its class alone.
            Object.ClassName = std::move(First);
        } else {
            Fail("expected ':' and a class name after object name " + Quoted(First) + ", found " + Found());
        }
        if (IsSymbol('[')) {
            Advance();
            if (FToken.Kind != TTokenKind::Integer)
                Fail("expected an index after '[' for " + ObjectLabel(Object) + ", found " + Found());
            Advance();
            if (!IsSymbol(']'))
                Fail("expected ']' after the index of " + ObjectLabel(Object) + ", found " + Found());
            Advance();
        }
        for (;;) {
            if (IsKeyword("end")) {
                Advance();
                return Object;
            }
            if (IsKeyword("object") || IsKeyword("inherited")) {
                Object.Children.push_back(ReadObject());
            } else if (FToken.Kind == TTokenKind::EndOfText) {
                Fail("unexpected end of text: 'end' expected for " + ObjectLabel(Object));
            } else if (!Object.Children.empty()) {
                Fail("expected 'object', 'inherited' or 'end' after the child objects of " + ObjectLabel(Object) +
                     ", found " + Found() + " (properties come before child objects)");
            } else if (FToken.Kind == TTokenKind::Name) {
                Object.Properties.push_back(ReadProperty());
            } else {
                Fail("expected a property, 'object' or 'end' in " + ObjectLabel(Object) + ", found " + Found());
            }
        }
    }

    // The current token is a name that is not a keyword.
    TDfmProperty ReadProperty()
    {
        TDfmProperty Property;
        Property.Line = FToken.Line;
        Property.Name = FToken.Text;
        Advance();
        if (!IsSymbol('='))
            Fail("expected '=' after property name " + Quoted(Property.Name) + ", found " + Found());
        Advance();
        Property.Value = ReadValue("property " + Quoted(Property.Name));
        return Property;
    }

    // aWhat names where the value sits ("property 'Caption'") for messages.
    TDfmValue ReadValue(const std::string& aWhat)
    {
        TDfmValue Value;
        Value.Line = FToken.Line;
        switch (FToken.Kind) {
        case TTokenKind::Integer:
            Value.Kind = TDfmValueKind::Integer;
            Value.Integer = IntegerOf(FToken.Text);
            Advance();
            return Value;
        case TTokenKind::Float:
            Value.Kind = TDfmValueKind::Float;
            Value.Float = FloatOf(FToken.Text);
            Advance();
            return Value;
        case TTokenKind::String:
            Value.Kind = TDfmValueKind::String;
            Value.Text = ReadString();
            return Value;
        case TTokenKind::Name:
            if (IsReserved())
                break;
            if (IsKeyword("true") || IsKeyword("false")) {
                Value.Kind = TDfmValueKind::Boolean;
                Value.Boolean = IsKeyword("true");
            } else {
                Value.Kind = TDfmValueKind::Identifier;
                Value.Text = FToken.Text;
            }
            Advance();
            return Value;
        case TTokenKind::Symbol:
            if (IsSymbol('[')) {
                Value.Kind = TDfmValueKind::Set;
                Value.SetItems = ReadSet(aWhat);
                return Value;
            }
            if (IsSymbol('(')) {
                Value.Kind = TDfmValueKind::List;
                Value.ListItems = ReadList(aWhat);
                return Value;
            }
            if (IsSymbol('<')) {
                Value.Kind = TDfmValueKind::Collection;
                Value.CollectionItems = ReadCollection(aWhat);
                return Value;
            }
            if (IsSymbol('{')) {
                Value.Kind = TDfmValueKind::Binary;
                Value.Binary = FScanner.ScanBinary("the binary value of " + aWhat);
                Advance();
                return Value;
            }
            break;
        case TTokenKind::EndOfText:
            Fail("unexpected end of text: a value expected for " + aWhat);
        }
        Fail("expected a value for " + aWhat + ", found " + Found());
    }

    std::int64_t IntegerOf(const std::string& aText) const
    {
        std::size_t i = 0;
        const bool Negative = aText[0] == '-';
        if (aText[0] == '-' || aText[0] == '+')
            ++i;
        const bool Hex = aText[i] == '$';
        if (Hex)
            ++i;
        const std::uint64_t Limit =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (Negative ? 1u : 0u);
        const std::uint64_t Base = Hex ? 16u : 10u;
        std::uint64_t Magnitude = 0;
        for (; i < aText.size(); ++i) {
            const auto Digit = static_cast<std::uint64_t>(rtl::HexDigitValue(aText[i]));
            if (Magnitude > (Limit - Digit) / Base)
                Fail("integer " + Shown(aText) + " out of range");
            Magnitude = Magnitude * Base + Digit;
        }
        if (!Negative)
            return static_cast<std::int64_t>(Magnitude);
        // -(2^63) has no positive counterpart, so negate in unsigned arithmetic.
        return static_cast<std::int64_t>(~Magnitude + 1u);
    }

    double FloatOf(const std::string& aText) const
    {
        // from_chars takes no '+' sign and, unlike strtod, ignores the C locale.
        const std::size_t Skip = aText[0] == '+' ? 1 : 0;
        double Result = 0.0;
        const char* First = aText.data() + Skip;
        const char* Last = aText.data() + aText.size();
        const auto [End, Error] = std::from_chars(First, Last, Result);
        if (Error == std::errc::result_out_of_range)
            Fail("float " + Shown(aText) + " out of range");
        if (Error != std::errc() || End != Last)
            Fail("malformed number " + Quoted(aText));
        return Result;
    }

    // The current token is a string; takes it and any strings joined to it with '+'.
    std::string ReadString()
    {
        TStringBuilder Builder(FScanner);
        for (;;) {
            for (const TStringPart& Part : FToken.Parts)
                Builder.Append(Part);
            Advance();
            if (!IsSymbol('+'))
                return Builder.Finish();
            Advance();
            if (FToken.Kind != TTokenKind::String)
                Fail("expected a string after '+', found " + Found());
        }
    }

    static std::string Started(const char* aKind, const std::string& aWhat, int aLine)
    {
        return std::string(aKind) + " of " + aWhat + " started on line " + std::to_string(aLine);
    }

    std::vector<std::string> ReadSet(const std::string& aWhat)
    {
        const int Start = FToken.Line;
        std::vector<std::string> Items;
        Advance();
        if (IsSymbol(']')) {
            Advance();
            return Items;
        }
        for (;;) {
            if (FToken.Kind == TTokenKind::EndOfText)
                Fail("unexpected end of text: ']' expected for " + Started("the set", aWhat, Start));
            if (FToken.Kind != TTokenKind::Name || IsReserved())
                Fail("expected a name in " + Started("the set", aWhat, Start) + ", found " + Found());
            Items.push_back(FToken.Text);
            Advance();
            if (IsSymbol(']')) {
                Advance();
                return Items;
            }
            if (FToken.Kind == TTokenKind::EndOfText)
                Fail("unexpected end of text: ']' expected for " + Started("the set", aWhat, Start));
            if (!IsSymbol(','))
                Fail("expected ',' or ']' in " + Started("the set", aWhat, Start) + ", found " + Found());
            Advance();
        }
    }

    std::vector<TDfmValue> ReadList(const std::string& aWhat)
    {
        TDepthGuard Guard(*this);
        const int Start = FToken.Line;
        std::vector<TDfmValue> Items;
        Advance();
        for (;;) {
            if (IsSymbol(')')) {
                Advance();
                return Items;
            }
            if (FToken.Kind == TTokenKind::EndOfText)
                Fail("unexpected end of text: ')' expected for " + Started("the list", aWhat, Start));
            Items.push_back(ReadValue(aWhat));
        }
    }

    std::vector<std::vector<TDfmProperty>> ReadCollection(const std::string& aWhat)
    {
        TDepthGuard Guard(*this);
        const int Start = FToken.Line;
        std::vector<std::vector<TDfmProperty>> Items;
        Advance();
        for (;;) {
            if (IsSymbol('>')) {
                Advance();
                return Items;
            }
            if (FToken.Kind == TTokenKind::EndOfText)
                Fail("unexpected end of text: '>' expected for " + Started("the collection", aWhat, Start));
            if (!IsKeyword("item"))
                Fail("expected 'item' or '>' in " + Started("the collection", aWhat, Start) + ", found " + Found());
            Items.push_back(ReadCollectionItem(aWhat));
        }
    }

    // The current token is 'item'.
    std::vector<TDfmProperty> ReadCollectionItem(const std::string& aWhat)
    {
        TDepthGuard Guard(*this);
        const int Start = FToken.Line;
        std::vector<TDfmProperty> Properties;
        Advance();
        for (;;) {
            if (IsKeyword("end")) {
                Advance();
                return Properties;
            }
            if (FToken.Kind == TTokenKind::EndOfText)
                Fail("unexpected end of text: 'end' expected for " + Started("the item", aWhat, Start));
            if (FToken.Kind != TTokenKind::Name || IsReserved())
                Fail("expected a property or 'end' in " + Started("the item", aWhat, Start) + ", found " +
                     Found());
            Properties.push_back(ReadProperty());
        }
    }

    TScanner FScanner;
    TToken FToken;
    int FDepth = 0;
};

} // namespace

TDfmObject ReadFormDescription(std::string_view aText, std::string_view aSourceName)
{
    TParser Parser(aText, aSourceName);
    return Parser.ReadDocument();
}

} // namespace vcl
