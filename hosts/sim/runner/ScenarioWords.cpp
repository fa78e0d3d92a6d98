#include "ScenarioWords.h"

#include <cctype>
#include <utility>

namespace sim {

namespace {

// A folder as the path of a file URI: "/" before a drive, '\' as '/', and every byte outside
// the unreserved characters, '/' and the drive's ':' as %XX.
std::string UriPath(std::string_view aFolder, char aDelimiter)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string path = aFolder.size() > 1 && aFolder[1] == ':' ? "/" : "";
    for (std::size_t i = 0; i < aFolder.size(); ++i) {
        const char c = aFolder[i] == aDelimiter ? '/' : aFolder[i];
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || (c == ':' && i == 1)) {
            path += c;
        } else {
            path += '%';
            path += hex[byte >> 4];
            path += hex[byte & 0x0F];
        }
    }
    return path;
}

class TWordBuilder {
public:
    TWordBuilder(std::string_view aFolder, char aDelimiter) : FFolder(aFolder), FDelimiter(aDelimiter) {}

    // Appends a character of the word; in a path a '/' is the system's delimiter.
    void Put(char aChar)
    {
        FInWord = true;
        if (FInPath && aChar == '/') {
            FWord += FDelimiter;
            return;
        }
        if (aChar == '|' || aChar == '*' || aChar == '"')
            FInPath = false;
        FWord += aChar;
    }
    // An unquoted '/' at the start of a word: the root of the folder's drive.
    void PutRootSlash()
    {
        if (Converting() && !FInWord) {
            if (FFolder.size() > 1 && FFolder[1] == ':')
                FWord += FFolder.substr(0, 2);
            FInPath = true;
        }
        Put('/');
    }
    void PutFolder()
    {
        FInWord = true;
        constexpr std::string_view scheme = "file://";
        if (Converting() && FWord.size() >= scheme.size() &&
            FWord.compare(FWord.size() - scheme.size(), scheme.size(), scheme) == 0) {
            FWord += UriPath(FFolder, FDelimiter);
            FInPath = false;
            return;
        }
        FWord += FFolder;
        FInPath = Converting();
    }
    void MarkWord() { FInWord = true; }
    bool InWord() const { return FInWord; }
    void EndWord(std::vector<std::string>& aWords)
    {
        if (FInWord)
            aWords.push_back(std::exchange(FWord, {}));
        FInWord = false;
        FInPath = false;
    }

private:
    bool Converting() const { return FDelimiter != '/'; }

    std::string_view FFolder;
    char FDelimiter;
    std::string FWord;
    bool FInWord = false;
    bool FInPath = false;
};

// The length of the $W / ${W} at aText[i], 0 when it is no expansion.
std::size_t ExpansionAt(std::string_view aText, std::size_t i)
{
    if (aText.compare(i, 4, "${W}") == 0)
        return 4;
    if (aText.compare(i, 2, "$W") == 0) {
        const std::size_t next = i + 2;
        const bool identifierGoesOn =
            next < aText.size() && (std::isalnum(static_cast<unsigned char>(aText[next])) || aText[next] == '_');
        if (!identifierGoesOn)
            return 2;
    }
    return 0;
}

} // namespace

std::vector<std::string> SplitScenarioWords(std::string_view aLine, std::string_view aFolder, char aDelimiter)
{
    std::vector<std::string> words;
    TWordBuilder word(aFolder, aDelimiter);
    std::size_t i = 0;
    while (i < aLine.size()) {
        const char c = aLine[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            word.EndWord(words);
            ++i;
        } else if (c == '#' && !word.InWord()) {
            break;
        } else if (c == '\'') {
            const std::size_t end = aLine.find('\'', i + 1);
            if (end == std::string_view::npos)
                throw rtl::Exception("unterminated single quote");
            word.MarkWord();
            for (const char quoted : aLine.substr(i + 1, end - i - 1))
                word.Put(quoted);
            i = end + 1;
        } else if (c == '"') {
            word.MarkWord();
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
                    word.Put(aLine[i + 1]);
                    i += 2;
                } else if (d == '\\' && i + 1 < aLine.size() && aLine[i + 1] == 'n') {
                    // A message of several lines is written on one.
                    word.Put('\n');
                    i += 2;
                } else if (const std::size_t n = d == '$' ? ExpansionAt(aLine, i) : 0) {
                    word.PutFolder();
                    i += n;
                } else {
                    word.Put(d);
                    ++i;
                }
            }
        } else if (c == '\\') {
            if (i + 1 >= aLine.size())
                throw rtl::Exception("backslash at the end of the line");
            word.Put(aLine[i + 1]);
            i += 2;
        } else if (const std::size_t n = c == '$' ? ExpansionAt(aLine, i) : 0) {
            word.PutFolder();
            i += n;
        } else if (c == '/') {
            word.PutRootSlash();
            ++i;
        } else {
            word.Put(c);
            ++i;
        }
    }
    word.EndWord(words);
    return words;
}

} // namespace sim
