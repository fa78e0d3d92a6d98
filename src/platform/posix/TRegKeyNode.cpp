#include "platform/posix/TRegKeyNode.h"

#include "rtl/Text.h"

namespace posix {

const std::string& TRegKeyNode::TKeyName::operator()(const std::unique_ptr<TRegKeyNode>& aKey) const
{
    return aKey->Name();
}

TRegKeyNode::~TRegKeyNode()
{
    // Each key taken from the list gives up its own sub-keys before it goes, so no destructor
    // below this one has a sub-key left to free.
    std::vector<std::unique_ptr<TRegKeyNode>> pending;
    auto takeKeys = [&](TRegKeyNode& aKey) {
        for (std::unique_ptr<TRegKeyNode>& sub : aKey.FKeys)
            pending.push_back(std::move(sub));
        aKey.FKeyIndex.Clear();
        aKey.FKeys.clear();
    };
    takeKeys(*this);
    while (!pending.empty()) {
        std::unique_ptr<TRegKeyNode> key = std::move(pending.back());
        pending.pop_back();
        takeKeys(*key);
    }
}

TRegKeyNode* TRegKeyNode::FindKey(std::string_view aName) const
{
    const auto [key, found] = FKeyIndex.Find(aName);
    return found ? key->get() : nullptr;
}

TRegKeyNode& TRegKeyNode::FindOrAddKey(std::string_view aName)
{
    if (TRegKeyNode* key = FindKey(aName))
        return *key;
    const auto added = FKeys.insert(FKeys.end(), std::make_unique<TRegKeyNode>(std::string(aName)));
    try {
        FKeyIndex.Add(added);
    } catch (...) {
        FKeys.erase(added);
        throw;
    }
    return **added;
}

bool TRegKeyNode::RemoveKey(std::string_view aName)
{
    const auto [key, found] = FKeyIndex.Find(aName);
    if (!found)
        return false;
    FKeyIndex.Remove(aName);
    FKeys.erase(key);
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
    const auto [entry, found] = FValueIndex.Find(aName);
    return found ? &*entry : nullptr;
}

void TRegKeyNode::SetValue(std::string_view aName, host::TRegValue aValue, unsigned aRawType)
{
    if (const auto [entry, found] = FValueIndex.Find(aName); found) {
        entry->Value = std::move(aValue);
        entry->RawType = aRawType;
        return;
    }
    const auto added = FValues.insert(FValues.end(), {std::string(aName), std::move(aValue), aRawType});
    try {
        FValueIndex.Add(added);
    } catch (...) {
        FValues.erase(added);
        throw;
    }
}

bool TRegKeyNode::RemoveValue(std::string_view aName)
{
    const auto [entry, found] = FValueIndex.Find(aName);
    if (!found)
        return false;
    FValueIndex.Remove(aName);
    FValues.erase(entry);
    return true;
}

void TRegKeyNode::ClearValues()
{
    FValueIndex.Clear();
    FValues.clear();
}

} // namespace posix
