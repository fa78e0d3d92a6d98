#pragma once
// The registry as the package sees it: root keys holding keys (paths of names joined by '\',
// compared without regard to case; a leading '\' starts at the root) that hold named values.
// Value names keep the order in which they were first written and compare without case.
#include "rtl/Exception.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

enum class TRegRootKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG };

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegValue {
    TRegDataType Type = TRegDataType::rdString;
    std::string Text;              // rdString, rdExpandString
    std::uint32_t Integer = 0;     // rdInteger (a DWORD)
    std::vector<std::uint8_t> Binary; // rdBinary, and the raw bytes of rdUnknown

    static TRegValue String(std::string aText) { return {TRegDataType::rdString, std::move(aText), 0, {}}; }
};

// The names of a key path; a leading '\' (start at the root) and empty parts are dropped.
// Inline, so that programs that link no runtime library read key paths alike.
inline std::vector<std::string> SplitRegistryKey(std::string_view aKey)
{
    std::vector<std::string> parts;
    while (!aKey.empty()) {
        const std::size_t slash = aKey.find('\\');
        if (slash != 0)
            parts.emplace_back(aKey.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        aKey.remove_prefix(slash + 1);
    }
    return parts;
}

// Raised when a root's storage cannot be read or written; the message says where and why
// (for a storage that cannot be parsed: its file and line).
class ERegistryException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class IRegistry {
public:
    virtual ~IRegistry() = default;

    virtual bool KeyExists(TRegRootKey aRoot, std::string_view aKey) = 0;
    // Creates the key and any missing parents; true when it exists afterwards.
    virtual bool CreateKey(TRegRootKey aRoot, std::string_view aKey) = 0;
    // Deletes the key with everything under it; false when it did not exist.
    virtual bool DeleteKey(TRegRootKey aRoot, std::string_view aKey) = 0;
    virtual std::vector<std::string> GetKeyNames(TRegRootKey aRoot, std::string_view aKey) = 0;
    virtual std::vector<std::string> GetValueNames(TRegRootKey aRoot, std::string_view aKey) = 0;
    virtual std::optional<TRegValue> ReadValue(TRegRootKey aRoot, std::string_view aKey, std::string_view aName) = 0;
    // Writes (or replaces, keeping its place) a value of an existing key; throws
    // ERegistryException when the key is missing or the storage cannot be written.
    virtual void WriteValue(TRegRootKey aRoot, std::string_view aKey, std::string_view aName, const TRegValue& aValue) = 0;
    virtual bool DeleteValue(TRegRootKey aRoot, std::string_view aKey, std::string_view aName) = 0;
    // Makes the key (created when missing, with its parents) hold exactly aValues, in their
    // order (a later value of a name already given replaces the earlier one), as one save: the
    // storage holds either the old values or the new ones, never a mix or none. Sub-keys stay.
    // Throws ERegistryException when the storage cannot be written; nothing changed then.
    virtual void ReplaceValues(TRegRootKey aRoot, std::string_view aKey,
                               const std::vector<std::pair<std::string, TRegValue>>& aValues) = 0;
};

} // namespace host
