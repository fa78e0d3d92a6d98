#include "platform/posix/ShellDirectory.h"

#include "platform/posix/TLargePages.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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
// Closes a descriptor when it goes.
struct TOpenFd {
    explicit TOpenFd(int aFd) : Fd(aFd) {}
    ~TOpenFd() { close(Fd); }
    int Fd;
    TOpenFd(const TOpenFd&) = delete;
    TOpenFd& operator=(const TOpenFd&) = delete;
};

constexpr std::size_t ReadBufferSize = 64 * 1024;

// The folder's entries straight from the kernel, as many as the buffer holds: no copy through
// the C library's own buffer, no call per entry.
long ReadEntries(int aFd, char* aBuffer, std::size_t aSize)
{
    return syscall(SYS_getdents64, aFd, aBuffer, aSize);
}

// The type the entry gives, or a stat (through the link) when it gives none or is a link.
bool EntryIsFolder(int aDir, unsigned char aType, const char* aName)
{
    if (aType == DT_DIR)
        return true;
    if (aType != DT_UNKNOWN && aType != DT_LNK)
        return false;
    struct stat status {};
    if (fstatat(aDir, aName, &status, 0) != 0)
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
    const int fd = open(aPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        aNames.Unreadable = std::strerror(errno);
        return;
    }
    const TOpenFd closer(fd);
    // The folder's size is a fair bound of what its entries take (each at least a few bytes
    // besides its name on common file systems): room made once, not grown through copies.
    struct stat status {};
    if (fstat(fd, &status) == 0 && status.st_size > 0) {
        const auto bound = static_cast<std::size_t>(std::min<off_t>(status.st_size, off_t{1} << 28));
        aNames.Names.reserve(aNames.Names.size() + bound);
        aNames.Entries.reserve(aNames.Entries.size() + bound / 16);
        // A folder of a million entries fills tens of megabytes of names at once.
        AdviseLargeAllocation(aNames.Names.data(), aNames.Names.capacity());
        AdviseLargeAllocation(aNames.Entries.data(), aNames.Entries.capacity() * sizeof(host::TShellNames::TEntry));
    }
    // The entries as the kernel hands them out, many at a time, into a buffer each thread keeps.
    thread_local std::unique_ptr<char[]> buffer(new char[ReadBufferSize]);
    long read = 0;
    while ((read = ReadEntries(fd, buffer.get(), ReadBufferSize)) > 0)
        for (long offset = 0; offset < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + offset);
            offset += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (!aFilter.Hidden || name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            const bool folder = EntryIsFolder(fd, entry->d_type, name);
            if (folder ? !aFilter.Folders : !aFilter.NonFolders)
                continue;
            const std::size_t length = std::strlen(name);
            // Offsets are 32 bits: a folder whose names run past 4 GiB is read as far as they fit.
            if (aNames.Names.size() + length > std::numeric_limits<std::uint32_t>::max())
                return;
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
