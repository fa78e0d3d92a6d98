#include "platform/posix/FileUtil.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace posix {

namespace {

[[noreturn]] void Fail(const std::string& aWhat, const std::string& aPath, int aError = errno)
{
    throw std::system_error(aError, std::generic_category(), aWhat + " " + aPath);
}

long long Nanoseconds(const timespec& aTime)
{
    return static_cast<long long>(aTime.tv_sec) * 1000000000LL + aTime.tv_nsec;
}

TFileStamp ToStamp(const struct stat& aInfo)
{
    return {aInfo.st_dev, aInfo.st_ino, aInfo.st_size, Nanoseconds(aInfo.st_mtim), Nanoseconds(aInfo.st_ctim)};
}

std::string FolderOf(const std::string& aPath)
{
    const std::string folder = std::filesystem::path(aPath).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

TFileHandle& TFileHandle::operator=(TFileHandle&& aOther) noexcept
{
    if (this != &aOther) {
        if (FFd >= 0)
            ::close(FFd);
        FFd = aOther.Release();
    }
    return *this;
}

TFileHandle::~TFileHandle()
{
    if (FFd >= 0)
        ::close(FFd);
}

int TFileHandle::Release()
{
    const int fd = FFd;
    FFd = -1;
    return fd;
}

void TFileHandle::Close(const std::string& aPath)
{
    if (::close(Release()) != 0 && errno != EINTR)
        Fail("Cannot close", aPath);
}

std::optional<TFileStamp> StatFile(const std::string& aPath)
{
    struct stat info {};
    if (::stat(aPath.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        Fail("Cannot read", aPath);
    }
    return ToStamp(info);
}

TFileStamp StampOf(int aFd, const std::string& aPath)
{
    struct stat info {};
    if (::fstat(aFd, &info) != 0)
        Fail("Cannot read", aPath);
    return ToStamp(info);
}

std::optional<std::string> ReadWholeFile(const std::string& aPath, TFileStamp* aStamp)
{
    TFileHandle file(::open(aPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        Fail("Cannot read", aPath);
    }
    if (aStamp)
        *aStamp = StampOf(file.Fd(), aPath);
    std::string content;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(file.Fd(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot read", aPath);
        }
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

void WriteAll(int aFd, std::string_view aData, const std::string& aPath)
{
    while (!aData.empty()) {
        const ssize_t put = ::write(aFd, aData.data(), aData.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot write", aPath);
        }
        aData.remove_prefix(static_cast<std::size_t>(put));
    }
}

void CopyData(int aSource, int aTarget, const std::string& aTargetPath)
{
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(aSource, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot read the source of", aTargetPath);
        }
        if (got == 0)
            return;
        WriteAll(aTarget, std::string_view(buffer, static_cast<std::size_t>(got)), aTargetPath);
    }
}

TTempFile CreateTempBeside(const std::string& aPath, mode_t aMode)
{
    const std::filesystem::path path(aPath);
    const std::string stem = (path.parent_path() / ("." + path.filename().string() + ".tmp")).string();
    const auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            stem + std::to_string(::getpid()) + "-" + std::to_string((seed + attempt * 7919ULL) % 1000000007ULL);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, aMode);
        if (fd >= 0)
            return {TFileHandle(fd), candidate};
        if (errno != EEXIST)
            Fail("Cannot create a file beside", aPath);
    }
    Fail("Cannot create a file beside", aPath, EEXIST);
}

void RemoveStaleTempsBeside(const std::string& aPath)
{
    const std::filesystem::path path(aPath);
    const std::string prefix = "." + path.filename().string() + ".tmp";
    std::error_code error;
    std::filesystem::directory_iterator entries(FolderOf(aPath), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // The digits of the process up to '-', then the digits that tell its files apart.
        const std::size_t dash = name.find('-', prefix.size());
        const std::string pid = name.substr(prefix.size(), dash == std::string::npos ? 0 : dash - prefix.size());
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos ||
            name.find_first_not_of("0123456789", dash + 1) != std::string::npos)
            continue;
        const auto process = static_cast<pid_t>(std::stol(pid));
        if (process > 0 && ::kill(process, 0) != 0 && errno == ESRCH)
            ::unlink(entries->path().c_str());
    }
}

void SyncFolder(const std::string& aFolder)
{
    TFileHandle folder(::open(aFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Fd());
}

void ReplaceFileAtomically(const std::string& aPath, std::string_view aData)
{
    TTempFile temp = CreateTempBeside(aPath, 0666);
    try {
        struct stat old {};
        if (::stat(aPath.c_str(), &old) == 0 && ::fchmod(temp.Handle.Fd(), old.st_mode & 07777) != 0)
            Fail("Cannot write", temp.Path);
        WriteAll(temp.Handle.Fd(), aData, temp.Path);
        if (::fsync(temp.Handle.Fd()) != 0)
            Fail("Cannot write", temp.Path);
        temp.Handle.Close(temp.Path);
        if (::rename(temp.Path.c_str(), aPath.c_str()) != 0)
            Fail("Cannot replace", aPath);
    } catch (...) {
        ::unlink(temp.Path.c_str());
        throw;
    }
    SyncFolder(FolderOf(aPath));
}

TFileLock::TFileLock(const std::string& aLockPath)
    : FHandle(::open(aLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    if (!FHandle.IsOpen())
        Fail("Cannot open the lock", aLockPath);
    while (::flock(FHandle.Fd(), LOCK_EX) != 0)
        if (errno != EINTR)
            Fail("Cannot lock", aLockPath);
}

} // namespace posix
