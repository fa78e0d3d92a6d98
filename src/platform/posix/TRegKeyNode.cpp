#include "platform/posix/TRegKeyNode.h"

#include "rtl/Text.h"

#include <algorithm>

namespace posix {

TRegKeyNode* TRegKeyNode::FindKey(std::string_view aName) const
{
    for (const auto& key : FKeys)
        if (rtl::AnsiSameText(key->Name(), aName))
            return key.get();
    return nullptr;
}

TRegKeyNode& TRegKeyNode::FindOrAddKey(std::string_view aName)
{
    if (TRegKeyNode* key = FindKey(aName))
        return *key;
    return *FKeys.emplace_back(std::make_unique<TRegKeyNode>(std::string(aName)));
}

bool TRegKeyNode::RemoveKey(std::string_view aName)
{
    const auto found = std::find_if(FKeys.begin(), FKeys.end(),
                                    [&](const auto& aKey) { return rtl::AnsiSameText(aKey->Name(), aName); });
    if (found == FKeys.end())
        return false;
    FKeys.erase(found);
    return true;
}

TRegKeyNode* TRegKeyNode::FindPath(const std::vector<std::string>& aPath)
{
    TRegKeyNode* key = this;
    for (const std::string& part : aPath) {
        key = key->FindKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

const TRegValueEntry* TRegKeyNode::FindValue(std::string_view aName) const
{
    for (const TRegValueEntry& entry : FValues)
        if (rtl::AnsiSameText(entry.Name, aName))
            return &entry;
    return nullptr;
}

void TRegKeyNode::SetValue(std::string_view aName, const host::TRegValue& aValue, unsigned aRawType)
{
    for (TRegValueEntry& entry : FValues) {
        if (rtl::AnsiSameText(entry.Name, aName)) {
            entry.Value = aValue;
            entry.RawType = aRawType;
            return;
        }
    }
    FValues.push_back({std::string(aName), aValue, aRawType});
}

bool TRegKeyNode::RemoveValue(std::string_view aName)
{
    const auto found = std::find_if(FValues.begin(), FValues.end(),
                                    [&](const TRegValueEntry& aEntry) { return rtl::AnsiSameText(aEntry.Name, aName); });
    if (found == FValues.end())
        return false;
    FValues.erase(found);
    return true;
}

} // namespace posix
