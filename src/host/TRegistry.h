#pragma once
// A registry accessor over the host's registry service (OS().Registry), in the manner of the
// class library's: a root key, one open key at a time (relative to the open key, or from the root
// with a leading '\'), its value names in order, and string values read and written. Failures of
// the storage raise ERegistryException; a missing registry service behaves as one that cannot
// open anything.
#include "host/IRegistry.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class TRegistry {
public:
    TRegistry() = default;

    TRegRootKey RootKey() const { return FRootKey; }
    // A new root closes the open key.
    void SetRootKey(TRegRootKey aRoot);
    // The open key's full path under the root; empty when none is open.
    const std::string& CurrentPath() const { return FCurrentPath; }
    bool KeyOpen() const { return FOpen; }

    // Opens the key, creating it (and its parents) when aCanCreate; false when it does not exist
    // or cannot be made.
    bool OpenKey(std::string_view aKey, bool aCanCreate);
    void CloseKey();
    // Deletes the key with everything under it; false when it did not exist.
    bool DeleteKey(std::string_view aKey);

    // The open key's value names, in the order the key holds them; empty without an open key.
    std::vector<std::string> GetValueNames() const;
    bool ValueExists(std::string_view aName) const;
    // A value's data as a string: the empty string when it is missing or not a string.
    std::string ReadString(std::string_view aName) const;
    std::optional<TRegValue> ReadValue(std::string_view aName) const;
    // Writes into the open key; raises ERegistryException without one.
    void WriteString(std::string_view aName, const std::string& aValue);
    // Makes the open key hold exactly aValues, as one save (IRegistry::ReplaceValues).
    void ReplaceValues(const std::vector<std::pair<std::string, TRegValue>>& aValues);

private:
    std::string Resolve(std::string_view aKey) const;
    IRegistry& Service() const;

    TRegRootKey FRootKey = TRegRootKey::HKEY_CURRENT_USER;
    std::string FCurrentPath;
    bool FOpen = false;
};

} // namespace host
