#include "platform/win32/TSystemRegistry.h"

#include "platform/win32/WideText.h"

#include "platform/win32/WinApi.h"

#include <algorithm>
#include <utility>

namespace win32 {

namespace {

using host::ERegistryException;
using host::TRegDataType;
using host::TRegRootKey;

constexpr const char* RootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                     "HKEY_CURRENT_CONFIG"};

std::size_t IndexOf(TRegRootKey aRoot)
{
    return static_cast<std::size_t>(aRoot);
}

HKEY SystemRoot(TRegRootKey aRoot)
{
    switch (aRoot) {
    case TRegRootKey::HKEY_CLASSES_ROOT:
        return SystemClassesRoot;
    case TRegRootKey::HKEY_CURRENT_USER:
        return SystemCurrentUser;
    case TRegRootKey::HKEY_LOCAL_MACHINE:
        return SystemLocalMachine;
    case TRegRootKey::HKEY_USERS:
        return SystemUsers;
    case TRegRootKey::HKEY_CURRENT_CONFIG:
        return SystemCurrentConfig;
    }
    return SystemCurrentUser;
}

// An open key, closed when it goes.
class TKey {
public:
    TKey() = default;
    explicit TKey(HKEY aKey) : FKey(aKey) {}
    TKey(TKey&& aOther) noexcept : FKey(std::exchange(aOther.FKey, nullptr)) {}
    TKey& operator=(TKey&& aOther) noexcept
    {
        std::swap(FKey, aOther.FKey);
        return *this;
    }
    ~TKey()
    {
        if (FKey)
            ::RegCloseKey(FKey);
    }
    HKEY Get() const { return FKey; }
    explicit operator bool() const { return FKey != nullptr; }

private:
    HKEY FKey = nullptr;
};

// The changes of every process that uses this registry, one at a time.
class TWriteLock {
public:
    TWriteLock() : FMutex(::CreateMutexW(nullptr, FALSE, L"Local\\Kavrin.Registry.Writes"))
    {
        if (!FMutex)
            throw ERegistryException("Cannot lock the registry for a change: " + SystemErrorText(::GetLastError()));
        const DWORD waited = ::WaitForSingleObject(FMutex, INFINITE);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            ::CloseHandle(FMutex);
            throw ERegistryException("Cannot lock the registry for a change: " + SystemErrorText(::GetLastError()));
        }
    }
    ~TWriteLock()
    {
        ::ReleaseMutex(FMutex);
        ::CloseHandle(FMutex);
    }
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;

private:
    HANDLE FMutex;
};

std::string Joined(const std::vector<std::string>& aParts, std::size_t aCount)
{
    std::string path;
    for (std::size_t i = 0; i < aCount; ++i)
        path += (i ? "\\" : "") + aParts[i];
    return path;
}

std::string KeyText(TRegRootKey aRoot, std::string_view aPath)
{
    std::string text = RootNames[IndexOf(aRoot)];
    if (!aPath.empty())
        text += "\\" + std::string(aPath);
    return text;
}

std::wstring WideName(std::string_view aName, const char* aWhat)
{
    std::optional<std::wstring> wide = ToWideExact(aName);
    if (!wide || wide->find(L'\0') != std::wstring::npos)
        throw ERegistryException(std::string(aWhat) + " must be valid UTF-8 without NUL characters");
    return *wide;
}

[[noreturn]] void Fail(LSTATUS aError, TRegRootKey aRoot, std::string_view aPath)
{
    throw ERegistryException(KeyText(aRoot, aPath) + ": " + SystemErrorText(static_cast<unsigned long>(aError)));
}

// The key at aPath, or an empty key when it does not exist; other failures raise.
TKey OpenKey(HKEY aRoot, TRegRootKey aRootKey, const std::string& aPath, REGSAM aAccess)
{
    HKEY key = nullptr;
    const LSTATUS result = ::RegOpenKeyExW(aRoot, WideName(aPath, "Key names").c_str(), 0, aAccess, &key);
    if (result == ERROR_FILE_NOT_FOUND)
        return {};
    if (result != ERROR_SUCCESS)
        Fail(result, aRootKey, aPath);
    return TKey(key);
}

// Creates aSubKey (and its parents) under aParent; aShownPath names it in a failure's message.
TKey CreateKeyAt(HKEY aParent, const std::wstring& aSubKey, REGSAM aAccess, TRegRootKey aRootKey,
                 const std::string& aShownPath)
{
    HKEY key = nullptr;
    const LSTATUS result = ::RegCreateKeyExW(aParent, aSubKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, aAccess,
                                             nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        Fail(result, aRootKey, aShownPath);
    return TKey(key);
}

TKey CreateKeyAt(HKEY aRoot, TRegRootKey aRootKey, const std::string& aPath, REGSAM aAccess)
{
    return CreateKeyAt(aRoot, WideName(aPath, "Key names"), aAccess, aRootKey, aPath);
}

// The names a key enumerates, sub-keys or values: aEnumerate is RegEnumKeyExW or RegEnumValueW,
// called with an index, a buffer of aLongest characters and its length until it answers no more.
template <class F>
std::vector<std::wstring> EnumeratedNames(HKEY aKey, std::size_t aLongest, const F& aEnumerate)
{
    std::vector<std::wstring> names;
    std::wstring name(aLongest + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (aEnumerate(aKey, index, name.data(), &length) != ERROR_SUCCESS)
            break;
        names.emplace_back(name.data(), length);
    }
    return names;
}

std::vector<std::wstring> SubKeyNames(HKEY aKey)
{
    return EnumeratedNames(aKey, 255, [](HKEY aAt, DWORD aIndex, wchar_t* aName, DWORD* aLength) {
        return ::RegEnumKeyExW(aAt, aIndex, aName, aLength, nullptr, nullptr, nullptr, nullptr);
    });
}

std::vector<std::wstring> ValueNames(HKEY aKey)
{
    return EnumeratedNames(aKey, 16383, [](HKEY aAt, DWORD aIndex, wchar_t* aName, DWORD* aLength) {
        return ::RegEnumValueW(aAt, aIndex, aName, aLength, nullptr, nullptr, nullptr, nullptr);
    });
}

// The type number and bytes of a value, none when it is missing.
struct TRawValue {
    DWORD Type = REG_NONE;
    std::vector<std::uint8_t> Bytes;
};

std::optional<TRawValue> QueryValue(HKEY aKey, const std::wstring& aName, TRegRootKey aRoot, const std::string& aPath)
{
    TRawValue value;
    DWORD size = 0;
    for (;;) {
        value.Bytes.resize(size);
        DWORD got = size;
        const LSTATUS result =
            ::RegQueryValueExW(aKey, aName.c_str(), nullptr, &value.Type, size ? value.Bytes.data() : nullptr, &got);
        if (result == ERROR_FILE_NOT_FOUND)
            return std::nullopt;
        if (result == ERROR_MORE_DATA || (result == ERROR_SUCCESS && got > size)) {
            size = got; // grown meanwhile, or the first call asked for the size
            continue;
        }
        if (result != ERROR_SUCCESS)
            Fail(result, aRoot, aPath);
        value.Bytes.resize(got);
        return value;
    }
}

std::string TextOf(const std::vector<std::uint8_t>& aBytes)
{
    std::wstring text(aBytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(aBytes[2 * i] | (aBytes[2 * i + 1] << 8));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return ToUtf8(text);
}

host::TRegValue ValueOf(const TRawValue& aRaw)
{
    host::TRegValue value;
    switch (aRaw.Type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        value.Type = aRaw.Type == REG_SZ ? TRegDataType::rdString : TRegDataType::rdExpandString;
        value.Text = TextOf(aRaw.Bytes);
        break;
    case REG_DWORD:
        value.Type = TRegDataType::rdInteger;
        for (std::size_t i = 0; i < 4 && i < aRaw.Bytes.size(); ++i)
            value.Integer |= static_cast<std::uint32_t>(aRaw.Bytes[i]) << (8 * i);
        break;
    case REG_BINARY:
        value.Type = TRegDataType::rdBinary;
        value.Binary = aRaw.Bytes;
        break;
    default:
        value.Type = TRegDataType::rdUnknown;
        value.Binary = aRaw.Bytes;
        break;
    }
    return value;
}

bool KnownType(DWORD aType)
{
    return aType == REG_SZ || aType == REG_EXPAND_SZ || aType == REG_DWORD || aType == REG_BINARY;
}

// A value as the registry stores it: its type number and bytes. A value of unknown kind keeps
// aUnknownType, the number of the value it replaces.
TRawValue RawOf(const host::TRegValue& aValue, DWORD aUnknownType)
{
    TRawValue raw;
    switch (aValue.Type) {
    case TRegDataType::rdString:
    case TRegDataType::rdExpandString: {
        raw.Type = aValue.Type == TRegDataType::rdString ? REG_SZ : REG_EXPAND_SZ;
        std::wstring text = WideName(aValue.Text, "Texts");
        text.push_back(L'\0');
        for (const wchar_t c : text) {
            raw.Bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
            raw.Bytes.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
        }
        break;
    }
    case TRegDataType::rdInteger:
        raw.Type = REG_DWORD;
        for (int i = 0; i < 4; ++i)
            raw.Bytes.push_back(static_cast<std::uint8_t>((aValue.Integer >> (8 * i)) & 0xFF));
        break;
    case TRegDataType::rdBinary:
        raw.Type = REG_BINARY;
        raw.Bytes = aValue.Binary;
        break;
    case TRegDataType::rdUnknown:
        raw.Type = aUnknownType;
        raw.Bytes = aValue.Binary;
        break;
    }
    return raw;
}

void SetValue(HKEY aKey, const std::wstring& aName, const TRawValue& aRaw, TRegRootKey aRoot, const std::string& aPath)
{
    const LSTATUS result =
        ::RegSetValueExW(aKey, aName.c_str(), 0, aRaw.Type, aRaw.Bytes.empty() ? nullptr : aRaw.Bytes.data(),
                         static_cast<DWORD>(aRaw.Bytes.size()));
    if (result != ERROR_SUCCESS)
        Fail(result, aRoot, aPath);
}

bool Exists(HKEY aParent, const std::wstring& aName)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(aParent, aName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// Deletes a key with everything under it (RegDeleteTreeW takes the key itself too).
LSTATUS DeleteTree(HKEY aParent, const std::wstring& aName)
{
    return ::RegDeleteTreeW(aParent, aName.c_str());
}

} // namespace

TSystemRegistry::TSystemRegistry() = default;

TSystemRegistry::TSystemRegistry(const std::string& aStandInKey)
{
    for (std::size_t i = 0; i < FStandIns.size(); ++i) {
        const std::string path = aStandInKey + "\\" + RootNames[i];
        HKEY key = nullptr;
        const LSTATUS result = ::RegCreateKeyExW(SystemCurrentUser, WideName(path, "Key names").c_str(), 0, nullptr,
                                                 REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (result != ERROR_SUCCESS) {
            for (void* opened : FStandIns) // no destructor runs for a constructor that fails
                if (opened)
                    ::RegCloseKey(static_cast<HKEY>(opened));
            Fail(result, TRegRootKey::HKEY_CURRENT_USER, path);
        }
        FStandIns[i] = key; // open for the registry's life
    }
}

TSystemRegistry::~TSystemRegistry()
{
    for (void* key : FStandIns)
        if (key)
            ::RegCloseKey(static_cast<HKEY>(key));
}

void* TSystemRegistry::Root(TRegRootKey aRoot) const
{
    void* standIn = FStandIns.at(IndexOf(aRoot));
    return standIn ? standIn : SystemRoot(aRoot);
}

bool TSystemRegistry::KeyExists(TRegRootKey aRoot, std::string_view aKey)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    return static_cast<bool>(OpenKey(static_cast<HKEY>(Root(aRoot)), aRoot, Joined(parts, parts.size()), KEY_READ));
}

bool TSystemRegistry::CreateKey(TRegRootKey aRoot, std::string_view aKey)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    const std::string path = Joined(parts, parts.size());
    if (OpenKey(static_cast<HKEY>(Root(aRoot)), aRoot, path, KEY_READ))
        return true;
    TWriteLock lock;
    CreateKeyAt(static_cast<HKEY>(Root(aRoot)), aRoot, path, KEY_READ);
    return true;
}

bool TSystemRegistry::DeleteKey(TRegRootKey aRoot, std::string_view aKey)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    if (parts.empty())
        return false; // the root itself cannot be deleted
    const std::string path = Joined(parts, parts.size());
    const HKEY root = static_cast<HKEY>(Root(aRoot));
    TWriteLock lock;
    if (!OpenKey(root, aRoot, path, KEY_READ))
        return false;
    const LSTATUS result = DeleteTree(root, WideName(path, "Key names"));
    if (result == ERROR_FILE_NOT_FOUND)
        return false;
    if (result != ERROR_SUCCESS)
        Fail(result, aRoot, path);
    return true;
}

std::vector<std::string> TSystemRegistry::GetKeyNames(TRegRootKey aRoot, std::string_view aKey)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    const std::string path = Joined(parts, parts.size());
    std::vector<std::string> names;
    if (const TKey key = OpenKey(static_cast<HKEY>(Root(aRoot)), aRoot, path, KEY_READ))
        for (const std::wstring& name : SubKeyNames(key.Get()))
            names.push_back(ToUtf8(name));
    return names;
}

std::vector<std::string> TSystemRegistry::GetValueNames(TRegRootKey aRoot, std::string_view aKey)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    const std::string path = Joined(parts, parts.size());
    std::vector<std::string> names;
    if (const TKey key = OpenKey(static_cast<HKEY>(Root(aRoot)), aRoot, path, KEY_READ))
        for (const std::wstring& name : ValueNames(key.Get()))
            names.push_back(ToUtf8(name));
    return names;
}

std::optional<host::TRegValue> TSystemRegistry::ReadValue(TRegRootKey aRoot, std::string_view aKey,
                                                          std::string_view aName)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    const std::string path = Joined(parts, parts.size());
    const TKey key = OpenKey(static_cast<HKEY>(Root(aRoot)), aRoot, path, KEY_QUERY_VALUE);
    if (!key)
        return std::nullopt;
    const std::optional<TRawValue> raw = QueryValue(key.Get(), WideName(aName, "Value names"), aRoot, path);
    if (!raw)
        return std::nullopt;
    return ValueOf(*raw);
}

void TSystemRegistry::WriteValue(TRegRootKey aRoot, std::string_view aKey, std::string_view aName,
                                 const host::TRegValue& aValue)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    const std::string path = Joined(parts, parts.size());
    const std::wstring name = WideName(aName, "Value names");
    RawOf(aValue, REG_NONE); // a text that the registry cannot hold is refused before anything changes
    TWriteLock lock;
    const TKey key = OpenKey(static_cast<HKEY>(Root(aRoot)), aRoot, path, KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (!key)
        throw ERegistryException("The key " + KeyText(aRoot, path) + " does not exist");
    // A value of unknown kind written over one keeps the type number it had.
    DWORD unknownType = REG_NONE;
    if (aValue.Type == TRegDataType::rdUnknown)
        if (const std::optional<TRawValue> old = QueryValue(key.Get(), name, aRoot, path); old && !KnownType(old->Type))
            unknownType = old->Type;
    SetValue(key.Get(), name, RawOf(aValue, unknownType), aRoot, path);
}

bool TSystemRegistry::DeleteValue(TRegRootKey aRoot, std::string_view aKey, std::string_view aName)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    const std::string path = Joined(parts, parts.size());
    const std::wstring name = WideName(aName, "Value names");
    TWriteLock lock;
    const TKey key = OpenKey(static_cast<HKEY>(Root(aRoot)), aRoot, path, KEY_SET_VALUE);
    if (!key)
        return false;
    const LSTATUS result = ::RegDeleteValueW(key.Get(), name.c_str());
    if (result == ERROR_FILE_NOT_FOUND)
        return false;
    if (result != ERROR_SUCCESS)
        Fail(result, aRoot, path);
    return true;
}

void TSystemRegistry::ReplaceValues(TRegRootKey aRoot, std::string_view aKey,
                                    const std::vector<std::pair<std::string, host::TRegValue>>& aValues)
{
    const std::vector<std::string> parts = host::SplitRegistryKey(aKey);
    const std::string path = Joined(parts, parts.size());
    // Everything the registry cannot hold is refused before anything changes.
    std::vector<std::pair<std::wstring, TRawValue>> values;
    for (const auto& [name, value] : aValues)
        values.emplace_back(WideName(name, "Value names"), RawOf(value, REG_NONE));
    const HKEY root = static_cast<HKEY>(Root(aRoot));
    TWriteLock lock;

    if (parts.empty()) {
        // A root cannot be renamed: its values change one by one, the new ones first.
        for (const auto& [name, raw] : values)
            SetValue(root, name, raw, aRoot, path);
        for (const std::wstring& name : ValueNames(root)) {
            const bool kept = std::any_of(values.begin(), values.end(), [&](const auto& aValue) {
                return ::CompareStringOrdinal(aValue.first.c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL;
            });
            if (!kept)
                ::RegDeleteValueW(root, name.c_str());
        }
        return;
    }

    const std::string parentPath = Joined(parts, parts.size() - 1);
    const TKey parent = CreateKeyAt(root, aRoot, parentPath, KEY_ALL_ACCESS);
    const std::wstring name = WideName(parts.back(), "Key names");
    const std::wstring newName = name + ToWide(NewSuffix);
    const std::wstring oldName = name + ToWide(OldSuffix);

    // What an earlier replace left: its old state when it stopped between the renames, else
    // its half-built new state.
    if (!Exists(parent.Get(), name) && Exists(parent.Get(), oldName))
        ::RegRenameKey(parent.Get(), oldName.c_str(), name.c_str());
    DeleteTree(parent.Get(), newName);
    DeleteTree(parent.Get(), oldName);

    try {
        const TKey fresh = CreateKeyAt(parent.Get(), newName, KEY_ALL_ACCESS, aRoot, path + NewSuffix);
        for (const auto& [valueName, raw] : values)
            SetValue(fresh.Get(), valueName, raw, aRoot, path);
        HKEY existing = nullptr;
        if (::RegOpenKeyExW(parent.Get(), name.c_str(), 0, KEY_READ, &existing) == ERROR_SUCCESS) {
            const TKey current(existing);
            for (const std::wstring& sub : SubKeyNames(current.Get())) {
                HKEY copy = nullptr;
                LSTATUS result = ::RegCreateKeyExW(fresh.Get(), sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                   KEY_ALL_ACCESS, nullptr, &copy, nullptr);
                if (result == ERROR_SUCCESS) {
                    const TKey target(copy);
                    result = ::RegCopyTreeW(current.Get(), sub.c_str(), target.Get());
                }
                if (result != ERROR_SUCCESS)
                    Fail(result, aRoot, path + "\\" + ToUtf8(sub));
            }
        }
    } catch (...) {
        DeleteTree(parent.Get(), newName);
        throw;
    }

    const bool hadKey = Exists(parent.Get(), name);
    if (hadKey) {
        const LSTATUS result = ::RegRenameKey(parent.Get(), name.c_str(), oldName.c_str());
        if (result != ERROR_SUCCESS) {
            DeleteTree(parent.Get(), newName);
            Fail(result, aRoot, path);
        }
    }
    const LSTATUS result = ::RegRenameKey(parent.Get(), newName.c_str(), name.c_str());
    if (result != ERROR_SUCCESS) {
        if (hadKey)
            ::RegRenameKey(parent.Get(), oldName.c_str(), name.c_str());
        DeleteTree(parent.Get(), newName);
        Fail(result, aRoot, path);
    }
    if (hadKey)
        DeleteTree(parent.Get(), oldName);
}

} // namespace win32
