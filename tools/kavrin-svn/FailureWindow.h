#pragma once
// A failure shown in a window of its own, for the runs the IDE starts, which have no terminal
// whose standard error anyone reads. Qt is set up only here, and only once a failure is to be
// shown, so that ordinary runs stay light and runs without a display never touch it.
#include <string>

namespace kavrinsvn {

// Whether a window could be seen: $DISPLAY or $WAYLAND_DISPLAY is set, and Qt is not told to
// draw offscreen or on no screen at all (QT_QPA_PLATFORM offscreen or minimal), where nobody
// could read the window or close it and the program would wait for ever.
bool HasDisplay();

// Shows aText in a critical message box and returns when the user has closed it. Qt ends a
// program whose display it cannot open; this one then says so on standard error and exits with
// aStatus, the status the failure has anyway.
void ShowFailureWindow(const std::string& aText, int aStatus);

} // namespace kavrinsvn
