#include "PackageFixture.h"
#include "vcl/TApplication.h"
#include "vcl/THeadlessHost.h"

using uExplorer::frmExplorerInstance;
using uExplorerExpert::TExplorerMenu;

namespace {

class ExpertTest : public PackageFixture {
protected:
    // Registers the wizard as the package does; the IDE holds the only reference.
    TExplorerMenu& RegisterWizard()
    {
        uExplorerExpert::Register();
        EXPECT_EQ(Session.Ide().WizardCount(), 1);
        return *dynamic_cast<TExplorerMenu*>(Session.Ide().Wizards().back());
    }
};

} // namespace

// The wizard names itself the same whatever its state, and is enabled, never checked.
TEST_F(ExpertTest, Identity)
{
    TExplorerMenu& wizard = RegisterWizard();
    for (bool ready : {false, true}) {
        Session.Ide().SetNativeServicesReady(ready);
        Session.Tick(200);
        EXPECT_EQ(wizard.Waiting(), !ready);
        EXPECT_EQ(wizard.GetIDString(), "Moltrane.Kavrin");
        EXPECT_EQ(wizard.GetName(), "Kavrin");
        EXPECT_EQ(wizard.GetState(), static_cast<host::TWizardState>(host::TWizardStateItem::wsEnabled));
    }
}

// Construction creates the window; ticks change nothing until the native services are ready;
// then a window without a parent is replaced and the timer is gone for good.
TEST_F(ExpertTest, StartUpWaitsForTheNativeServices)
{
    TExplorerMenu& wizard = RegisterWizard();
    ASSERT_TRUE(frmExplorerInstance);
    frmExplorerInstance->SetTag(1);
    EXPECT_EQ(Session.Ide().Desktop().Classes().size(), 1u);
    for (int i = 0; i < 3; ++i) {
        Session.Tick(200);
        EXPECT_TRUE(wizard.Waiting());
        EXPECT_EQ(frmExplorerInstance->Tag(), 1);
    }
    Session.Ide().SetNativeServicesReady(true);
    Session.Tick(200);
    EXPECT_FALSE(wizard.Waiting());
    ASSERT_TRUE(frmExplorerInstance);
    EXPECT_EQ(frmExplorerInstance->Tag(), 0) << "a new window";
    EXPECT_EQ(Session.Ide().Desktop().FieldAddresses().size(), 1u);
    EXPECT_EQ(vcl::HeadlessHost().StartedTimerCount(), 0);
}

// A docked window (one with a parent control) is kept as it is.
TEST_F(ExpertTest, DockedWindowStays)
{
    TExplorerMenu& wizard = RegisterWizard();
    Session.Ide().Desktop().Dock(*frmExplorerInstance);
    uExplorer::TfrmExplorer* docked = frmExplorerInstance.get();
    Session.Ide().SetNativeServicesReady(true);
    Session.Tick(200);
    EXPECT_FALSE(wizard.Waiting());
    EXPECT_EQ(frmExplorerInstance.get(), docked);
    Session.Ide().Desktop().Float(*frmExplorerInstance);
}

// Execute shows the window, creating it first when there is none.
TEST_F(ExpertTest, ExecuteShowsTheWindow)
{
    TExplorerMenu& wizard = RegisterWizard();
    wizard.Execute();
    EXPECT_TRUE(frmExplorerInstance->Visible());
    uExplorer::TfrmExplorer::RemoveExplorerDockForm();
    wizard.Execute();
    ASSERT_TRUE(frmExplorerInstance);
    EXPECT_TRUE(frmExplorerInstance->Visible());
}

// A wizard that the IDE releases before its timer's work is done takes the timer with it: no
// tick runs afterwards.
TEST_F(ExpertTest, ReleasedWizardTicksNoMore)
{
    RegisterWizard();
    EXPECT_EQ(vcl::HeadlessHost().StartedTimerCount(), 1);
    Session.Ide().ReleaseWizards();
    EXPECT_EQ(vcl::HeadlessHost().StartedTimerCount(), 0);
    Session.Ide().SetNativeServicesReady(true);
    Session.Tick(1000);
}

// Shut-down frees the window.
TEST_F(ExpertTest, ShutDownFreesTheWindow)
{
    RegisterWizard();
    Session.Ide().ReleaseWizards();
    uExplorerExpert::Finalize();
    EXPECT_FALSE(frmExplorerInstance);
    EXPECT_TRUE(Session.Ide().Desktop().FieldAddresses().empty());
}

// A wizard the IDE still holds after the package's shut-down builds nothing: neither its
// start-up tick nor Execute makes a window that would outlive the package's code.
TEST_F(ExpertTest, HeldWizardBuildsNothingAfterShutDown)
{
    TExplorerMenu& wizard = RegisterWizard();
    uExplorerExpert::Finalize();
    ASSERT_FALSE(frmExplorerInstance);
    const int forms = vcl::Application().FormCount();
    Session.Ide().SetNativeServicesReady(true);
    Session.Tick(200);
    wizard.Execute();
    EXPECT_FALSE(frmExplorerInstance);
    EXPECT_EQ(vcl::Application().FormCount(), forms);
    EXPECT_EQ(vcl::HeadlessHost().StartedTimerCount(), 0);
    uExplorerExpert::Initialize();
}
