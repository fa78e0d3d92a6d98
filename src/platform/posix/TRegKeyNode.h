#pragma once
// One key of a hive held in memory: its values in the order they were first written and its
// sub-keys in the order they were created. Names compare without regard to case (Unicode
// folding); a name keeps the spelling it was first written with.
#include "host/IRegistry.h"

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
    explicit TRegKeyNode(std::string aName) : FName(std::move(aName)) {}

    const std::string& Name() const { return FName; }
    const std::vector<TRegValueEntry>& Values() const { return FValues; }
    const std::vector<std::unique_ptr<TRegKeyNode>>& Keys() const { return FKeys; }

    TRegKeyNode* FindKey(std::string_view aName) const;
    TRegKeyNode& FindOrAddKey(std::string_view aName);
    bool RemoveKey(std::string_view aName);

    // The key reached by following aPath from here; null when a part is missing.
    TRegKeyNode* FindPath(const std::vector<std::string>& aPath);

    const TRegValueEntry* FindValue(std::string_view aName) const;
    // Replaces the data of an existing value in its place, or appends a new value.
    void SetValue(std::string_view aName, const host::TRegValue& aValue, unsigned aRawType);
    bool RemoveValue(std::string_view aName);

private:
    std::string FName;
    std::vector<TRegValueEntry> FValues;
    std::vector<std::unique_ptr<TRegKeyNode>> FKeys;
};

} // namespace posix
