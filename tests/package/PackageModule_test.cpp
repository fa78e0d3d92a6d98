// The real package module, loaded into the in-memory IDE as a host loads it, many times over.
#include "PackageLoading.h"
#include "TSimModule.h"
#include "TSimNativeServices.h"
#include "TSimSession.h"
#include "package/PackageEntryPoints.h"
#include "vcl/TActionList.h"
#include "vcl/TApplication.h"
#include "vcl/TMenu.h"
#include "vcl/TMenuItem.h"
#include "vcl/TClassRegistry.h"
#include "vcl/THeadlessHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// One load of the module: entry points resolved, unloaded when it goes.
class TModule {
public:
    TModule() : FHandle(sim::OpenModule(KAVRIN_PACKAGE_PATH, FError)) {}
    ~TModule()
    {
        if (FHandle)
            sim::CloseModule(FHandle);
    }
    bool Loaded() const { return FHandle != nullptr; }
    bool Step(const char* aName) const
    {
        auto step = reinterpret_cast<TKavrinPackageStep>(sim::ModuleSymbol(FHandle, aName));
        return step && step();
    }
    std::string Description() const
    {
        auto description =
            reinterpret_cast<TKavrinPackageDescription>(sim::ModuleSymbol(FHandle, KAVRIN_PACKAGE_DESCRIPTION));
        return description ? description() : "";
    }
    const std::string& Error() const { return FError; }

private:
    std::string FError; // before FHandle, which the constructor opens with it
    void* FHandle;
};

} // namespace

// Start-up registers the wizard and creates the docked window's form; unloading, with files
// open in the IDE, leaves no form, timer, class, notifier or handler of the package behind, a
// hundred times in a row.
TEST(PackageModule, LoadsAndUnloadsCleanly)
{
    sim::TSimSession session;
    const int formsBefore = vcl::Application().FormCount();
    const std::string file = session.Folder() + "/Unit1.pas";
    std::ofstream(file) << "unit Unit1;";
    for (int cycle = 0; cycle < 100; ++cycle) {
        SCOPED_TRACE(cycle);
        {
            TModule module;
            ASSERT_TRUE(module.Loaded()) << module.Error();
            EXPECT_EQ(module.Description(), "Kavrin enhanced file browser for Delphi.");
            ASSERT_TRUE(module.Step(KAVRIN_PACKAGE_INITIALIZE));
            ASSERT_TRUE(module.Step(KAVRIN_PACKAGE_REGISTER));
            ASSERT_EQ(session.Ide().WizardCount(), 1);
            EXPECT_EQ(session.Ide().IdeNotifierCount(), 1);
            host::ComPtr<sim::TSimModule> module1 = session.Ide().Open(file);
            session.Ide().Open(session.Folder() + "/Unit" + std::to_string(cycle + 2) + ".pas");
            EXPECT_EQ(module1->NotifierCount(), 1);
            session.Ide().Activate(file);
            EXPECT_EQ(session.Ide().Wizards()[0]->GetIDString(), "Moltrane.Kavrin");
            EXPECT_EQ(vcl::Application().FormCount(), formsBefore + 2) << "the explorer window and the Filters dialog";
            EXPECT_NE(vcl::ClassRegistry().Find("TShellTreeView"), nullptr);
            if (cycle % 2 == 1) {
                // Half the runs get as far as the native services, and so the Kavrin menu.
                session.Ide().SetNativeServicesReady(true);
                session.Tick(200);
                EXPECT_EQ(session.Ide().Native().ActionList().ActionCount(), 5);
                session.Ide().SetNativeServicesReady(false);
            } else {
                session.Tick(200);
            }
            session.Idle();
            session.Ide().ReleaseWizards();
            ASSERT_TRUE(module.Step(KAVRIN_PACKAGE_FINALIZE));
            EXPECT_EQ(session.Ide().IdeNotifierCount(), 0);
            EXPECT_EQ(module1->NotifierCount(), 0);
            EXPECT_EQ(module1->SourceEditor()->NotifierCount(), 0);
        }
        EXPECT_EQ(vcl::Application().FormCount(), formsBefore);
        EXPECT_EQ(session.Ide().Native().ActionList().ActionCount(), 0);
        EXPECT_EQ(session.Ide().Native().MainMenu().Items()->Count(), 6);
        EXPECT_EQ(vcl::HeadlessHost().StartedTimerCount(), 0);
        EXPECT_EQ(vcl::ClassRegistry().Find("TShellTreeView"), nullptr);
        // Nothing of the package may run now: a timer or action left behind would call into
        // unloaded code here.
        session.Tick(1000);
        session.Idle();
        session.Ide().Activate(file);
        session.Ide().Close(file);
    }
    EXPECT_TRUE(session.Dialogs().Shown().empty());
}
