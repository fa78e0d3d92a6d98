#include "platform/posix/TRegistryHives.h"

#include "platform/posix/RegFileReader.h"
#include "platform/posix/RegFileWriter.h"
#include "platform/posix/TRegKeyNode.h"
#include "platform/posix/Utf16.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace posix {

namespace {

using host::ERegistryException;
using host::TRegRootKey;

constexpr const char* RootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                     "HKEY_CURRENT_CONFIG"};

std::size_t IndexOf(TRegRootKey aRoot)
{
    return static_cast<std::size_t>(aRoot);
}

std::string Environment(const char* aName)
{
    const char* value = std::getenv(aName);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return ".";
}

std::string DefaultCurrentUserFile()
{
    std::string config = Environment("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative setting.
    if (config.empty() || config.front() != '/')
        config = HomeFolder() + "/.config";
    return config + "/kavrin/registry/HKEY_CURRENT_USER.reg";
}

std::string Choose(std::string aGiven, const char* aVariable, const std::string& aDefault)
{
    if (!aGiven.empty())
        return aGiven;
    std::string fromEnvironment = Environment(aVariable);
    return fromEnvironment.empty() ? aDefault : fromEnvironment;
}

// What a hive file could not hold, or what reading it back would refuse, is refused before
// anything is written.
void CheckText(std::string_view aText, const char* aWhat)
{
    if (FindInvalidUtf8(aText) != std::string_view::npos || aText.find('\0') != std::string_view::npos)
        throw ERegistryException(std::string(aWhat) + " must be valid UTF-8 without NUL characters");
}

void CheckName(std::string_view aName, const char* aWhat, std::size_t aMaxLength)
{
    if (aName.find_first_of("\r\n") != std::string_view::npos)
        throw ERegistryException(std::string(aWhat) + " names cannot hold line breaks");
    CheckText(aName, (std::string(aWhat) + " names").c_str());
    if (Utf16Length(aName) > aMaxLength)
        throw ERegistryException(std::string(aWhat) + " names cannot be longer than " + std::to_string(aMaxLength) +
                                 " characters");
}

void CheckKeyPath(const std::vector<std::string>& aPath)
{
    if (aPath.size() > MaxKeyDepth)
        throw ERegistryException("Keys cannot be more than " + std::to_string(MaxKeyDepth) + " levels deep");
    for (const std::string& part : aPath)
        CheckName(part, "Key", MaxKeyNameLength);
}

void CheckValue(std::string_view aName, const host::TRegValue& aValue)
{
    CheckName(aName, "Value", MaxValueNameLength);
    if (aValue.Type == host::TRegDataType::rdString || aValue.Type == host::TRegDataType::rdExpandString)
        CheckText(aValue.Text, "Texts");
}

std::string KeyText(const TRegKeyNode& aRoot, const std::vector<std::string>& aPath)
{
    std::string text = aRoot.Name();
    for (const std::string& part : aPath)
        text += "\\" + part;
    return text;
}

// The lock beside a hive file that its writers take turns under.
std::string LockFileOf(const std::string& aHiveFile)
{
    return NameBeside(aHiveFile, "", ".lock");
}

bool IsEmptyKey(const TRegKeyNode& aKey)
{
    return aKey.Values().empty() && aKey.Keys().empty();
}

bool HoldsValues(const TRegKeyNode& aKey)
{
    if (!aKey.Values().empty())
        return true;
    for (const auto& sub : aKey.Keys())
        if (HoldsValues(*sub))
            return true;
    return false;
}

} // namespace

TRegistryHives::TRegistryHives(std::string aCurrentUserFile, std::string aLocalMachineFile)
{
    const std::string currentUser = Choose(std::move(aCurrentUserFile), "KAVRIN_HKCU_FILE", DefaultCurrentUserFile());
    const std::string localMachine = Choose(std::move(aLocalMachineFile), "KAVRIN_HKLM_FILE",
                                            "/etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg");
    const std::filesystem::path folder = std::filesystem::path(currentUser).parent_path();
    for (std::size_t i = 0; i < FHives.size(); ++i) {
        FHives[i].RootName = RootNames[i];
        FHives[i].Path = (folder / (std::string(RootNames[i]) + ".reg")).string();
    }
    FHives[IndexOf(TRegRootKey::HKEY_CURRENT_USER)].Path = currentUser;
    FHives[IndexOf(TRegRootKey::HKEY_LOCAL_MACHINE)].Path = localMachine;
}

TRegistryHives::~TRegistryHives() = default;

const std::string& TRegistryHives::HiveFile(TRegRootKey aRoot) const
{
    return FHives.at(IndexOf(aRoot)).Path;
}

TRegistryHives::THive& TRegistryHives::HiveOf(TRegRootKey aRoot)
{
    return FHives.at(IndexOf(aRoot));
}

void TRegistryHives::Load(THive& aHive)
{
    aHive.Loaded = false;
    aHive.Tree.reset();
    aHive.Error.clear();
    try {
        TFileStamp stamp;
        const std::optional<std::string> content = ReadWholeFile(aHive.Path, &stamp, &aHive.Pin);
        if (!content)
            aHive.Pin = TFileHandle();
        aHive.Stamp = content ? std::optional<TFileStamp>(stamp) : std::nullopt;
        aHive.Loaded = true;
        aHive.Tree = content ? ReadRegFile(*content, aHive.Path, aHive.RootName)
                             : std::make_unique<TRegKeyNode>(aHive.RootName);
    } catch (const ERegistryException& e) {
        aHive.Error = e.what(); // kept with the stamp: the broken file is not parsed again
    } catch (const std::system_error& e) {
        aHive.Loaded = false; // an I/O failure may pass: try again next time
        throw ERegistryException(e.what());
    }
}

TRegKeyNode& TRegistryHives::Current(TRegRootKey aRoot)
{
    THive& hive = HiveOf(aRoot);
    bool fresh = hive.Loaded;
    if (fresh) {
        try {
            fresh = StatFile(hive.Path) == hive.Stamp;
        } catch (const std::system_error& e) {
            throw ERegistryException(e.what());
        }
    }
    if (!fresh)
        Load(hive);
    if (!hive.Tree)
        throw ERegistryException(hive.Error);
    return *hive.Tree;
}

bool TRegistryHives::Modify(TRegRootKey aRoot, const std::function<bool(TRegKeyNode&)>& aChange)
{
    THive& hive = HiveOf(aRoot);
    try {
        const std::filesystem::path folder = std::filesystem::path(hive.Path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        // A hive that is a link is saved where the link leads, and locked there, so that writers
        // through the link and writers of the file itself take turns.
        const std::string file = FollowLinks(hive.Path);
        TFileLock lock(LockFileOf(file));
        Load(hive);
        if (!hive.Tree)
            throw ERegistryException(hive.Error);
        if (!aChange(*hive.Tree))
            return false;
        RemoveStaleTempsBeside(file);
        ReplaceFileAtomically(file, WriteRegFile(*hive.Tree));
        hive.Loaded = false; // the saved file is read back on the next use
        return true;
    } catch (const std::system_error& e) {
        hive.Loaded = false;
        throw ERegistryException(e.what());
    }
}

bool TRegistryHives::KeyExists(TRegRootKey aRoot, std::string_view aKey)
{
    return Current(aRoot).FindPath(host::SplitRegistryKey(aKey)) != nullptr;
}

bool TRegistryHives::CreateKey(TRegRootKey aRoot, std::string_view aKey)
{
    const std::vector<std::string> path = host::SplitRegistryKey(aKey);
    CheckKeyPath(path);
    if (Current(aRoot).FindPath(path))
        return true;
    Modify(aRoot, [&](TRegKeyNode& aTree) {
        TRegKeyNode* key = &aTree;
        bool added = false;
        for (const std::string& part : path) {
            TRegKeyNode* next = key->FindKey(part);
            if (!next) {
                next = &key->FindOrAddKey(part);
                added = true;
            }
            key = next;
        }
        return added;
    });
    return true;
}

bool TRegistryHives::DeleteKey(TRegRootKey aRoot, std::string_view aKey)
{
    std::vector<std::string> path = host::SplitRegistryKey(aKey);
    if (path.empty() || !Current(aRoot).FindPath(path))
        return false; // the root itself cannot be deleted
    const std::string name = path.back();
    path.pop_back();
    return Modify(aRoot, [&](TRegKeyNode& aTree) {
        TRegKeyNode* parent = aTree.FindPath(path);
        return parent && parent->RemoveKey(name);
    });
}

std::vector<std::string> TRegistryHives::GetKeyNames(TRegRootKey aRoot, std::string_view aKey)
{
    std::vector<std::string> names;
    if (const TRegKeyNode* key = Current(aRoot).FindPath(host::SplitRegistryKey(aKey)))
        for (const auto& sub : key->Keys())
            names.push_back(sub->Name());
    return names;
}

std::vector<std::string> TRegistryHives::GetValueNames(TRegRootKey aRoot, std::string_view aKey)
{
    std::vector<std::string> names;
    if (const TRegKeyNode* key = Current(aRoot).FindPath(host::SplitRegistryKey(aKey)))
        for (const TRegValueEntry& entry : key->Values())
            names.push_back(entry.Name);
    return names;
}

std::optional<host::TRegValue> TRegistryHives::ReadValue(TRegRootKey aRoot, std::string_view aKey,
                                                         std::string_view aName)
{
    if (const TRegKeyNode* key = Current(aRoot).FindPath(host::SplitRegistryKey(aKey)))
        if (const TRegValueEntry* entry = key->FindValue(aName))
            return entry->Value;
    return std::nullopt;
}

void TRegistryHives::WriteValue(TRegRootKey aRoot, std::string_view aKey, std::string_view aName,
                                const host::TRegValue& aValue)
{
    CheckValue(aName, aValue);
    const std::vector<std::string> path = host::SplitRegistryKey(aKey);
    Modify(aRoot, [&](TRegKeyNode& aTree) {
        TRegKeyNode* key = aTree.FindPath(path);
        if (!key)
            throw ERegistryException("The key " + KeyText(aTree, path) + " does not exist");
        // A value of unknown kind written over one keeps the type number it had.
        const TRegValueEntry* old = key->FindValue(aName);
        const bool keepType = old && old->Value.Type == host::TRegDataType::rdUnknown &&
                              aValue.Type == host::TRegDataType::rdUnknown;
        key->SetValue(aName, aValue, keepType ? old->RawType : 0);
        return true;
    });
}

bool TRegistryHives::DeleteValue(TRegRootKey aRoot, std::string_view aKey, std::string_view aName)
{
    const std::vector<std::string> path = host::SplitRegistryKey(aKey);
    const TRegKeyNode* key = Current(aRoot).FindPath(path);
    if (!key || !key->FindValue(aName))
        return false;
    return Modify(aRoot, [&](TRegKeyNode& aTree) {
        TRegKeyNode* fresh = aTree.FindPath(path);
        return fresh && fresh->RemoveValue(aName);
    });
}

void TRegistryHives::ReplaceValues(TRegRootKey aRoot, std::string_view aKey,
                                   const std::vector<std::pair<std::string, host::TRegValue>>& aValues)
{
    const std::vector<std::string> path = host::SplitRegistryKey(aKey);
    CheckKeyPath(path);
    for (const auto& [name, value] : aValues)
        CheckValue(name, value);
    // One change of the tree, saved once: the file holds the old values or the new ones.
    Modify(aRoot, [&](TRegKeyNode& aTree) {
        TRegKeyNode* key = &aTree;
        for (const std::string& part : path)
            key = &key->FindOrAddKey(part);
        key->ClearValues();
        for (const auto& [name, value] : aValues)
            key->SetValue(name, value, 0);
        return true;
    });
}

bool TRegistryHives::DeleteEmptyKeys(TRegRootKey aRoot, std::string_view aKey)
{
    const std::vector<std::string> path = host::SplitRegistryKey(aKey);
    const TRegKeyNode* key = Current(aRoot).FindPath(path);
    if (path.empty() || !key || !IsEmptyKey(*key))
        return false;
    return Modify(aRoot, [&](TRegKeyNode& aTree) {
        bool deleted = false;
        for (std::vector<std::string> above = path; !above.empty(); above.pop_back()) {
            const TRegKeyNode* fresh = aTree.FindPath(above);
            if (!fresh || !IsEmptyKey(*fresh))
                break;
            const std::string name = above.back();
            std::vector<std::string> parent(above.begin(), above.end() - 1);
            deleted = aTree.FindPath(parent)->RemoveKey(name) || deleted;
        }
        return deleted;
    });
}

bool TRegistryHives::RemoveIfEmpty(TRegRootKey aRoot)
{
    THive& hive = HiveOf(aRoot);
    try {
        std::error_code missing;
        if (!std::filesystem::exists(std::filesystem::symlink_status(hive.Path, missing)))
            return false;
        const std::string file = FollowLinks(hive.Path);
        TFileLock lock(LockFileOf(file));
        Load(hive);
        if (!hive.Tree)
            throw ERegistryException(hive.Error);
        if (HoldsValues(*hive.Tree))
            return false;
        std::filesystem::remove(file);
        if (file != hive.Path)
            std::filesystem::remove(hive.Path);
        lock.RemoveFile();
        hive.Loaded = false;
        return true;
    } catch (const std::system_error& e) {
        hive.Loaded = false;
        throw ERegistryException(e.what());
    }
}

} // namespace posix
