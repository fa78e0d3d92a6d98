#pragma once
// Hears what programs tell the shell about items (SHChangeNotify), as the shell's own views do:
// a version-control client whose cache has read an item's status anew tells the shell that the
// item changed (SHCNE_UPDATEITEM, SHCNE_UPDATEDIR, SHCNE_ATTRIBUTES) so that its overlay is
// asked for again, and that every overlay may have changed (SHCNE_ASSOCCHANGED, told as an
// empty path). A thread of its own holds the registered window and does nothing else, so that a
// program's notice (which the shell may deliver by sending a message and waiting) is taken at
// once whatever else is under way. aChanged is called on that thread.
#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace win32 {

class TShellChangeListener {
public:
    explicit TShellChangeListener(std::function<void(std::string)> aChanged);
    ~TShellChangeListener();
    TShellChangeListener(const TShellChangeListener&) = delete;
    TShellChangeListener& operator=(const TShellChangeListener&) = delete;

    // Whether the shell took the registration (waits until the thread has asked it).
    bool Listening();

    struct TWindow;

private:
    void Run();

    std::function<void(std::string)> FChanged;
    std::promise<void*> FStarted; // the window, null when none could be made or registered
    std::shared_future<void*> FWindow;
    std::thread FThread;
};

} // namespace win32
