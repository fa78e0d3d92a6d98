#include "ScenarioWords.h"

#include <cctype>
#include <utility>

namespace sim {

namespace {
// Expands $W / ${W} at aText[i]; answers the characters consumed, 0 when it is no expansion.
std::size_t Expand(std::string_view aText, std::size_t i, std::string_view aFolder, std::string& aOut)
{
    if (aText.compare(i, 4, "${W}") == 0) {
        aOut += aFolder;
        return 4;
    }
    if (aText.compare(i, 2, "$W") == 0) {
        const std::size_t next = i + 2;
        const bool identifierGoesOn = next < aText.size() && (std::isalnum(static_cast<unsigned char>(aText[next])) || aText[next] == '_');
        if (!identifierGoesOn) {
            aOut += aFolder;
            return 2;
        }
    }
    return 0;
}
} // namespace

std::vector<std::string> SplitScenarioWords(std::string_view aLine, std::string_view aFolder)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    std::size_t i = 0;
    while (i < aLine.size()) {
        const char c = aLine[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                words.push_back(std::exchange(word, {}));
            inWord = false;
            ++i;
        } else if (c == '#' && !inWord) {
            break;
        } else if (c == '\'') {
            const std::size_t end = aLine.find('\'', i + 1);
            if (end == std::string_view::npos)
                throw rtl::Exception("unterminated single quote");
            word += aLine.substr(i + 1, end - i - 1);
            inWord = true;
            i = end + 1;
        } else if (c == '"') {
            inWord = true;
            ++i;
            for (;;) {
                if (i >= aLine.size())
                    throw rtl::Exception("unterminated double quote");
                const char d = aLine[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                if (d == '\\' && i + 1 < aLine.size() &&
                    (aLine[i + 1] == '"' || aLine[i + 1] == '\\' || aLine[i + 1] == '$')) {
                    word += aLine[i + 1];
                    i += 2;
                } else if (const std::size_t n = d == '$' ? Expand(aLine, i, aFolder, word) : 0) {
                    i += n;
                } else {
                    word += d;
                    ++i;
                }
            }
        } else if (c == '\\') {
            if (i + 1 >= aLine.size())
                throw rtl::Exception("backslash at the end of the line");
            word += aLine[i + 1];
            inWord = true;
            i += 2;
        } else if (const std::size_t n = c == '$' ? Expand(aLine, i, aFolder, word) : 0) {
            inWord = true;
            i += n;
        } else {
            word += c;
            inWord = true;
            ++i;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

} // namespace sim
