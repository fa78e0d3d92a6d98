#pragma once
// The wizard the package registers with the IDE: it creates the explorer window, waits with a
// start-up timer until the IDE's native services are ready, then builds the "Kavrin" entry of
// the IDE's main menu and makes sure the window is a usable one. Execute shows the window.
//
// The unit also holds the one dispatcher behind every command action, the menu's and the
// explorer window's version-control buttons alike: the verb index in an action's Tag selects
// the command, and the version-control commands start the client (TortoisePath) on the
// explorer's selection or on the file last followed from the editor.
#include "host/IOTAWizard.h"
#include "host/TNotifierObject.h"

#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TAction;
class TMenuItem;
class TObject;
class TTimer;
} // namespace vcl

namespace uExplorerExpert {

class TExplorerMenu : public host::TNotifierObject<host::IOTAWizard> {
public:
    TExplorerMenu();
    ~TExplorerMenu() override;

    void Destroyed() override {}
    std::string GetIDString() override { return "Moltrane.Kavrin"; }
    std::string GetName() override { return "Kavrin"; }
    host::TWizardState GetState() override { return static_cast<host::TWizardState>(host::TWizardStateItem::wsEnabled); }
    void Execute() override;

    void TempTimerTick(vcl::TObject* Sender);

    // Builds the "Kavrin" entry into the IDE's main menu, before its last top-level item, once;
    // the version-control group only when the client is installed.
    void CreateMenu();
    void CreateTortoiseMenu();
    // Takes the entry out of the IDE's main menu and its actions out of the IDE's action list,
    // and frees both (the wizard's end, and the package's shut-down while the IDE still holds
    // the wizard).
    void RemoveMenu();
    // The handlers of every menu action: the dispatcher's.
    void DoExceuteAction(vcl::TObject* Sender);
    void DoUpdateAction(vcl::TObject* Sender);

    // Whether the start-up timer still exists (it is freed once its work is done).
    bool Waiting() const { return FTempTimer != nullptr; }
    vcl::TMenuItem* KavrinMenu() const { return FKavrinMenu.get(); }

private:
    void AddCommand(int aVerb);
    void AddSeparator();

    std::unique_ptr<vcl::TTimer> FTempTimer;
    std::unique_ptr<vcl::TMenuItem> FKavrinMenu;
    // The menu's actions: without an owner, in the IDE's action list while they live.
    std::vector<std::unique_ptr<vcl::TAction>> FActions;
};

// Constructs the wizard and hands it to the IDE, which holds its only lasting reference.
void Register();

// A command's caption and its image's resource name, by verb index; empty for an index that has
// none.
std::string GetVerbCaption(int aVerb);
std::string GetBitmapResourceName(int aVerb);

// Whether the folder named by aPath, or the folder holding the file it names, lies in a working
// copy: it or one of its ancestors, nearest first, directly holds an entry ".svn" or "_svn"
// (folder or file) without the system attribute. Within one idle step the answers for a folder
// are shared by every action that asks; a new step looks again.
bool IsItVersionedPath(const std::string& aPath);

// The dispatcher: executes the command of the sending action's verb index, or brings its
// enabled state up to date.
void ExceuteFlyAction(vcl::TObject* Sender);
void UpdateFlyAction(vcl::TObject* Sender);

// The unit's start-up and shut-down steps.
void Initialize();
void Finalize();

} // namespace uExplorerExpert
