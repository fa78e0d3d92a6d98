#include "FilterFile.h"

#include "platform/posix/RegFileReader.h"
#include "platform/posix/RegFileWriter.h"
#include "platform/posix/TRegKeyNode.h"
#include "platform/posix/Utf16.h"
#include "rtl/Text.h"

#include <unordered_map>

namespace kavrin_filters {

namespace {

constexpr std::string_view RootName = "HKEY_CURRENT_USER";

std::vector<std::string> FiltersPath()
{
    std::vector<std::string> path;
    std::string_view rest = FiltersKey;
    for (std::size_t slash; (slash = rest.find('\\')) != std::string_view::npos; rest.remove_prefix(slash + 1))
        path.emplace_back(rest.substr(0, slash));
    path.emplace_back(rest);
    return path;
}

bool IsFiltersKey(const std::vector<std::string>& aPath)
{
    const std::vector<std::string> filters = FiltersPath();
    if (aPath.size() != filters.size())
        return false;
    for (std::size_t i = 0; i < aPath.size(); ++i)
        if (!rtl::AnsiSameText(aPath[i], filters[i]))
            return false;
    return true;
}

} // namespace

std::string FilterFileBytes(const TFilters& aFilters)
{
    // The hive writer gives the file's text: a key without values and with sub-keys has no
    // section, so the filter key is the only one.
    posix::TRegKeyNode root{std::string(RootName)};
    posix::TRegKeyNode* key = &root;
    for (const std::string& part : FiltersPath())
        key = &key->FindOrAddKey(part);
    for (const auto& [name, value] : aFilters)
        key->SetValue(name, value, 1);
    std::string text;
    for (char c : posix::WriteRegFile(root)) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return "\xFF\xFE" + posix::Utf8ToUtf16Le(text);
}

TFilters ReadFilterFile(std::string_view aBytes, const std::string& aFileName)
{
    using TKind = posix::TRegFileItem::TKind;
    const std::string onlyKey = "only the key [" + std::string(RootName) + "\\" + std::string(FiltersKey) + "]";
    TFilters filters;
    bool named = false; // the file names the filter key
    auto refuse = [&](std::size_t aLine, const std::string& aWhat) {
        return ERefusedFile(posix::RegFileError(aFileName, aLine, aWhat).what());
    };
    try {
        // A file edited by hand may lack the last line break; a file cut inside a line is
        // refused all the same, by the quote or the bracket it lacks.
        posix::TRegFileOptions options;
        options.AcceptRegedit4 = true;
        options.RequireFinalLineBreak = false;
        posix::ParseRegFile(aBytes, aFileName, RootName, options, [&](posix::TRegFileItem& aItem) {
            switch (aItem.Kind) {
            case TKind::Key:
                if (!IsFiltersKey(aItem.Path))
                    throw refuse(aItem.Line, onlyKey + " can be imported");
                named = true;
                break;
            case TKind::DeleteKey:
                throw refuse(aItem.Line, "deleting a key cannot be imported");
            case TKind::DeleteValue:
                throw refuse(aItem.Line, "deleting a value cannot be imported");
            case TKind::Value:
                if (aItem.Value.Type != host::TRegDataType::rdString)
                    throw refuse(aItem.Line, "only string values can be imported");
                if (aItem.Name.find('\r') != std::string::npos)
                    throw refuse(aItem.Line, "a filter's name cannot hold a line break");
                filters.emplace_back(std::move(aItem.Name), std::move(aItem.Value));
                break;
            }
        });
    } catch (const host::ERegistryException& e) {
        throw ERefusedFile(e.what());
    }
    if (!named)
        throw ERefusedFile(aFileName + ": " + onlyKey + " can be imported, and the file does not hold it");
    return filters;
}

TFilters MergedFilters(const TFilters& aFilters)
{
    TFilters merged;
    std::unordered_map<std::string, std::size_t> byName; // folded name -> place in merged
    for (const auto& [name, value] : aFilters) {
        const auto [at, added] = byName.try_emplace(rtl::FoldedKey(name), merged.size());
        if (added)
            merged.emplace_back(name, value);
        else
            merged[at->second].second = value;
    }
    return merged;
}

} // namespace kavrin_filters
