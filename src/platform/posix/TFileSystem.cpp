#include "platform/posix/TFileSystem.h"

#include "platform/posix/FileUtil.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace posix {

namespace {

std::optional<struct stat> Stat(const std::string& aPath)
{
    struct stat info {};
    if (aPath.empty() || ::stat(aPath.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

// Gives the copy the source's modification time, as a copy on the user's desktop does.
void CopyTimes(int aTarget, const struct stat& aSource)
{
    const timespec times[2] = {aSource.st_atim, aSource.st_mtim};
    ::futimens(aTarget, times);
}

bool CopyExclusive(int aSource, const struct stat& aInfo, const std::string& aTarget)
{
    TFileHandle target(::open(aTarget.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, aInfo.st_mode & 0777));
    if (!target.IsOpen())
        return false; // it exists (or cannot be made): nothing of ours to clean up
    try {
        CopyData(aSource, target.Fd(), aTarget);
        CopyTimes(target.Fd(), aInfo);
        target.Close(aTarget);
        return true;
    } catch (const std::system_error&) {
        target = TFileHandle();
        ::unlink(aTarget.c_str()); // ours: created exclusively above
        return false;
    }
}

bool CopyReplacing(int aSource, const struct stat& aInfo, const std::string& aTarget)
{
    try {
        TTempFile temp = CreateTempBeside(aTarget, aInfo.st_mode & 0777);
        try {
            CopyData(aSource, temp.Handle.Fd(), temp.Path);
            CopyTimes(temp.Handle.Fd(), aInfo);
            temp.Handle.Close(temp.Path);
            if (::rename(temp.Path.c_str(), aTarget.c_str()) != 0)
                throw std::system_error(errno, std::generic_category(), "Cannot replace " + aTarget);
            return true;
        } catch (const std::system_error&) {
            ::unlink(temp.Path.c_str());
            return false;
        }
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

bool TFileSystem::FileExists(const std::string& aPath)
{
    const auto info = Stat(aPath);
    return info && !S_ISDIR(info->st_mode);
}

bool TFileSystem::DirectoryExists(const std::string& aPath)
{
    const auto info = Stat(aPath);
    return info && S_ISDIR(info->st_mode);
}

bool TFileSystem::CreateDir(const std::string& aPath)
{
    return !aPath.empty() && ::mkdir(aPath.c_str(), 0777) == 0;
}

bool TFileSystem::CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists)
{
    if (aSource.empty() || aTarget.empty())
        return false;
    TFileHandle source(::open(aSource.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.IsOpen())
        return false;
    struct stat info {};
    if (::fstat(source.Fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return aFailIfExists ? CopyExclusive(source.Fd(), info, aTarget) : CopyReplacing(source.Fd(), info, aTarget);
}

std::optional<host::TEntryAttributes> TFileSystem::FindEntry(const std::string& aFolder, const std::string& aName)
{
    if (aName.empty() || aName == "." || aName == ".." || aName.find('/') != std::string::npos)
        return std::nullopt; // not the name of an entry directly inside a folder
    const std::string path = (aFolder.empty() || aFolder.back() == '/' ? aFolder : aFolder + "/") + aName;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    host::TEntryAttributes attributes;
    attributes.IsDirectory = S_ISDIR(info.st_mode);
    attributes.Hidden = aName.front() == '.';
    attributes.ReadOnly = (info.st_mode & S_IWUSR) == 0;
    attributes.System = !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode);
    return attributes;
}

} // namespace posix
