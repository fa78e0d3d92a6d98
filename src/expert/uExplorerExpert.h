#pragma once
// The wizard the package registers with the IDE: it creates the explorer window, waits with a
// start-up timer until the IDE's native services are ready, then makes sure the window is a
// usable one. Execute shows the window.
#include "host/IOTAWizard.h"
#include "host/TNotifierObject.h"

#include <memory>
#include <string>

namespace vcl {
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

    // Whether the start-up timer still exists (it is freed once its work is done).
    bool Waiting() const { return FTempTimer != nullptr; }

private:
    std::unique_ptr<vcl::TTimer> FTempTimer;
    std::unique_ptr<vcl::TMenuItem> FKavrinMenu;
};

// Constructs the wizard and hands it to the IDE, which holds its only lasting reference.
void Register();

// The unit's start-up and shut-down steps.
void Initialize();
void Finalize();

} // namespace uExplorerExpert
