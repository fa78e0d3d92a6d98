#include "platform/win32/TOverlayStatusService.h"

#include "platform/win32/FileSystemPath.h"
#include "platform/win32/TOverlayStatusWorker.h"
#include "platform/win32/TShellChangeListener.h"
#include "rtl/Text.h"

#include "platform/win32/WinApi.h"

#include <algorithm>

namespace win32 {

namespace {

// The path in one spelling: '\' delimiters, none at the end but a drive root's ("c:\"), without
// regard to case, as the file system compares names.
std::string PathKey(const std::string& aPath)
{
    std::string key = rtl::AnsiLowerCase(aPath);
    std::replace(key.begin(), key.end(), '/', '\\');
    while (key.size() > 1 && key.back() == '\\' && !(key.size() == 3 && key[1] == ':'))
        key.pop_back();
    return key;
}

std::string ParentOf(const std::string& aPath)
{
    const std::size_t delimiter = aPath.find_last_of("\\/");
    if (delimiter == std::string::npos)
        return {};
    return aPath.substr(0, delimiter == 2 && aPath[1] == ':' ? 3 : delimiter);
}

} // namespace

TOverlayStatusService::TOverlayStatusService() = default;

TOverlayStatusService::~TOverlayStatusService()
{
    // The listener first: it posts to the worker until it ends.
    FChanges.reset();
    FWorker.reset();
}

void TOverlayStatusService::Start()
{
    FWorker = std::make_unique<TOverlayStatusWorker>();
    TOverlayStatusWorker* worker = FWorker.get();
    FChanges = std::make_unique<TShellChangeListener>(
        [worker](std::string aPath) { worker->PostChanged(std::move(aPath)); });
}

host::TItemStatusInfo TOverlayStatusService::Status(const std::string& aPath, bool aIsFolder)
{
    if (!IsFileSystemPath(aPath))
        return {};
    const std::string key = PathKey(aPath);
    auto [at, made] = FEntries.try_emplace(key);
    TEntry& entry = at->second;
    if (made) {
        entry.Path = aPath;
        entry.IsFolder = aIsFolder;
        Ask(entry);
    }
    return {entry.Status, entry.Asked > entry.Answered};
}

void TOverlayStatusService::Ask(TEntry& aEntry)
{
    if (!FWorker)
        Start();
    aEntry.Asked = ++FGeneration;
    FWorker->Post({aEntry.Path, aEntry.IsFolder, aEntry.Asked});
}

void TOverlayStatusService::AskAgain(const std::string& aKey, bool aAbove)
{
    for (auto& [key, entry] : FEntries)
        if (aKey.empty() || key == aKey ||
            (key.size() > aKey.size() && key.compare(0, aKey.size(), aKey) == 0 &&
             (aKey.back() == '\\' || key[aKey.size()] == '\\')))
            Ask(entry);
    if (!aAbove || aKey.empty())
        return;
    for (std::string folder = aKey;;) {
        std::string parent = ParentOf(folder);
        if (parent.empty() || parent == folder)
            break; // above the drive's root or the share
        if (const auto known = FEntries.find(parent); known != FEntries.end())
            Ask(known->second);
        folder = std::move(parent);
    }
}

void TOverlayStatusService::Refresh(const std::string& aPath)
{
    if (IsFileSystemPath(aPath))
        AskAgain(PathKey(aPath), true);
}

void TOverlayStatusService::AddListener(host::IItemStatusListener* aListener)
{
    if (aListener && std::find(FListeners.begin(), FListeners.end(), aListener) == FListeners.end())
        FListeners.push_back(aListener);
}

void TOverlayStatusService::RemoveListener(host::IItemStatusListener* aListener)
{
    std::erase(FListeners, aListener);
}

void* TOverlayStatusService::Handle() const
{
    return FWorker ? FWorker->Handle() : nullptr;
}

bool TOverlayStatusService::Wait(std::chrono::milliseconds aTimeout) const
{
    void* handle = Handle();
    return handle && ::WaitForSingleObject(handle, static_cast<DWORD>(aTimeout.count())) == WAIT_OBJECT_0;
}

bool TOverlayStatusService::HearsShellChanges() const
{
    return FChanges && FChanges->Listening();
}

void TOverlayStatusService::Deliver()
{
    if (!Wait(std::chrono::milliseconds(0)))
        return;
    TOverlayStatusWorker::TTaken taken = FWorker->Take();
    std::vector<std::string> folders; // whose items have answered, each once
    for (TOverlayAnswer& answer : taken.Answers) {
        const auto known = FEntries.find(PathKey(answer.Path));
        if (known == FEntries.end() || answer.Generation <= known->second.Answered)
            continue;
        known->second.Answered = answer.Generation;
        known->second.Status = answer.Status;
        std::string folder = ParentOf(known->second.Path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    for (const std::string& changed : taken.Changed)
        AskAgain(changed.empty() ? std::string() : PathKey(changed), false);
    // A listener may go while it is told: each is looked for again before it is told.
    const std::vector<host::IItemStatusListener*> listeners = FListeners;
    for (const std::string& folder : folders)
        for (host::IItemStatusListener* listener : listeners)
            if (std::find(FListeners.begin(), FListeners.end(), listener) != FListeners.end())
                listener->ItemStatusChanged(folder);
}

} // namespace win32
