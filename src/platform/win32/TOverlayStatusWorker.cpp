#include "platform/win32/TOverlayStatusWorker.h"

#include "platform/win32/TOverlayIdentifiers.h"

#include "platform/win32/WinApi.h"

#include <memory>
#include <utility>

namespace win32 {

TOverlayStatusWorker::TOverlayStatusWorker()
    : FReady(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), FPosted(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    FThread = std::thread([this] { Run(); });
}

TOverlayStatusWorker::~TOverlayStatusWorker()
{
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FStopping = true;
    }
    ::SetEvent(FPosted);
    FThread.join();
    for (void* event : {FReady, FPosted})
        if (event)
            ::CloseHandle(event);
}

void TOverlayStatusWorker::Post(TOverlayJob aJob)
{
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FJobs.push_back(std::move(aJob));
    }
    ::SetEvent(FPosted);
}

void TOverlayStatusWorker::PostChanged(std::string aPath)
{
    const std::lock_guard<std::mutex> guard(FLock);
    FTaken.Changed.push_back(std::move(aPath));
    ::SetEvent(FReady);
}

TOverlayStatusWorker::TTaken TOverlayStatusWorker::Take()
{
    const std::lock_guard<std::mutex> guard(FLock);
    ::ResetEvent(FReady);
    return std::exchange(FTaken, TTaken());
}

void TOverlayStatusWorker::Run()
{
    // Below the host's loop: the overlay handlers' work gives way to the thread that paints.
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    // A single-threaded apartment, as the overlay handlers' servers are registered for.
    const bool com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    {
        // Made at the first job: the registry is read and the servers loaded only when asked.
        std::unique_ptr<TOverlayIdentifiers> identifiers;
        for (;;) {
            TOverlayJob job;
            bool have = false;
            {
                const std::lock_guard<std::mutex> guard(FLock);
                if (FStopping)
                    break;
                if (!FJobs.empty()) {
                    job = std::move(FJobs.front());
                    FJobs.pop_front();
                    have = true;
                }
            }
            if (!have) {
                // Idle: what the apartment's objects post to it is handled meanwhile.
                HANDLE posted = FPosted;
                ::MsgWaitForMultipleObjectsEx(1, &posted, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
                MSG message;
                while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                    ::TranslateMessage(&message);
                    ::DispatchMessageW(&message);
                }
                continue;
            }
            if (!identifiers)
                identifiers = std::make_unique<TOverlayIdentifiers>();
            TOverlayAnswer answer{job.Path, job.Generation, identifiers->StatusOf(job.Path, job.IsFolder)};
            const std::lock_guard<std::mutex> guard(FLock);
            FTaken.Answers.push_back(std::move(answer));
            ::SetEvent(FReady);
        }
    }
    if (com)
        ::CoUninitialize();
}

} // namespace win32
