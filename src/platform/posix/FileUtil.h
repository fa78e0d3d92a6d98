#pragma once
// Small file helpers over the POSIX calls, shared by the registry hives and the file system.
// Failures throw std::system_error whose message names the file.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace posix {

// The most that ReadWholeFile reads: a registry hive, or a file imported into one, is far smaller.
inline constexpr off_t MaxWholeFileSize = off_t(64) << 20;

// A failure whose message says all of it (the file and the reason), without the text of the
// error code after it.
class EFileError : public std::system_error {
public:
    EFileError(int aError, const std::string& aMessage)
        : std::system_error(aError, std::generic_category()), FMessage(aMessage)
    {
    }
    const char* what() const noexcept override { return FMessage.what(); }

private:
    std::runtime_error FMessage; // copied without throwing
};

// What tells a file apart from the same path after a change: a save replaces the file (new
// inode), an edit in place changes its size or times.
struct TFileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    long long ModifiedNs = 0;
    long long ChangedNs = 0;
    bool operator==(const TFileStamp&) const = default;
};

// A file descriptor closed when the handle goes.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(int aFd) : FFd(aFd) {}
    TFileHandle(TFileHandle&& aOther) noexcept : FFd(aOther.Release()) {}
    TFileHandle& operator=(TFileHandle&& aOther) noexcept;
    ~TFileHandle();

    int Fd() const { return FFd; }
    bool IsOpen() const { return FFd >= 0; }
    int Release();
    // Closes now and reports a failure (a write that did not reach the disk shows up here).
    void Close(const std::string& aPath);

private:
    int FFd = -1;
};

// The stamp of aPath (following links), or none when it does not exist.
std::optional<TFileStamp> StatFile(const std::string& aPath);
TFileStamp StampOf(int aFd, const std::string& aPath);

// aPath open for reading, when it is a regular file; aInfo receives its status. It is opened
// without blocking, since a FIFO would hold the open call until a writer came, and then set to
// blocking again. Throws EFileError naming the file and what it is for anything else (EISDIR for
// a folder, EINVAL for the rest), std::system_error when it cannot be opened.
TFileHandle OpenRegularFile(const std::string& aPath, struct stat& aInfo);

// The whole content of aPath, or none when it does not exist; aStamp receives the stamp of the
// very file that was read, and aPin, when given, keeps that file open. Only a regular file of at
// most MaxWholeFileSize is read: anything else is refused with EFileError before a byte is read.
std::optional<std::string> ReadWholeFile(const std::string& aPath, TFileStamp* aStamp = nullptr,
                                         TFileHandle* aPin = nullptr);

void WriteAll(int aFd, std::string_view aData, const std::string& aPath);
// Copies aSource, open and aSize bytes long when the copy began, to aTarget, open, to the
// source's end. A source that ends before aSize (cut short while it is copied) fails the copy
// with EFileError naming aSourcePath.
void CopyData(int aSource, off_t aSize, const std::string& aSourcePath, int aTarget, const std::string& aTargetPath);

// The file that aPath names once its symbolic links are followed (relative ones from the folder
// of the link); aPath itself when it is no link. A link that leads nowhere gives the path where it
// points, so that writing there makes the file.
std::string FollowLinks(const std::string& aPath);

// The path of a file beside aPath named aBefore + aPath's name + aAfter, leaving room for aRoom
// more bytes, within the longest name aPath's folder takes: a name that would be longer keeps as
// much of aPath's name as fits (whole characters) and a hash of the whole name in place of the rest,
// so that it is the same every time and differs from other long names beside it.
std::string NameBeside(const std::string& aPath, std::string_view aBefore, std::string_view aAfter,
                       std::size_t aRoom = 0);

// A new file beside aPath with a name of its own (created exclusively), open for writing:
// ".NAME.tmpPID-N", PID the process that writes it, NAME cut as NameBeside cuts it.
struct TTempFile {
    TFileHandle Handle;
    std::string Path;
};
TTempFile CreateTempBeside(const std::string& aPath, mode_t aMode);

// Removes the temporary files beside aPath (see CreateTempBeside) whose process has gone: a save
// that was killed leaves its file behind. Call it while holding the lock that serialises the
// saves of aPath. Best effort: a file that cannot be removed stays.
void RemoveStaleTempsBeside(const std::string& aPath);

// Makes the rename of a file into aFolder durable; file systems that cannot are left alone.
void SyncFolder(const std::string& aFolder);

// Replaces aPath with aData so that a reader sees either the old or the new content, never a
// part: a temporary file beside it is written, flushed to disk and renamed over aPath. The new
// file keeps the old one's permissions. When aPath is a symbolic link, the file it leads to is
// replaced (the temporary file is written beside that one), so the link stays a link.
void ReplaceFileAtomically(const std::string& aPath, std::string_view aData);

// An exclusive lock between processes, held while the object lives: flock on aLockPath, which
// is created when missing. Its holder may remove the file (RemoveFile) when what it guards is
// gone: a process that was waiting on the removed file finds, once it has the lock, that the
// path no longer leads to the file it locked, and locks the file there now instead, so that two
// holders never coexist.
class TFileLock {
public:
    explicit TFileLock(const std::string& aLockPath);

    // Removes the lock's file while the lock is held; the lock stays held until the object goes.
    void RemoveFile();

private:
    std::string FPath;
    TFileHandle FHandle; // closing it releases the lock
};

} // namespace posix
