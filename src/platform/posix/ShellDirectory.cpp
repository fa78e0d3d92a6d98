#include "platform/posix/ShellDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace posix {

namespace {
struct TDirCloser {
    void operator()(DIR* aDir) const { closedir(aDir); }
};

// The type the entry gives, or a stat (through the link) when it gives none or is a link.
bool EntryIsFolder(DIR* aDir, const dirent& aEntry)
{
#ifdef _DIRENT_HAVE_D_TYPE
    if (aEntry.d_type == DT_DIR)
        return true;
    if (aEntry.d_type != DT_UNKNOWN && aEntry.d_type != DT_LNK)
        return false;
#endif
    struct stat status {};
    if (fstatat(dirfd(aDir), aEntry.d_name, &status, 0) != 0)
        return false;
    return S_ISDIR(status.st_mode);
}

// Whether the entry of aDir named aName is a folder, following a link; a dangling link counts
// as a file. None when there is no such entry.
std::optional<bool> EntryAtIsFolder(int aDir, const char* aName)
{
    struct stat status {};
    if (fstatat(aDir, aName, &status, 0) == 0)
        return S_ISDIR(status.st_mode);
    if (fstatat(aDir, aName, &status, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    return std::nullopt;
}

bool Hidden(std::string_view aName)
{
    return !aName.empty() && aName.front() == '.';
}

void AppendEntry(host::TShellNames& aNames, std::string_view aName, bool aFolder)
{
    host::TShellNames::TEntry item;
    item.Offset = static_cast<std::uint32_t>(aNames.Names.size());
    item.Length = static_cast<std::uint32_t>(aName.size());
    item.IsFolder = aFolder;
    // Whether a folder holds anything would take reading it: the tree learns on expansion.
    item.HasChildren = aFolder ? host::THasChildren::Maybe : host::THasChildren::No;
    aNames.Names.append(aName);
    aNames.Entries.push_back(item);
}
} // namespace

void ReadShellDirectory(const std::string& aPath, TShellDirFilter aFilter, host::TShellNames& aNames)
{
    const std::unique_ptr<DIR, TDirCloser> dir(opendir(aPath.c_str()));
    if (!dir) {
        aNames.Unreadable = std::strerror(errno);
        return;
    }
    // The folder's size is a fair bound of what its entries take (each at least a few bytes
    // besides its name on common file systems): room made once, not grown through copies.
    struct stat status {};
    if (fstat(dirfd(dir.get()), &status) == 0 && status.st_size > 0) {
        const auto bound = static_cast<std::size_t>(std::min<off_t>(status.st_size, off_t{1} << 28));
        aNames.Names.reserve(aNames.Names.size() + bound);
        aNames.Entries.reserve(aNames.Entries.size() + bound / 16);
    }
    while (const dirent* entry = readdir(dir.get())) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (!aFilter.Hidden || name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        const bool folder = EntryIsFolder(dir.get(), *entry);
        if (folder ? !aFilter.Folders : !aFilter.NonFolders)
            continue;
        const std::size_t length = std::strlen(name);
        // Offsets are 32 bits: a folder whose names run past 4 GiB is read as far as they fit.
        if (aNames.Names.size() + length > std::numeric_limits<std::uint32_t>::max())
            break;
        AppendEntry(aNames, std::string_view(name, length), folder);
    }
}

void ProbeShellEntries(const std::string& aPath, TShellDirFilter aFilter, const std::vector<std::string>& aNames,
                       host::TShellNames& aFound)
{
    const int dir = open(aPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    for (const std::string& name : aNames) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
            (Hidden(name) && !aFilter.Hidden))
            continue;
        const std::optional<bool> folder = EntryAtIsFolder(dir, name.c_str());
        if (!folder || (*folder ? !aFilter.Folders : !aFilter.NonFolders))
            continue;
        if (aFound.Names.size() + name.size() > std::numeric_limits<std::uint32_t>::max())
            break;
        AppendEntry(aFound, name, *folder);
    }
    close(dir);
}

bool IsShellFolderPath(const std::string& aPath)
{
    struct stat status {};
    return stat(aPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace posix
