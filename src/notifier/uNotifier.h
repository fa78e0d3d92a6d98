#pragma once
// Following the IDE's code editor. One IDE-wide notifier hears files being opened and closed;
// each opened file with a source editor gets an editor notifier, registered on its editor and its
// module and listed under the file's name in EditorNotifiersList. Opening a file or activating a
// view of its editor moves the explorer window to the file (SyncExplorerToFile), unless the
// window is locked or the file is not on disk.
#include "host/IOTAEditor.h"
#include "host/IOTAEditorNotifier.h"
#include "host/IOTAIDENotifier.h"
#include "host/IOTAModule.h"
#include "host/IOTAModuleNotifier.h"
#include "host/TNotifierObject.h"
#include "rtl/TStringList.h"

#include <memory>
#include <string>

namespace uNotifier {

class TIdeNotifier : public host::TNotifierObject<host::IOTAIDENotifier> {
public:
    // Unregisters every listed editor notifier.
    ~TIdeNotifier() override;

    // Opened (1): list an editor notifier for the file and move the explorer to it. About to
    // close (2): withdraw the file's notifier. The cancel flag is never changed.
    void FileNotification(host::TOTAFileNotification aNotifyCode, const std::string& aFileName,
                          bool& aCancel) override;
    void BeforeCompile(host::IOTAProject* aProject, bool& aCancel) override;
    void AfterCompile(bool aSucceeded) override;

    void AddNewEditorNotifier(const std::string& aFileName);
    void RemoveEditorNotifier(const std::string& aFileName);
    void RemoveAllEditorNotifiers();
    bool CheckIOTAEditor(host::IOTAEditor* aEditor);
};

// Registered on a file's source editor and on its module, as the same object.
class TEditorNotifier : public host::TNotifierObject<host::IOTAModuleNotifier, host::IOTAEditorNotifier> {
public:
    TEditorNotifier(host::ComPtr<host::IOTAEditor> aEditor, host::ComPtr<host::IOTAModule> aModule);
    static host::ComPtr<TEditorNotifier> CreateWithParams(host::ComPtr<host::IOTAEditor> aEditor,
                                                          host::ComPtr<host::IOTAModule> aModule);

    // The object as the base notifier, which is what the editor and the module are given.
    host::IOTANotifier* AsNotifier() { return static_cast<host::IOTAModuleNotifier*>(this); }

    // The editor's file name; empty without an editor.
    std::string FileName();
    // Unregisters from the editor, then from the module; the indexes stay as they were.
    void RemoveNotifier();

    // The editor or the module goes away without the file's closing having been announced: the
    // notifier withdraws its entry and its registrations, so no entry outlives it.
    void Destroyed() override;
    bool CheckOverwrite() override { return true; }
    // Lists the notifier under the new name.
    void ModuleRenamed(const std::string& aNewName) override;
    void ViewNotification(host::IOTAEditView* aView, host::TOperation aOperation) override;
    // Moves the explorer to this notifier's file.
    void ViewActivated(host::IOTAEditView* aView) override;

    int EditorNotifierIndex = -1;
    int ModuleNotifierIndex = -1;
    std::string CurrentFileName;

private:
    host::ComPtr<host::IOTAEditor> FEditor;
    host::ComPtr<host::IOTAModule> FModule;
};

// File names (compared without regard to case) to the editor notifiers registered for them; the
// list does not hold the notifiers, the IDE does.
extern std::unique_ptr<rtl::TStringList> EditorNotifiersList;
// The index the IDE gave the IDE notifier.
extern int ideNotifierIndex;

// Moves the explorer window to the file: its folder becomes the tree's root (when it is not the
// root already, compared exactly) and the file is selected. Nothing happens without a window,
// while it is locked, or for a file that is not on disk.
void SyncExplorerToFile(const std::string& aFileName);

// The unit's start-up (the list, and the IDE notifier registered) and shut-down (the notifier
// withdrawn, whose end withdraws every editor notifier, then the list freed).
void Initialize();
void Finalize();

} // namespace uNotifier
