#pragma once
// The registry kept in hive files, one per root key, in the registry editor's text format.
// The current user's hive is $XDG_CONFIG_HOME/kavrin/registry/HKEY_CURRENT_USER.reg (XDG
// default ~/.config), the local machine's /etc/xdg/kavrin/registry/HKEY_LOCAL_MACHINE.reg; the
// environment variables KAVRIN_HKCU_FILE and KAVRIN_HKLM_FILE, or the constructor, name other
// files. The other roots lie beside the current user's hive, named after the root.
//
// A missing file is an empty root; the first write creates it and its folder. Every write is
// a read-modify-write under an exclusive lock on "<hive>.lock" and ends in an atomic replace,
// so writers in several processes never lose each other's changes and a reader never sees half
// a save; a save also removes the temporary files that killed saves left beside the hive. A hive
// that is a symbolic link is saved through it: the file it leads to is locked and replaced, and
// the link stays. A hive that cannot be parsed is reported (file and line) on every use and is
// never overwritten; one that is no regular file, or larger than 64 MB (MaxWholeFileSize), is
// refused before it is read. A hive is read again only when its file changed: another inode (the
// file read is kept open, so its inode is not reused), another size or other times. A hive just
// saved is parsed once by each reader, however many reads follow.
//
// Writes keep to what the file can hold and the reader takes back (see RegFileReader.h): names
// and texts are valid UTF-8 without NUL characters, names hold no line breaks, keys are at most
// 512 levels deep with names of at most 255 characters, value names at most 16,383. Anything
// else is refused with an ERegistryException before the file is touched.
#include "host/IRegistry.h"
#include "platform/posix/FileUtil.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace posix {

class TRegKeyNode;

class TRegistryHives : public host::IRegistry {
public:
    // Empty paths take the environment's choice, else the default place.
    explicit TRegistryHives(std::string aCurrentUserFile = {}, std::string aLocalMachineFile = {});
    ~TRegistryHives() override;

    // The hive file that holds aRoot.
    const std::string& HiveFile(host::TRegRootKey aRoot) const;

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

    // Deletes aKey, when it holds no values and no sub-keys, and then each key above it left so,
    // up to the root: what CreateKey(aKey) made, once the values written there are gone. One
    // change under the hive's lock; false when aKey is missing or not empty.
    bool DeleteEmptyKeys(host::TRegRootKey aRoot, std::string_view aKey);
    // Removes the hive file, and its lock file, when the hive holds no value at all (only empty
    // keys), under the lock, so that no save comes in between; false when it holds values or
    // there is no file. A hive that is a link is removed where the link leads, the link with it.
    bool RemoveIfEmpty(host::TRegRootKey aRoot);

private:
    // What was last read of one hive: its tree, or the reason it could not be parsed.
    struct THive {
        std::string Path;
        std::string RootName;
        bool Loaded = false;
        std::optional<TFileStamp> Stamp; // none: the file was missing
        // The file that was read, kept open so that its inode cannot be given to a later file:
        // a file with the same device, inode, size and times is the same file unchanged.
        TFileHandle Pin;
        std::unique_ptr<TRegKeyNode> Tree;
        std::string Error;
    };
    std::array<THive, 5> FHives;

    THive& HiveOf(host::TRegRootKey aRoot);
    // The current tree of a hive, read again when its file changed; throws for a broken hive.
    TRegKeyNode& Current(host::TRegRootKey aRoot);
    void Load(THive& aHive);
    // Runs aChange on the freshly read tree under the hive's lock and saves when it answers true.
    bool Modify(host::TRegRootKey aRoot, const std::function<bool(TRegKeyNode&)>& aChange);
};

} // namespace posix
