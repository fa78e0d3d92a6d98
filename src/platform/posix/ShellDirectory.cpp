#include "platform/posix/ShellDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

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
} // namespace

std::vector<TShellDirEntry> ReadShellDirectory(const std::string& aPath, bool aHidden)
{
    std::vector<TShellDirEntry> entries;
    const std::unique_ptr<DIR, TDirCloser> dir(opendir(aPath.c_str()));
    if (!dir)
        return entries;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (!aHidden && name.front() == '.')
            continue;
        entries.push_back({std::string(name), EntryIsFolder(dir.get(), *entry)});
    }
    return entries;
}

bool IsShellFolderPath(const std::string& aPath)
{
    struct stat status {};
    return stat(aPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace posix
