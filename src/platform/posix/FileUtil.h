#pragma once
// Small file helpers over the POSIX calls, shared by the registry hives and the file system.
// Failures throw std::system_error whose message names the file.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace posix {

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

// The whole content of aPath, or none when it does not exist; aStamp receives the stamp of
// the very file that was read.
std::optional<std::string> ReadWholeFile(const std::string& aPath, TFileStamp* aStamp = nullptr);

void WriteAll(int aFd, std::string_view aData, const std::string& aPath);
// Copies everything from aSource to aTarget, both open.
void CopyData(int aSource, int aTarget, const std::string& aTargetPath);

// A new file beside aPath with a name of its own (created exclusively), open for writing:
// ".NAME.tmpPID-N", PID the process that writes it.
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
// file keeps the old one's permissions.
void ReplaceFileAtomically(const std::string& aPath, std::string_view aData);

// An exclusive lock between processes, held while the object lives: flock on aLockPath, which
// is created when missing and never removed (removing it would let two holders coexist).
class TFileLock {
public:
    explicit TFileLock(const std::string& aLockPath);

private:
    TFileHandle FHandle; // closing it releases the lock
};

} // namespace posix
