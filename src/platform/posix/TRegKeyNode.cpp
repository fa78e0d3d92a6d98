#include "platform/posix/TRegKeyNode.h"

#include "rtl/Text.h"

namespace posix {

TRegKeyNode::~TRegKeyNode()
{
    // Each key taken from the list gives up its own sub-keys before it goes, so no destructor
    // below this one has a sub-key left to free.
    std::vector<std::unique_ptr<TRegKeyNode>> pending;
    auto takeKeys = [&](TRegKeyNode& aKey) {
        for (std::unique_ptr<TRegKeyNode>& sub : aKey.FKeys)
            pending.push_back(std::move(sub));
        aKey.FKeyIndex.clear();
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
    const auto found = FKeyIndex.find(rtl::FoldedKey(aName));
    return found == FKeyIndex.end() ? nullptr : found->second->get();
}

TRegKeyNode& TRegKeyNode::FindOrAddKey(std::string_view aName)
{
    auto [slot, added] = FKeyIndex.try_emplace(rtl::FoldedKey(aName));
    if (added) {
        try {
            slot->second = FKeys.insert(FKeys.end(), std::make_unique<TRegKeyNode>(std::string(aName)));
        } catch (...) {
            FKeyIndex.erase(slot);
            throw;
        }
    }
    return **slot->second;
}

bool TRegKeyNode::RemoveKey(std::string_view aName)
{
    const auto found = FKeyIndex.find(rtl::FoldedKey(aName));
    if (found == FKeyIndex.end())
        return false;
    FKeys.erase(found->second);
    FKeyIndex.erase(found);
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
    const auto found = FValueIndex.find(rtl::FoldedKey(aName));
    return found == FValueIndex.end() ? nullptr : &*found->second;
}

void TRegKeyNode::SetValue(std::string_view aName, host::TRegValue aValue, unsigned aRawType)
{
    auto [slot, added] = FValueIndex.try_emplace(rtl::FoldedKey(aName));
    if (added) {
        try {
            slot->second = FValues.insert(FValues.end(), {std::string(aName), std::move(aValue), aRawType});
        } catch (...) {
            FValueIndex.erase(slot);
            throw;
        }
        return;
    }
    slot->second->Value = std::move(aValue);
    slot->second->RawType = aRawType;
}

bool TRegKeyNode::RemoveValue(std::string_view aName)
{
    const auto found = FValueIndex.find(rtl::FoldedKey(aName));
    if (found == FValueIndex.end())
        return false;
    FValues.erase(found->second);
    FValueIndex.erase(found);
    return true;
}

void TRegKeyNode::ClearValues()
{
    FValueIndex.clear();
    FValues.clear();
}

} // namespace posix
