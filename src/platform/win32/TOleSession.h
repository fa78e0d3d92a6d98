#pragma once
// OLE on the calling thread for as long as the object lives (OleInitialize, OleUninitialize):
// what the shell namespace, the shell's execute calls, the clipboard and drag and drop need. A
// host makes one on its main thread before it makes those services, and lets it go after them.
namespace win32 {

class TOleSession {
public:
    TOleSession();
    ~TOleSession();
    TOleSession(const TOleSession&) = delete;
    TOleSession& operator=(const TOleSession&) = delete;

    // False when OLE could not be started here (the thread runs COM in another model).
    bool Started() const { return FStarted; }

private:
    bool FStarted = false;
};

} // namespace win32
