#pragma once
// One key of a hive held in memory: its values in the order they were first written and its
// sub-keys in the order they were created. Names compare without regard to case (Unicode
// folding); a name keeps the spelling it was first written with. Values and sub-keys are found
// through an index of their folded names (TNameIndex), so that a key with many of them is read,
// changed and written in time proportional to their number. Freeing a key frees its sub-keys level by level,
// whatever its depth, without a nested call per level.
#include "host/IRegistry.h"
#include "platform/posix/TNameIndex.h"

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace posix {

// A value with its type number in the hive's file. RawType matters only for values of
// unknown type, whose bytes are written back under the number they were read with.
struct TRegValueEntry {
    std::string Name;
    host::TRegValue Value;
    unsigned RawType = 0;
};

class TRegKeyNode {
public:
    using TValues = std::list<TRegValueEntry>;
    using TKeys = std::list<std::unique_ptr<TRegKeyNode>>;

    explicit TRegKeyNode(std::string aName) : FName(std::move(aName)) {}
    ~TRegKeyNode();
    TRegKeyNode(const TRegKeyNode&) = delete;
    TRegKeyNode& operator=(const TRegKeyNode&) = delete;

    const std::string& Name() const { return FName; }
    const TValues& Values() const { return FValues; }
    const TKeys& Keys() const { return FKeys; }

    TRegKeyNode* FindKey(std::string_view aName) const;
    TRegKeyNode& FindOrAddKey(std::string_view aName);
    bool RemoveKey(std::string_view aName);

    // The key reached by following aPath from here; null when a part is missing.
    TRegKeyNode* FindPath(const std::vector<std::string>& aPath);

    const TRegValueEntry* FindValue(std::string_view aName) const;
    // Replaces the data of an existing value in its place, or appends a new value.
    void SetValue(std::string_view aName, host::TRegValue aValue, unsigned aRawType);
    bool RemoveValue(std::string_view aName);
    void ClearValues();

private:
    struct TValueName {
        const std::string& operator()(const TRegValueEntry& aEntry) const { return aEntry.Name; }
    };
    struct TKeyName {
        const std::string& operator()(const std::unique_ptr<TRegKeyNode>& aKey) const;
    };

    std::string FName;
    TValues FValues;
    TNameIndex<TValues, TValueName> FValueIndex;
    TKeys FKeys;
    TNameIndex<TKeys, TKeyName> FKeyIndex;
};

} // namespace posix
