#include "expert/uExplorerExpert.h"

#include "explorer/uExplorer.h"
#include "host/BorlandIDEServices.h"
#include "host/INTAServices.h"
#include "vcl/TMenuItem.h"
#include "vcl/TTimer.h"

namespace uExplorerExpert {

using uExplorer::frmExplorerInstance;
using uExplorer::TfrmExplorer;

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
    TfrmExplorer::ShowExplorerDockForm();
}

void TExplorerMenu::TempTimerTick(vcl::TObject*)
{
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
}

void Finalize()
{
    TfrmExplorer::RemoveExplorerDockForm();
}

} // namespace uExplorerExpert
