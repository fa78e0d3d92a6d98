#include "platform/posix/CommandLine.h"

#include "rtl/Text.h"

namespace posix {

namespace {

bool IsBlank(char aChar)
{
    return aChar == ' ' || aChar == '\t';
}

std::string_view SkipBlanks(std::string_view aText)
{
    while (!aText.empty() && IsBlank(aText.front()))
        aText.remove_prefix(1);
    return aText;
}

std::string_view BaseName(std::string_view aProgram)
{
    const std::size_t slash = aProgram.rfind('/');
    return slash == std::string_view::npos ? aProgram : aProgram.substr(slash + 1);
}

} // namespace

TProgramAndRest SplitProgram(std::string_view aCommandLine)
{
    std::string_view text = SkipBlanks(aCommandLine);
    TProgramAndRest result;
    std::size_t end = 0;
    if (!text.empty() && text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        result.Program = std::string(text.substr(1, close == std::string_view::npos ? close : close - 1));
        end = close == std::string_view::npos ? text.size() : close + 1;
    } else {
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        result.Program = std::string(text.substr(0, end));
    }
    result.Rest = SkipBlanks(text.substr(end));
    return result;
}

std::vector<std::string> SplitCommandLine(std::string_view aCommandLine)
{
    std::vector<std::string> arguments;
    if (SkipBlanks(aCommandLine).empty())
        return arguments;
    const TProgramAndRest first = SplitProgram(aCommandLine);
    arguments.push_back(first.Program);

    const std::string_view text = first.Rest;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsBlank(c) && !quoted) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            std::size_t count = 0;
            while (i < text.size() && text[i] == '\\')
                ++count, ++i;
            if (i < text.size() && text[i] == '"') {
                current.append(count / 2, '\\');
                if (count % 2 == 1) {
                    current += '"';
                    ++i;
                }
                // With an even count the quote is handled as a quote on the next round.
            } else {
                current.append(count, '\\');
            }
            continue;
        }
        if (c == '"') {
            ++i;
            if (quoted && i < text.size() && text[i] == '"') {
                // "" inside quotes: a literal quote, and the quoting ends.
                current += '"';
                quoted = false;
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        current += c;
        ++i;
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::size_t ReadQuoted(std::string_view aText, std::string& aItem)
{
    std::size_t i = 1; // past the opening quote
    while (i < aText.size()) {
        if (aText[i] == '"') {
            if (i + 1 < aText.size() && aText[i + 1] == '"') {
                aItem += '"';
                i += 2;
                continue;
            }
            return i + 1;
        }
        aItem += aText[i++];
    }
    return i;
}

bool IsClientProgram(std::string_view aProgram)
{
    return BaseName(aProgram) == "kavrin-svn";
}

std::vector<std::string> SplitClientSwitches(std::string_view aText)
{
    std::vector<std::string> switches;
    std::size_t i = 0;
    while (true) {
        while (i < aText.size() && IsBlank(aText[i]))
            ++i;
        if (i == aText.size())
            return switches;
        std::string current;
        bool valueSeen = false;
        while (i < aText.size() && !IsBlank(aText[i])) {
            const char c = aText[i];
            if (c == ':' && !valueSeen) {
                valueSeen = true;
                current += c;
                ++i;
                if (i < aText.size() && aText[i] == '"')
                    i += ReadQuoted(aText.substr(i), current);
                continue;
            }
            current += c;
            ++i;
        }
        switches.push_back(std::move(current));
    }
}

std::string UnquoteClientValue(std::string_view aValue)
{
    if (aValue.empty() || aValue.front() != '"')
        return std::string(aValue);
    std::string value;
    const std::size_t read = ReadQuoted(aValue, value);
    value += aValue.substr(read);
    return value;
}

std::string QuoteClientValue(std::string_view aText)
{
    return rtl::AnsiQuotedStr(aText, '"');
}

std::vector<std::string> ProgramArguments(std::string_view aCommandLine)
{
    if (SkipBlanks(aCommandLine).empty())
        return {};
    const TProgramAndRest line = SplitProgram(aCommandLine);
    if (!IsClientProgram(line.Program))
        return SplitCommandLine(aCommandLine);
    std::vector<std::string> arguments = SplitClientSwitches(line.Rest);
    arguments.insert(arguments.begin(), line.Program);
    return arguments;
}

} // namespace posix
