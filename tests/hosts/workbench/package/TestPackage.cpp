// A small package module for the workbench's tests: its wizard makes a dockable form from an
// embedded description (a tool bar with an edit, tool buttons bound to actions, one of which
// fails as a command of the package can, a shell tree) and registers it with the desktop. Each step is written to the file named by
// KAVRIN_TEST_PACKAGE_LOG, so that a test reads the order of start-up and shut-down after the
// module is gone.
#include "host/BorlandIDEServices.h"
#include "host/INTADesktopServices.h"
#include "host/TDockableForm.h"
#include "host/TNotifierObject.h"
#include "package/PackageEntryPoints.h"
#include "rtl/Exception.h"
#include "rtl/Resources.h"
#include "shellctrls/ShellClasses.h"
#include "shellctrls/TShellTreeView.h"
#include "vcl/FormLoader.h"
#include "vcl/TClassRegistry.h"
#include "vcl/TEdit.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

const rtl::TResourceTable& TestPackageResources();

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Log(const std::string& aStep)
{
    if (const char* file = std::getenv("KAVRIN_TEST_PACKAGE_LOG"))
        std::ofstream(file, std::ios::app) << aStep << '\n';
}

class TTestExplorer : public host::TDockableForm {
public:
    VCL_CLASS_NAME(TTestExplorer)

    explicit TTestExplorer(vcl::TComponent* aOwner) : host::TDockableForm(aOwner)
    {
        vcl::LoadForm(*this, TestPackageResources());
        SetDeskSection(Name());
        SetAutoSave(true);
        if (const char* root = std::getenv("KAVRIN_TEST_ROOT"))
            ShellTreeView1->SetRoot(root);
    }

    static const vcl::TFormBindingBase& Binding()
    {
        static const vcl::TFormBinding<TTestExplorer> binding{
            "TTestExplorer",
            "TForm",
            {{"acRunExecute", &TTestExplorer::acRunExecute},
             {"acFailExecute", &TTestExplorer::acFailExecute},
             {"edSearchChange", &TTestExplorer::edSearchChange},
             {"edSearchKeyDown", &TTestExplorer::edSearchKeyDown},
             {"ShellTreeView1DblClick", &TTestExplorer::ShellTreeView1DblClick}},
            {{"ShellTreeView1", &TTestExplorer::ShellTreeView1}, {"edSearch", &TTestExplorer::edSearch}}};
        return binding;
    }

    void acRunExecute(vcl::TObject*) { Log("run"); }
    void acFailExecute(vcl::TObject*)
    {
        Log("fail");
        throw rtl::Exception("The test package's command failed.");
    }
    void edSearchChange(vcl::TObject*) { Log("change " + edSearch->Text()); }
    // Return is taken by the form; other keys go on to the edit.
    void edSearchKeyDown(vcl::TObject*, std::uint16_t& Key, vcl::TShiftState)
    {
        Log("key " + std::to_string(Key));
        if (Key == vcl::VK_RETURN)
            Key = 0;
    }
    void ShellTreeView1DblClick(vcl::TObject*) { Log("dblclick"); }

    shellctrls::TShellTreeView* ShellTreeView1 = nullptr;
    vcl::TEdit* edSearch = nullptr;
};

std::unique_ptr<TTestExplorer> frmTestExplorer;

class TTestWizard : public host::TNotifierObject<host::IOTAWizard> {
public:
    TTestWizard()
    {
        Log("wizard created");
        frmTestExplorer = vcl::CreateForm<TTestExplorer>();
        host::ComPtr<host::INTADesktopFieldAddresses> addresses;
        if (host::GetService(addresses))
            addresses->RegisterFieldAddress(frmTestExplorer->Name(), &frmTestExplorer);
        host::RegisterDesktopFormClass(host::TDockableFormClass::Of<TTestExplorer>(), frmTestExplorer->Name(),
                                       frmTestExplorer->Name());
    }
    ~TTestWizard() override { Log("wizard destroyed"); }

    std::string GetIDString() override { return "Kavrin.TestPackage"; }
    std::string GetName() override { return "Test package"; }
    host::TWizardState GetState() override { return 1; }
    void Execute() override
    {
        if (frmTestExplorer)
            frmTestExplorer->ForceShow();
    }
};

} // namespace

TEST_EXPORT const char* KavrinD2010_Description()
{
    return "Workbench test package";
}

TEST_EXPORT bool KavrinD2010_Initialize()
{
    Log("initialize");
    shellctrls::RegisterShellClasses(vcl::ClassRegistry());
    return true;
}

TEST_EXPORT bool KavrinD2010_Register()
{
    Log("register");
    try {
        host::RegisterPackageWizard(new TTestWizard);
        return true;
    } catch (const std::exception& e) {
        Log(std::string("error ") + e.what());
        return false;
    }
}

TEST_EXPORT bool KavrinD2010_Finalize()
{
    Log("finalize");
    if (frmTestExplorer) {
        host::ComPtr<host::INTADesktopFieldAddresses> addresses;
        if (host::GetService(addresses))
            addresses->UnregisterFieldAddress(&frmTestExplorer);
        frmTestExplorer.reset();
    }
    return true;
}
