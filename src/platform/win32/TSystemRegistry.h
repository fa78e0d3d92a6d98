#pragma once
// The system's registry through its wide API: the root keys are the HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE, ... of this user (under Wine, of the prefix). Key paths are split as
// host::IRegistry says (a leading '\' and empty parts are dropped); names compare without case,
// as the registry compares them. Names and texts must be valid UTF-8 and texts hold no NUL
// character; anything else, and every failure of the registry itself, is an ERegistryException
// naming the key.
//
// Every change the package makes goes through one lock shared by all processes, so that changes
// of several processes never interleave. ReplaceValues builds the key's new state beside it, as
// the sibling "<name>.kavrin-new" (the values given, then a copy of every sub-key), and swaps it
// in by renaming the key to "<name>.kavrin-old" and the new one to the key's name, then deletes
// the old state: a reader that holds the key open reads the old values whole until then and
// afterwards finds its key deleted (ERROR_KEY_DELETED), one that opens it later reads the new
// ones, and only between the two renames is the key missing. The registry's transactions would
// close that gap, but Wine does not implement them (RegCreateKeyTransactedW answers
// ERROR_CALL_NOT_IMPLEMENTED). A replace that stopped between the renames left the old state as
// "<name>.kavrin-old"; the next replace of that key puts it back first.
//
// Value order: Windows lists a key's values in the order they were first written; Wine lists
// them sorted by name, so under Wine GetValueNames answers that order.
#include "host/IRegistry.h"

#include <array>
#include <string>

namespace win32 {

class TSystemRegistry : public host::IRegistry {
public:
    // The system's own root keys.
    TSystemRegistry();
    // Each root key stands in as the key named after it ("HKEY_LOCAL_MACHINE") under
    // HKEY_CURRENT_USER\aStandInKey, created here: tests work on keys of their own and leave the
    // real roots alone.
    explicit TSystemRegistry(const std::string& aStandInKey);
    ~TSystemRegistry() override;
    TSystemRegistry(const TSystemRegistry&) = delete;
    TSystemRegistry& operator=(const TSystemRegistry&) = delete;

    bool KeyExists(host::TRegRootKey aRoot, std::string_view aKey) override;
    bool CreateKey(host::TRegRootKey aRoot, std::string_view aKey) override;
    bool DeleteKey(host::TRegRootKey aRoot, std::string_view aKey) override;
    std::vector<std::string> GetKeyNames(host::TRegRootKey aRoot, std::string_view aKey) override;
    std::vector<std::string> GetValueNames(host::TRegRootKey aRoot, std::string_view aKey) override;
    std::optional<host::TRegValue> ReadValue(host::TRegRootKey aRoot, std::string_view aKey,
                                             std::string_view aName) override;
    void WriteValue(host::TRegRootKey aRoot, std::string_view aKey, std::string_view aName,
                    const host::TRegValue& aValue) override;
    bool DeleteValue(host::TRegRootKey aRoot, std::string_view aKey, std::string_view aName) override;
    void ReplaceValues(host::TRegRootKey aRoot, std::string_view aKey,
                       const std::vector<std::pair<std::string, host::TRegValue>>& aValues) override;

    static constexpr const char* NewSuffix = ".kavrin-new";
    static constexpr const char* OldSuffix = ".kavrin-old";

private:
    // The open root keys (HKEY), null where the system's own root is used.
    std::array<void*, 5> FStandIns{};

    void* Root(host::TRegRootKey aRoot) const;
};

} // namespace win32
