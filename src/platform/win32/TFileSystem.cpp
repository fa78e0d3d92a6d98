#include "platform/win32/TFileSystem.h"

#include "platform/win32/WideText.h"

#include "platform/win32/WinApi.h"

#include <atomic>
#include <string>

namespace win32 {

namespace {

DWORD Attributes(const std::string& aPath)
{
    return aPath.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(ToWide(aPath).c_str());
}

host::TFileResult Failure(DWORD aError, const std::string& aWhat)
{
    const DWORD code = aError == ERROR_ALREADY_EXISTS ? static_cast<DWORD>(host::ERROR_FILE_EXISTS) : aError;
    return {static_cast<int>(code), aWhat + ": " + SystemErrorText(aError)};
}

// A name beside aTarget that no other copy of ours takes at the same time.
std::wstring TemporaryBeside(const std::wstring& aTarget)
{
    static std::atomic<unsigned> counter{0};
    return aTarget + L".kavrin-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
           L".tmp";
}

// Whether aPath names a file on disk (not a folder, a device, a pipe or a console).
DWORD CheckCopySource(const std::wstring& aPath)
{
    const HANDLE file =
        ::CreateFileW(aPath.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    BY_HANDLE_FILE_INFORMATION information{};
    const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
    const bool known = ::GetFileInformationByHandle(file, &information) != FALSE;
    ::CloseHandle(file);
    if (!disk || !known)
        return ERROR_INVALID_FUNCTION;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ERROR_ACCESS_DENIED; // what CopyFileW answers for a folder
    return ERROR_SUCCESS;
}

} // namespace

bool TFileSystem::FileExists(const std::string& aPath)
{
    const DWORD attributes = Attributes(aPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool TFileSystem::DirectoryExists(const std::string& aPath)
{
    const DWORD attributes = Attributes(aPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool TFileSystem::CreateDir(const std::string& aPath)
{
    return !aPath.empty() && ::CreateDirectoryW(ToWide(aPath).c_str(), nullptr) != FALSE;
}

host::TFileResult TFileSystem::CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists)
{
    if (aSource.empty() || aTarget.empty())
        return Failure(ERROR_FILE_NOT_FOUND, aSource.empty() ? std::string("No file to copy") : aSource);
    const std::wstring source = ToWide(aSource), target = ToWide(aTarget);
    if (const DWORD error = CheckCopySource(source); error != ERROR_SUCCESS)
        return Failure(error, aSource);
    if (aFailIfExists && ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return Failure(static_cast<DWORD>(host::ERROR_FILE_EXISTS),
                       aTarget); // said at once; the move below decides the race
    const std::wstring temporary = TemporaryBeside(target);
    if (!::CopyFileW(source.c_str(), temporary.c_str(), TRUE)) {
        const DWORD error = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        return Failure(error, error == ERROR_FILE_NOT_FOUND || error == ERROR_SHARING_VIOLATION ? aSource : aTarget);
    }
    if (!::MoveFileExW(temporary.c_str(), target.c_str(), aFailIfExists ? 0 : MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = ::GetLastError();
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL); // a read-only source made it read-only
        ::DeleteFileW(temporary.c_str());
        return Failure(error, aTarget);
    }
    return {};
}

std::optional<host::TEntryAttributes> TFileSystem::FindEntry(const std::string& aFolder, const std::string& aName)
{
    if (aName.empty() || aName == "." || aName == ".." || aName.find_first_of("\\/:*?") != std::string::npos)
        return std::nullopt; // not the name of an entry directly inside a folder
    const bool delimited = !aFolder.empty() && (aFolder.back() == '\\' || aFolder.back() == '/');
    const std::wstring path = ToWide((aFolder.empty() || delimited ? aFolder : aFolder + "\\") + aName);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    ::FindClose(search);
    host::TEntryAttributes attributes;
    attributes.IsDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    attributes.Hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    attributes.ReadOnly = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    attributes.System = (found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    return attributes;
}

} // namespace win32
