#include "expert/uExplorerExpert.h"

#include "explorer/uAbout.h"
#include "explorer/uExplorer.h"
#include "host/BorlandIDEServices.h"
#include "host/INTAServices.h"
#include "vcl/TMenuItem.h"
#include "vcl/TTimer.h"

namespace uExplorerExpert {

using uExplorer::frmExplorerInstance;
using uExplorer::TfrmExplorer;

namespace {
// Between the unit's start-up and its shut-down. A wizard the IDE still holds after shut-down
// must not build windows that nothing would free before the package's code is unloaded.
bool Running = false;
} // namespace

TExplorerMenu::TExplorerMenu()
{
    TfrmExplorer::CreateExplorerDockForm();
    FKavrinMenu.reset();
    FTempTimer = std::make_unique<vcl::TTimer>(nullptr);
    FTempTimer->SetInterval(200);
    FTempTimer->SetOnTimer([this](vcl::TObject* aSender) { TempTimerTick(aSender); });
    FTempTimer->SetEnabled(true);
}

TExplorerMenu::~TExplorerMenu()
{
    // The timer goes with the wizard, so that no tick can reach a wizard that is gone.
    FTempTimer.reset();
    FKavrinMenu.reset();
}

void TExplorerMenu::Execute()
{
    if (Running)
        TfrmExplorer::ShowExplorerDockForm();
}

void TExplorerMenu::TempTimerTick(vcl::TObject*)
{
    if (!Running) {
        FTempTimer.reset();
        return;
    }
    {
        host::ComPtr<host::INTAServices> services;
        if (!host::GetService(services))
            return;
    }
    FTempTimer->SetEnabled(false);
    // The explorer window must sit in the IDE (docked): one that floats or was never placed is
    // replaced by a new one.
    if (!frmExplorerInstance || !frmExplorerInstance->Parent()) {
        TfrmExplorer::RemoveExplorerDockForm();
        TfrmExplorer::CreateExplorerDockForm();
    }
    FTempTimer.reset();
}

void Register()
{
    host::ComPtr<host::IOTAWizard> wizard(new TExplorerMenu);
    host::RegisterPackageWizard(wizard.Get());
}

void Initialize()
{
    Running = true;
}

void Finalize()
{
    Running = false;
    uAbout::FreeAbout();
    TfrmExplorer::RemoveExplorerDockForm();
}

} // namespace uExplorerExpert
