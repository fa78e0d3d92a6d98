#include "platform/posix/FileUtil.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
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

// What a file is, for a message that refuses it.
const char* KindOf(mode_t aMode)
{
    if (S_ISDIR(aMode))
        return "a folder";
    if (S_ISFIFO(aMode))
        return "a FIFO";
    if (S_ISCHR(aMode))
        return "a character device";
    if (S_ISBLK(aMode))
        return "a block device";
    if (S_ISSOCK(aMode))
        return "a socket";
    return "a special file";
}

// Room for the process number and the count of a temporary name (see CreateTempBeside).
constexpr std::size_t TempNumbersRoom = 9 + 1 + 10;

std::string TempPrefixOf(const std::string& aPath)
{
    return NameBeside(aPath, ".", ".tmp", TempNumbersRoom);
}

bool IsContinuationByte(char aChar)
{
    return (static_cast<unsigned char>(aChar) & 0xC0) == 0x80;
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

TFileHandle OpenRegularFile(const std::string& aPath, struct stat& aInfo)
{
    TFileHandle file(::open(aPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen())
        Fail("Cannot read", aPath);
    if (::fstat(file.Fd(), &aInfo) != 0)
        Fail("Cannot read", aPath);
    if (!S_ISREG(aInfo.st_mode))
        throw EFileError(S_ISDIR(aInfo.st_mode) ? EISDIR : EINVAL,
                         "Cannot read " + aPath + ": it is " + KindOf(aInfo.st_mode) + ", not a regular file");
    const int flags = ::fcntl(file.Fd(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Fd(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        Fail("Cannot read", aPath);
    return file;
}

std::optional<std::string> ReadWholeFile(const std::string& aPath, TFileStamp* aStamp, TFileHandle* aPin)
{
    struct stat info {};
    TFileHandle file;
    try {
        file = OpenRegularFile(aPath, info);
    } catch (const std::system_error& error) {
        if (error.code().value() == ENOENT || error.code().value() == ENOTDIR)
            return std::nullopt;
        throw;
    }
    const auto tooLarge = [&](off_t aSize) {
        return EFileError(EFBIG, "Cannot read " + aPath + ": it is larger than " +
                                     std::to_string(MaxWholeFileSize >> 20) + " MB (" + std::to_string(aSize) +
                                     " bytes), the most a registry file may hold");
    };
    if (info.st_size > MaxWholeFileSize)
        throw tooLarge(info.st_size);
    if (aStamp)
        *aStamp = ToStamp(info);
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(file.Fd(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot read", aPath);
        }
        if (got == 0)
            break;
        // The file grew after its size was taken.
        if (content.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(MaxWholeFileSize))
            throw tooLarge(static_cast<off_t>(content.size()) + got);
        content.append(buffer, static_cast<std::size_t>(got));
    }
    if (aPin)
        *aPin = std::move(file);
    return content;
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

void CopyData(int aSource, off_t aSize, const std::string& aSourcePath, int aTarget, const std::string& aTargetPath)
{
    char buffer[65536];
    off_t copied = 0;
    while (true) {
        const ssize_t got = ::read(aSource, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot read", aSourcePath);
        }
        if (got == 0)
            break;
        WriteAll(aTarget, std::string_view(buffer, static_cast<std::size_t>(got)), aTargetPath);
        copied += got;
    }
    if (copied < aSize)
        throw EFileError(EIO, "Cannot copy " + aSourcePath + ": it shrank while it was copied (" +
                                  std::to_string(copied) + " of its " + std::to_string(aSize) + " bytes were read)");
}

std::string FollowLinks(const std::string& aPath)
{
    std::filesystem::path path(aPath);
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path.string();
        if (links == 40) // as many as the system follows
            Fail("Cannot follow the links of", aPath, ELOOP);
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            Fail("Cannot follow the link", path.string(), length < 0 ? errno : ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next(target);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

std::string NameBeside(const std::string& aPath, std::string_view aBefore, std::string_view aAfter, std::size_t aRoom)
{
    const std::filesystem::path path(aPath);
    const std::string name = path.filename().string();
    const long longest = ::pathconf(FolderOf(aPath).c_str(), _PC_NAME_MAX);
    const std::size_t limit = longest > 0 ? static_cast<std::size_t>(longest) : 255;
    const std::size_t fixed = aBefore.size() + aAfter.size() + aRoom;
    std::string fitted = name;
    if (fixed + name.size() > limit) {
        // FNV-1a of the whole name: the same in every process, unlike the name index's hash.
        std::uint64_t hash = 14695981039346656037ULL;
        for (char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        char digits[18];
        std::snprintf(digits, sizeof digits, "~%016llx", static_cast<unsigned long long>(hash));
        std::size_t keep = limit > fixed + 17 ? limit - fixed - 17 : 0;
        while (keep > 0 && IsContinuationByte(name[keep]))
            --keep;
        fitted = name.substr(0, keep) + digits;
    }
    return (path.parent_path() / (std::string(aBefore) + fitted + std::string(aAfter))).string();
}

TTempFile CreateTempBeside(const std::string& aPath, mode_t aMode)
{
    const std::string stem = TempPrefixOf(aPath);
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
    const std::string prefix = std::filesystem::path(TempPrefixOf(aPath)).filename().string();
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
    // Renaming over a link would put a file in its place and leave what it leads to as it was.
    const std::string file = FollowLinks(aPath);
    TTempFile temp = CreateTempBeside(file, 0666);
    try {
        struct stat old {};
        if (::stat(file.c_str(), &old) == 0 && ::fchmod(temp.Handle.Fd(), old.st_mode & 07777) != 0)
            Fail("Cannot write", temp.Path);
        WriteAll(temp.Handle.Fd(), aData, temp.Path);
        if (::fsync(temp.Handle.Fd()) != 0)
            Fail("Cannot write", temp.Path);
        temp.Handle.Close(temp.Path);
        if (::rename(temp.Path.c_str(), file.c_str()) != 0)
            Fail("Cannot replace", aPath);
    } catch (...) {
        ::unlink(temp.Path.c_str());
        throw;
    }
    SyncFolder(FolderOf(file));
}

TFileLock::TFileLock(const std::string& aLockPath) : FPath(aLockPath)
{
    while (true) {
        FHandle = TFileHandle(::open(aLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (!FHandle.IsOpen())
            Fail("Cannot open the lock", aLockPath);
        while (::flock(FHandle.Fd(), LOCK_EX) != 0)
            if (errno != EINTR)
                Fail("Cannot lock", aLockPath);
        // The holder before may have removed the file: a lock on it excludes no one any more.
        struct stat locked {};
        struct stat named {};
        if (::fstat(FHandle.Fd(), &locked) != 0)
            Fail("Cannot lock", aLockPath);
        if (::stat(aLockPath.c_str(), &named) == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino)
            return;
    }
}

void TFileLock::RemoveFile()
{
    if (::unlink(FPath.c_str()) != 0 && errno != ENOENT)
        Fail("Cannot remove the lock", FPath);
}

} // namespace posix
