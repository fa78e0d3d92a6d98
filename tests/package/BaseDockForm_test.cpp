#include "TSimIDE.h"
#include "host/BorlandIDEServices.h"
#include "package/BaseDockForm.h"
#include "rtl/Resources.h"
#include "vcl/FormLoader.h"

#include <gtest/gtest.h>

#include <memory>

const rtl::TResourceTable& PackageTestResources();

namespace {

class TTestDockForm : public BaseDockForm::TBaseDockableForm {
public:
    VCL_CLASS_NAME(TTestDockForm)
    explicit TTestDockForm(vcl::TComponent* aOwner) : TBaseDockableForm(aOwner)
    {
        vcl::LoadForm(*this, PackageTestResources());
    }
    static const vcl::TFormBindingBase& Binding()
    {
        static const vcl::TFormBinding<TTestDockForm> binding{"TTestDockForm", "TForm", {}};
        return binding;
    }
};

const auto TestDockClass = BaseDockForm::TBaseDockableFormClass::Of<TTestDockForm>();

class BaseDockFormTest : public ::testing::Test {
protected:
    void SetUp() override { host::SetBorlandIDEServices(host::ComPtr<host::IInterface>(static_cast<host::IOTAServices*>(Ide.Get()))); }
    void TearDown() override { host::SetBorlandIDEServices(nullptr); }

    host::ComPtr<sim::TSimIDE> Ide{new sim::TSimIDE};
    std::unique_ptr<TTestDockForm> Form;
};

} // namespace

// The base description comes first and the derived one overrides it; the desk section is the
// final component name, and the desktop is asked to save the state.
TEST_F(BaseDockFormTest, DerivedDescriptionOverridesTheBase)
{
    BaseDockForm::CreateDockableForm(Form, TestDockClass);
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Name(), "frmTestDock");
    EXPECT_EQ(Form->Caption(), "Test dock");
    EXPECT_EQ(Form->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(Form->Left(), 420);
    EXPECT_EQ(Form->DeskSection(), "frmTestDock");
    EXPECT_TRUE(Form->AutoSave());
    EXPECT_TRUE(Form->SaveStateNecessary());
}

// Creating registers the class under the form's name (twice, harmlessly) and the variable's
// address; freeing withdraws the address, keeps the class registration and empties the variable.
TEST_F(BaseDockFormTest, CreateRegistersAndFreeWithdraws)
{
    auto& desktop = Ide->Desktop();
    BaseDockForm::CreateDockableForm(Form, TestDockClass);
    ASSERT_EQ(desktop.Classes().size(), 1u);
    EXPECT_EQ(desktop.Classes()[0].ClassName, "TTestDockForm");
    EXPECT_EQ(desktop.Classes()[0].Name, "frmTestDock");
    EXPECT_EQ(desktop.Classes()[0].SectionName, "frmTestDock");
    ASSERT_EQ(desktop.FieldAddresses().size(), 1u);
    EXPECT_EQ(desktop.FieldAddresses()[0].Address, &Form);

    bool heldWhenWithdrawn = false;
    desktop.OnUnregisterFieldAddress = [&](void* aAddress) {
        auto& variable = *static_cast<std::unique_ptr<TTestDockForm>*>(aAddress);
        heldWhenWithdrawn = variable != nullptr && !variable->Visible();
    };
    Form->Show();
    BaseDockForm::FreeDockableForm(Form);
    desktop.OnUnregisterFieldAddress = nullptr;
    EXPECT_TRUE(heldWhenWithdrawn) << "the address goes while the variable still holds the hidden form";
    EXPECT_FALSE(Form);
    EXPECT_TRUE(desktop.FieldAddresses().empty());
    BaseDockForm::FreeDockableForm(Form); // nothing to free: nothing happens

    BaseDockForm::CreateDockableForm(Form, TestDockClass);
    EXPECT_EQ(desktop.Classes().size(), 1u);
    EXPECT_EQ(desktop.FieldAddresses().size(), 1u);
    BaseDockForm::FreeDockableForm(Form);
}

// Without the host's field-address hooks, creating and freeing still work.
TEST_F(BaseDockFormTest, WorksWithoutFieldAddressHooks)
{
    Ide->Desktop().OffersFieldAddresses = false;
    BaseDockForm::CreateDockableForm(Form, TestDockClass);
    EXPECT_TRUE(Form);
    EXPECT_TRUE(Ide->Desktop().FieldAddresses().empty());
    EXPECT_EQ(Ide->Desktop().Classes().size(), 1u);
    BaseDockForm::FreeDockableForm(Form);
    EXPECT_FALSE(Form);
}

// A floating form is shown as a window of its own without the desktop; a docked one is shown
// in its site and focused.
TEST_F(BaseDockFormTest, ShowDependsOnDocking)
{
    BaseDockForm::ShowDockableForm(nullptr);
    BaseDockForm::CreateDockableForm(Form, TestDockClass);
    BaseDockForm::ShowDockableForm(Form.get());
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(Ide->Desktop().Calls.empty());

    Form->Hide();
    Ide->Desktop().Dock(*Form);
    BaseDockForm::ShowDockableForm(Form.get());
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Ide->Desktop().Calls, (std::vector<std::string>{"ForceShow frmTestDock", "FocusWindow frmTestDock"}));
    Ide->Desktop().Float(*Form);
    BaseDockForm::FreeDockableForm(Form);
}
