#pragma once
// The IDE-wide notifier: files opened and closed, compiles.
#include "host/IOTANotifier.h"

#include <string>

namespace host {

class IOTAProject;

// Ordinals as the IDE sends them: 1 opened, 2 about to close.
enum class TOTAFileNotification : int {
    ofnFileOpening = 0,
    ofnFileOpened = 1,
    ofnFileClosing = 2,
    ofnDefaultDesktopLoad = 3,
    ofnDefaultDesktopSave = 4,
    ofnProjectDesktopLoad = 5,
    ofnProjectDesktopSave = 6,
    ofnPackageInstalled = 7,
    ofnPackageUninstalled = 8,
    ofnActiveProjectChanged = 9,
};

class IOTAIDENotifier : public IOTANotifier {
public:
    using Base = IOTANotifier;
    static constexpr GUID IID = MakeGUID("{E052204F-ECE9-11D1-AB19-00C04FB16FB3}");

    virtual void FileNotification(TOTAFileNotification aNotifyCode, const std::string& aFileName, bool& aCancel) = 0;
    virtual void BeforeCompile(IOTAProject* aProject, bool& aCancel) = 0;
    virtual void AfterCompile(bool aSucceeded) = 0;

protected:
    ~IOTAIDENotifier() = default;
};

} // namespace host
