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

host::TFileResult Failure(int aError, const std::string& aWhat)
{
    if (aError == EEXIST)
        return {host::ERROR_FILE_EXISTS, aWhat + ": " + std::generic_category().message(aError)};
    return {aError, aWhat + ": " + std::generic_category().message(aError)};
}

// A failure that says all of itself keeps its message; others name aWhat with the system's words.
host::TFileResult Failure(const std::system_error& aError, const std::string& aWhat)
{
    if (dynamic_cast<const EFileError*>(&aError))
        return {aError.code().value(), aError.what()};
    return Failure(aError.code().value(), aWhat);
}

host::TFileResult CopyExclusive(int aSource, const struct stat& aInfo, const std::string& aSourcePath,
                                const std::string& aTarget)
{
    TFileHandle target(::open(aTarget.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, aInfo.st_mode & 0777));
    if (!target.IsOpen())
        return Failure(errno, aTarget); // it exists (or cannot be made): nothing of ours to clean up
    try {
        CopyData(aSource, aInfo.st_size, aSourcePath, target.Fd(), aTarget);
        CopyTimes(target.Fd(), aInfo);
        target.Close(aTarget);
        return {};
    } catch (const std::system_error& error) {
        target = TFileHandle();
        ::unlink(aTarget.c_str()); // ours: created exclusively above
        return Failure(error, aTarget);
    }
}

host::TFileResult CopyReplacing(int aSource, const struct stat& aInfo, const std::string& aSourcePath,
                                const std::string& aTarget)
{
    try {
        TTempFile temp = CreateTempBeside(aTarget, aInfo.st_mode & 0777);
        try {
            CopyData(aSource, aInfo.st_size, aSourcePath, temp.Handle.Fd(), temp.Path);
            CopyTimes(temp.Handle.Fd(), aInfo);
            temp.Handle.Close(temp.Path);
            if (::rename(temp.Path.c_str(), aTarget.c_str()) != 0)
                throw std::system_error(errno, std::generic_category(), "Cannot replace " + aTarget);
            return {};
        } catch (const std::system_error& error) {
            ::unlink(temp.Path.c_str());
            return Failure(error, aTarget);
        }
    } catch (const std::system_error& error) {
        return Failure(error, aTarget);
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

host::TFileResult TFileSystem::CreateDir(const std::string& aPath)
{
    const int error = aPath.empty() ? ENOENT : ::mkdir(aPath.c_str(), 0777) == 0 ? 0 : errno;
    if (error == 0)
        return {};
    return {error == EEXIST ? host::ERROR_FILE_EXISTS : error, std::generic_category().message(error)};
}

host::TFileResult TFileSystem::CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists)
{
    if (aSource.empty() || aTarget.empty())
        return Failure(ENOENT, aSource.empty() ? std::string("No file to copy") : aSource);
    // Only a regular file is copied: a pipe or a device fails at once.
    struct stat info {};
    TFileHandle source;
    try {
        source = OpenRegularFile(aSource, info);
    } catch (const std::system_error& error) {
        return Failure(error, aSource);
    }
    return aFailIfExists ? CopyExclusive(source.Fd(), info, aSource, aTarget)
                         : CopyReplacing(source.Fd(), info, aSource, aTarget);
}

std::optional<host::TEntryAttributes> TFileSystem::FindEntry(const std::string& aFolder, const std::string& aName)
{
    if (aName.empty() || aName == "." || aName == ".." || aName.find('/') != std::string::npos)
        return std::nullopt; // not the name of an entry directly inside a folder
    const std::string path = (aFolder.empty() || aFolder.back() == '/' ? aFolder : aFolder + "/") + aName;
    // One look at the entry itself; only a link is followed, with a second look, and a dangling
    // link is the link. A probe for a name that is not there (as most are) costs one call.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) == 0)
            info = target;
    }
    host::TEntryAttributes attributes;
    attributes.IsDirectory = S_ISDIR(info.st_mode);
    attributes.Hidden = aName.front() == '.';
    attributes.ReadOnly = (info.st_mode & S_IWUSR) == 0;
    attributes.System = !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode);
    return attributes;
}

} // namespace posix
