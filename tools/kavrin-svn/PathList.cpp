#include "PathList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kavrinsvn {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t None = std::string::npos;

enum class TFit {
    No,      // neither the path nor its folder is there
    Missing, // the path does not exist yet; its folder does
    Exists,
};

TFit FitOf(const std::string& aPath)
{
    std::error_code error;
    const fs::file_type type = fs::symlink_status(aPath, error).type();
    if (type == fs::file_type::none) // it could not be looked at
        return TFit::No;
    if (type != fs::file_type::not_found)
        return TFit::Exists;
    // "file/" is not found when "file" is a file: that is no path to be made.
    const std::string bare = aPath.substr(0, aPath.find_last_not_of('/') + 1);
    if (bare != aPath && fs::symlink_status(bare, error).type() != fs::file_type::not_found)
        return TFit::No;
    return fs::is_directory(fs::path(bare).parent_path(), error) ? TFit::Missing : TFit::No;
}

bool IsFolder(const std::string& aPath)
{
    std::error_code error;
    return fs::is_directory(aPath, error);
}

// The readings of the text from one place on: how many there are (2 standing for two or more),
// and where the first path of the first two ends.
struct TTally {
    int Count = 0;
    std::size_t First = None;
    std::size_t Second = None;

    void Add(std::size_t aEnd, int aCount)
    {
        if (aCount == 0)
            return;
        if (First == None)
            First = aEnd;
        else if (Second == None)
            Second = aEnd;
        Count = std::min(2, Count + aCount);
    }
};

class TReader {
public:
    explicit TReader(const std::string& aText)
        : FText(aText), FSize(aText.size()), FExisting(FSize + 2), FFitting(FSize + 2)
    {
        // Past the end there is one reading: the empty one.
        FExisting[FSize + 1].Count = FFitting[FSize + 1].Count = 1;
        for (std::size_t start = FSize; start-- > 0;)
            if (start == 0 || Separates(start - 1))
                Tally(start);
    }

    const std::vector<TTally>& Existing() const { return FExisting; }
    const std::vector<TTally>& Fitting() const { return FFitting; }

    // The first (aWhich 0) or second (1) reading that aTallies count from the start.
    std::vector<std::string> Reading(const std::vector<TTally>& aTallies, int aWhich) const
    {
        std::vector<std::string> paths;
        for (std::size_t start = 0; start != FSize + 1;) {
            const TTally& tally = aTallies[start];
            std::size_t end = tally.First;
            if (aWhich == 1 && aTallies[After(end)].Count < 2) {
                end = tally.Second;
                aWhich = 0;
            }
            paths.push_back(FText.substr(start, end - start));
            start = After(end);
        }
        return paths;
    }

private:
    const std::string& FText;
    std::size_t FSize;
    // By where a path starts: the readings from there whose paths all exist, and those that fit.
    std::vector<TTally> FExisting;
    std::vector<TTally> FFitting;

    bool Separates(std::size_t aAt) const { return FText[aAt] == '*' && aAt + 1 < FSize && FText[aAt + 1] == '/'; }

    // Where the rest starts after a path that ends at aEnd (a separator, or the text's end).
    std::size_t After(std::size_t aEnd) const { return aEnd == FSize ? FSize + 1 : aEnd + 1; }

    // Counts the readings from aStart, whose rest is counted already, through each place the
    // path that starts there can end.
    void Tally(std::size_t aStart)
    {
        for (std::size_t end = aStart + 1; end <= FSize; ++end) {
            if (end < FSize && !Separates(end))
                continue;
            Take(aStart, end);
            if (end == FSize)
                return;
            // A longer path runs through the folder that ends with this '*'. Without such a
            // folder it can only end after slashes, as "a*/" does; longer paths are not tried.
            if (!IsFolder(FText.substr(aStart, end + 1 - aStart))) {
                const std::size_t named = FText.find_first_not_of('/', end + 1);
                if (named == None)
                    Take(aStart, FSize);
                else if (Separates(named))
                    Take(aStart, named);
                return;
            }
        }
    }

    void Take(std::size_t aStart, std::size_t aEnd)
    {
        const std::string path = FText.substr(aStart, aEnd - aStart);
        if (aStart > 0 && path.find_first_not_of('/') == None) // the root after a '*'
            return;
        const TFit fit = FitOf(path);
        const std::size_t rest = After(aEnd);
        if (fit == TFit::Exists)
            FExisting[aStart].Add(aEnd, FExisting[rest].Count);
        if (fit != TFit::No)
            FFitting[aStart].Add(aEnd, FFitting[rest].Count);
    }
};

std::string Listed(const std::vector<std::string>& aPaths)
{
    std::string text;
    for (const std::string& path : aPaths)
        text += (text.empty() ? "'" : ", '") + path + "'";
    return "(" + text + ")";
}

} // namespace

std::vector<std::string> ReadPathList(const std::string& aText)
{
    if (aText.empty() || aText.front() != '/')
        throw EPathListError("/path: '" + aText +
                             "' is not an absolute path; paths are not taken against the working folder");
    const TReader reader(aText);
    for (const std::vector<TTally>* tallies : {&reader.Existing(), &reader.Fitting()}) {
        const int count = tallies->front().Count;
        if (count == 1)
            return reader.Reading(*tallies, 0);
        if (count > 1)
            throw EPathListError("/path: '" + aText + "' reads more than one way, as " +
                                 Listed(reader.Reading(*tallies, 0)) + " or as " +
                                 Listed(reader.Reading(*tallies, 1)) + "; select the items one at a time");
    }
    throw EPathListError("/path: '" + aText +
                         "' names no paths that exist (or whose folder does), wherever a '*' is taken to "
                         "separate two");
}

} // namespace kavrinsvn
