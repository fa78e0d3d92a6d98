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

// The longest name of an entry, in UTF-16 units.
constexpr std::size_t MaxNameLength = 255;

// A name beside aTarget that no other copy of ours takes at the same time. It fits however long
// the target's name is: a name that would be too long keeps only as much of the target's as fits.
std::wstring TemporaryBeside(const std::wstring& aTarget)
{
    static std::atomic<unsigned> counter{0};
    const std::wstring suffix =
        L".kavrin-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".tmp";
    const std::size_t slash = aTarget.find_last_of(L"\\/:");
    const std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    std::size_t keep = aTarget.size() - start;
    if (keep + suffix.size() > MaxNameLength) {
        keep = MaxNameLength - suffix.size();
        if (keep > 0 && aTarget[start + keep - 1] >= 0xD800 && aTarget[start + keep - 1] <= 0xDBFF)
            --keep; // not half a surrogate pair
    }
    return aTarget.substr(0, start + keep) + suffix;
}

ULONGLONG SizeOf(const std::wstring& aPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(aPath.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Whether aPath names a file on disk (not a folder, a device, a pipe or a console); aSize
// receives its size.
DWORD CheckCopySource(const std::wstring& aPath, ULONGLONG& aSize)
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
    aSize = (static_cast<ULONGLONG>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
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

host::TFileResult TFileSystem::CreateDir(const std::string& aPath)
{
    if (aPath.empty())
        return {ERROR_PATH_NOT_FOUND, SystemErrorText(ERROR_PATH_NOT_FOUND)};
    if (::CreateDirectoryW(ToWide(aPath).c_str(), nullptr) != FALSE)
        return {};
    const DWORD error = ::GetLastError();
    const DWORD code = error == ERROR_ALREADY_EXISTS ? static_cast<DWORD>(host::ERROR_FILE_EXISTS) : error;
    return {static_cast<int>(code), SystemErrorText(error)};
}

host::TFileResult TFileSystem::CopyFile(const std::string& aSource, const std::string& aTarget, bool aFailIfExists)
{
    if (aSource.empty() || aTarget.empty())
        return Failure(ERROR_FILE_NOT_FOUND, aSource.empty() ? std::string("No file to copy") : aSource);
    const std::wstring source = ToWide(aSource), target = ToWide(aTarget);
    ULONGLONG size = 0;
    if (const DWORD error = CheckCopySource(source, size); error != ERROR_SUCCESS)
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
    // A source cut short while it was copied gives a copy shorter than the file that was checked.
    if (const ULONGLONG copied = SizeOf(temporary); copied < size) {
        ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(temporary.c_str());
        return {ERROR_HANDLE_EOF, "Cannot copy " + aSource + ": it shrank while it was copied (" +
                                      std::to_string(copied) + " of its " + std::to_string(size) + " bytes were read)"};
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
