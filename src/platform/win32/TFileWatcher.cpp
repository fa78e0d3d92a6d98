#include "platform/win32/TFileWatcher.h"

#include "platform/win32/WideText.h"

#include "platform/win32/WinApi.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace win32 {

namespace {

// Room for the changes of one read of a whole branch; more than fit between two deliveries are
// an overflow, and the folders are read again.
constexpr DWORD BufferSize = 64 * 1024;
constexpr DWORD ChangeFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;

// A drive's path ("C:\...") or a share's ("\\server\share\..."): a place outside the file system
// has a name instead.
bool AbsoluteFolderPath(const std::string& aPath)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto delimiter = [](char c) { return c == '\\' || c == '/'; };
    if (aPath.size() >= 3 && letter(aPath[0]) && aPath[1] == ':' && delimiter(aPath[2]))
        return true;
    return aPath.size() > 2 && delimiter(aPath[0]) && delimiter(aPath[1]);
}

// The path with '\' throughout and no final delimiter, but for a drive's root ("C:\").
std::wstring FolderPath(const std::string& aPath)
{
    std::wstring path = ToWide(aPath);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    return path;
}

bool SameText(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && (a.empty() || ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                                         static_cast<int>(b.size()), TRUE) == CSTR_EQUAL);
}

// Whether aPath is aFolder or lies below it, as names compare on Windows; aRest gets the part
// after aFolder (empty for aFolder itself). aFolder may be a root that ends in '\', or empty
// (the top, above every path).
bool Under(std::wstring_view aPath, std::wstring_view aFolder, std::wstring_view& aRest)
{
    if (aFolder.empty()) {
        aRest = aPath;
        return true;
    }
    if (aPath.size() < aFolder.size() || !SameText(aPath.substr(0, aFolder.size()), aFolder))
        return false;
    if (aFolder.back() == L'\\') {
        aRest = aPath.substr(aFolder.size());
        return true;
    }
    if (aPath.size() == aFolder.size()) {
        aRest = {};
        return true;
    }
    if (aPath[aFolder.size()] != L'\\')
        return false;
    aRest = aPath.substr(aFolder.size() + 1);
    return true;
}

} // namespace

// One watched folder, routed to from the watch of the topmost folder above it.
struct TFileWatcher::TRegistration {
    TAnchor* Anchor;       // none once that watch has ended
    std::wstring Relative; // below the anchor's folder; empty for that folder itself
    host::IFolderEvents* Events;
};

// The watch of a topmost folder with everything below it: its handle and its read under way.
struct TFileWatcher::TAnchor {
    TFileWatcher* Owner = nullptr;
    HANDLE Folder = INVALID_HANDLE_VALUE;
    std::wstring Path;
    OVERLAPPED Overlapped{};
    bool UnderWay = false;
    bool Closing = false;
    std::vector<TRegistration*> Registrations;
    alignas(DWORD) std::uint8_t Buffer[BufferSize];

    bool Start()
    {
        Overlapped = OVERLAPPED{};
        Overlapped.hEvent = this; // not used by the system with a completion routine
        UnderWay = ::ReadDirectoryChangesW(Folder, Buffer, BufferSize, TRUE, ChangeFilter, nullptr, &Overlapped,
                                           &TAnchor::OnCompleted) != FALSE;
        return UnderWay;
    }
    static VOID CALLBACK OnCompleted(DWORD aError, DWORD aBytes, LPOVERLAPPED aOverlapped)
    {
        auto* anchor = static_cast<TAnchor*>(aOverlapped->hEvent);
        anchor->UnderWay = false;
        anchor->Owner->Completed(*anchor, aError, aBytes);
    }
};

class TFileWatcher::TWatch final : public host::IFolderWatch {
public:
    TWatch(TFileWatcher& aOwner, TRegistration& aRegistration) : FOwner(aOwner), FRegistration(aRegistration) {}
    ~TWatch() override { FOwner.Unregister(FRegistration); }
    TWatch(const TWatch&) = delete;
    TWatch& operator=(const TWatch&) = delete;

private:
    TFileWatcher& FOwner;
    TRegistration& FRegistration;
};

TFileWatcher::~TFileWatcher()
{
    // The reads of watches gone are cancelled; their completions come at an alertable wait.
    for (int i = 0; i < 100 && !FAnchors.empty(); ++i)
        ::SleepEx(10, TRUE);
}

std::unique_ptr<host::IFolderWatch> TFileWatcher::Watch(const std::string& aPath, host::IFolderEvents& aEvents)
{
    if (!AbsoluteFolderPath(aPath))
        return nullptr;
    const std::wstring path = FolderPath(aPath);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return nullptr;
    // Watched from the folder above it, so that it holds no handle of its own; a drive's root from
    // itself.
    std::wstring_view rest;
    TAnchor* anchor = nullptr;
    for (TAnchor* held : FAnchors)
        if (!held->Closing && Under(path, held->Path, rest) && (!rest.empty() || path.back() == L'\\')) {
            anchor = held;
            break;
        }
    std::wstring relative(rest);
    if (!anchor) {
        std::wstring top = path;
        if (const std::size_t slash = path.rfind(L'\\'); path.back() != L'\\' && slash != std::wstring::npos && slash > 2) {
            top = path.substr(0, slash);
            relative = path.substr(slash + 1);
        } else if (path.back() != L'\\' && slash == 2) {
            top = path.substr(0, 3);
            relative = path.substr(3);
        } else {
            relative.clear();
        }
        const HANDLE folder = ::CreateFileW(top.c_str(), FILE_LIST_DIRECTORY,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        if (folder == INVALID_HANDLE_VALUE)
            return nullptr;
        anchor = new TAnchor;
        anchor->Owner = this;
        anchor->Folder = folder;
        anchor->Path = top;

        if (!anchor->Start()) {
            ::CloseHandle(folder);
            delete anchor;
            return nullptr;
        }
        // The watches of folders below it move to it: their own handles would keep those
        // folders, and the folders above them, from being removed.
        const std::vector<TAnchor*> held = FAnchors;
        FAnchors.push_back(anchor);
        for (TAnchor* inner : held) {
            if (inner->Closing || !Under(inner->Path, top, rest))
                continue;
            for (TRegistration* registration : inner->Registrations) {
                registration->Anchor = anchor;
                registration->Relative = registration->Relative.empty() ? std::wstring(rest)
                                         : rest.empty()                 ? registration->Relative
                                                         : std::wstring(rest) + L"\\" + registration->Relative;
                anchor->Registrations.push_back(registration);
            }
            inner->Registrations.clear();
            Close(*inner);
        }
    }
    auto* registration = new TRegistration{anchor, std::move(relative), &aEvents};
    anchor->Registrations.push_back(registration);
    return std::make_unique<TWatch>(*this, *registration);
}

void TFileWatcher::Unregister(TRegistration& aRegistration)
{
    if (TAnchor* anchor = aRegistration.Anchor) {
        std::erase(anchor->Registrations, &aRegistration);
        if (anchor->Registrations.empty())
            Close(*anchor);
    }
    delete &aRegistration;
}

void TFileWatcher::Close(TAnchor& aAnchor)
{
    aAnchor.Closing = true;
    for (TRegistration* registration : aAnchor.Registrations)
        registration->Anchor = nullptr;
    aAnchor.Registrations.clear();
    // A read under way is cancelled; its completion, which must still come, frees it.
    if (aAnchor.UnderWay)
        ::CancelIoEx(aAnchor.Folder, &aAnchor.Overlapped);
    ::CloseHandle(aAnchor.Folder);
    aAnchor.Folder = INVALID_HANDLE_VALUE;
    if (!aAnchor.UnderWay)
        Forget(aAnchor);
}

void TFileWatcher::Forget(TAnchor& aAnchor)
{
    std::erase(FAnchors, &aAnchor);
    delete &aAnchor;
}

void TFileWatcher::Deliver()
{
    FDelivering = true;
    FHanded = false;
    // Each completion due runs here, on this thread.
    while (::SleepEx(0, TRUE) == WAIT_IO_COMPLETION) {
    }
    FDelivering = false;
}

void TFileWatcher::Tell(host::IFolderEvents& aEvents, const host::TFolderEvent& aEvent)
{
    if (FDelivering && !FHanded) {
        FHanded = true;
        ++FDeliveries;
    }
    aEvents.FolderEvent(aEvent);
}

void TFileWatcher::TellGone(TAnchor& aAnchor, const std::wstring* aRelative)
{
    std::wstring_view rest;
    for (TRegistration* registration : std::vector<TRegistration*>(aAnchor.Registrations))
        if (!aRelative || Under(registration->Relative, *aRelative, rest))
            Tell(*registration->Events, {host::TFolderEvent::TKind::Gone, {}, 0});
}

void TFileWatcher::Completed(TAnchor& aAnchor, unsigned long aError, unsigned long aBytes)
{

    if (aAnchor.Closing) {
        Forget(aAnchor);
        return;
    }
    using TKind = host::TFolderEvent::TKind;
    if (aError != ERROR_SUCCESS && aError != ERROR_NOTIFY_ENUM_DIR) {
        // The folder was removed (or its volume went): nothing more comes.
        TellGone(aAnchor, nullptr);
        Close(aAnchor);
        return;
    }
    bool removals = false;
    if (aError == ERROR_NOTIFY_ENUM_DIR || aBytes == 0) {
        for (TRegistration* registration : std::vector<TRegistration*>(aAnchor.Registrations))
            Tell(*registration->Events, {TKind::Overflow, {}, 0});
    } else {
        for (DWORD at = 0;;) {
            FILE_NOTIFY_INFORMATION change;
            std::memcpy(&change, aAnchor.Buffer + at, offsetof(FILE_NOTIFY_INFORMATION, FileName));
            std::wstring path(change.FileNameLength / sizeof(wchar_t), L'\0');
            std::memcpy(path.data(), aAnchor.Buffer + at + offsetof(FILE_NOTIFY_INFORMATION, FileName),
                        change.FileNameLength);
            // The entry's folder below the anchor's, and its own name.
            const std::size_t slash = path.rfind(L'\\');
            const std::wstring_view folder = slash == std::wstring::npos ? std::wstring_view()
                                                                         : std::wstring_view(path).substr(0, slash);
            const std::string name = ToUtf8(slash == std::wstring::npos ? path : path.substr(slash + 1));
            host::TFolderEvent event{TKind::Added, name, 0};
            bool known = true;
            switch (change.Action) {
            case FILE_ACTION_ADDED:
                break;
            case FILE_ACTION_REMOVED:
                event.Kind = TKind::Removed;
                break;
            case FILE_ACTION_RENAMED_OLD_NAME:
                // The new name follows in the same read.
                event = {TKind::MovedFrom, name, ++FCookies};
                break;
            case FILE_ACTION_RENAMED_NEW_NAME:
                event = {TKind::MovedTo, name, FCookies};
                break;
            default:
                known = false;
                break;
            }
            if (known)
                for (TRegistration* registration : std::vector<TRegistration*>(aAnchor.Registrations))
                    if (SameText(registration->Relative, folder))
                        Tell(*registration->Events, event);
            // A folder removed or renamed away ends the watches of it and below it.
            if (event.Kind == TKind::Removed || event.Kind == TKind::MovedFrom) {
                removals = true;
                TellGone(aAnchor, &path);
            }
            if (change.NextEntryOffset == 0)
                break;
            at += change.NextEntryOffset;
        }
    }
    // The anchor's folder itself removed stays, pending, while its handle is open: once what it
    // held goes, the watch lets it go.
    if (removals && ::GetFileAttributesW(aAnchor.Path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        TellGone(aAnchor, nullptr);
        Close(aAnchor);
        return;
    }
    if (!aAnchor.Start()) {
        TellGone(aAnchor, nullptr);
        Close(aAnchor);
    }
}

} // namespace win32
