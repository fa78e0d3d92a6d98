#include "vcl/TCustomForm.h"

#include "rtl/Exception.h"
#include "vcl/FormClass.h"
#include "vcl/TApplication.h"
#include "vcl/TButton.h"
#include "vcl/TForm.h"
#include "vcl/THeadlessDialogs.h"
#include "vcl/THeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// A headless host that also writes down what it is asked to show and hide.
class TRecordingHost : public THeadlessHost {
public:
    void ShowForm(TCustomForm& aForm) override { Log.push_back("show " + aForm.Name()); }
    void HideForm(TCustomForm& aForm) override { Log.push_back("hide " + aForm.Name()); }
    std::vector<std::string> Log;
};

class TCustomFormTest : public ::testing::Test {
protected:
    void SetUp() override { FPrevious = Application().SetHost(&Host); }
    void TearDown() override { Application().SetHost(FPrevious); }

    TRecordingHost Host;

private:
    IApplicationHost* FPrevious = nullptr;
};

std::unique_ptr<TForm> NamedForm(const std::string& aName)
{
    auto form = CreateForm<TForm>();
    form->SetName(aName);
    return form;
}

// Showing and hiding go through the host and raise OnShow and OnHide once per change.
TEST_F(TCustomFormTest, ShowAndHideAskTheHost)
{
    auto form = NamedForm("F");
    std::vector<std::string> events;
    form->OnShow = [&](TObject*) { events.push_back("OnShow"); };
    form->OnHide = [&](TObject*) { events.push_back("OnHide"); };
    EXPECT_FALSE(form->Visible());
    form->Show();
    form->Show();
    form->Close();
    form->Hide();
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"show F", "show F", "hide F"}));
    EXPECT_EQ(events, (std::vector<std::string>{"OnShow", "OnHide"}));

    form->Show();
    form.reset();
    EXPECT_EQ(Host.Log.back(), "hide F") << "a shown form is hidden when destroyed";
}

struct TModalCase {
    const char* What;
    std::function<void(TForm&)> Hook;
    TModalResult Result;
};

// ShowModal runs the form through the host and returns its result, mrCancel when it has none.
TEST_F(TCustomFormTest, ShowModalReturnsTheResult)
{
    const TModalCase cases[] = {
        {"result set", [](TForm& f) { f.SetModalResult(mrYes); }, mrYes},
        {"closed", [](TForm& f) { f.Close(); }, mrCancel},
        {"closed after a result", [](TForm& f) { f.SetModalResult(mrOk); f.Close(); }, mrOk},
        {"left alone", [](TForm&) {}, mrCancel},
    };
    for (const TModalCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto form = NamedForm("D");
        Host.Log.clear();
        Host.SetModalHook([&](TCustomForm& aForm) {
            EXPECT_TRUE(aForm.Visible());
            EXPECT_TRUE(aForm.Modal());
            c.Hook(static_cast<TForm&>(aForm));
        });
        EXPECT_EQ(form->ShowModal(), c.Result);
        EXPECT_EQ(form->ModalResult(), c.Result);
        EXPECT_FALSE(form->Visible());
        EXPECT_FALSE(form->Modal());
        EXPECT_EQ(Host.Log, (std::vector<std::string>{"show D", "hide D"}));
    }
}

// A shown form cannot be made modal; an error inside the modal loop leaves the form hidden.
TEST_F(TCustomFormTest, ShowModalRefusesAShownFormAndCleansUpAfterErrors)
{
    auto form = NamedForm("D");
    form->Show();
    EXPECT_THROW(form->ShowModal(), rtl::Exception);
    form->Hide();
    Host.SetModalHook([](TCustomForm&) { throw rtl::Exception("boom"); });
    EXPECT_THROW(form->ShowModal(), rtl::Exception);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
}

// Esc clicks the shown, enabled cancel button and Enter the default button; other keys are left alone.
TEST_F(TCustomFormTest, DialogKeysClickTheCancelAndDefaultButtons)
{
    auto form = NamedForm("D");
    auto* hidden = new TButton(form.get());
    hidden->SetParent(form.get());
    hidden->SetCancel(true);
    hidden->SetVisible(false);
    auto* panel = new TWinControl(form.get());
    panel->SetParent(form.get());
    auto* cancel = new TButton(form.get());
    cancel->SetParent(panel);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    std::vector<std::string> log;
    hidden->OnClick = [&](TObject*) { log.push_back("hidden"); };
    cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };

    EXPECT_TRUE(form->DialogKey(VK_ESCAPE));
    EXPECT_FALSE(form->DialogKey(VK_RETURN)) << "no default button";
    EXPECT_FALSE(form->DialogKey('A'));
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

// An error in the create handler is reported through the dialog service and the form stays.
TEST_F(TCustomFormTest, CreateErrorsAreReportedAndTheFormStays)
{
    class TFailing : public TForm {
    public:
        explicit TFailing(TComponent* aOwner) : TForm(aOwner)
        {
            OnCreate = [](TObject*) { throw rtl::Exception("Can't access the registry."); };
        }
    };
    HeadlessDialogs().ClearRequests();
    auto form = CreateForm<TFailing>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_EQ(HeadlessDialogs().Requests()[0].Kind, dkException);
    EXPECT_EQ(HeadlessDialogs().Requests()[0].Text, "Can't access the registry.");
    HeadlessDialogs().ClearRequests();

    std::vector<std::string> log;
    form->OnActivate = [&](TObject*) { log.push_back("activate"); };
    form->OnDeactivate = [&](TObject*) { log.push_back("deactivate"); };
    form->Activate();
    form->Deactivate();
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "deactivate"}));
}

// Application knows every form while it exists.
TEST_F(TCustomFormTest, ApplicationKnowsEveryForm)
{
    const int before = Application().FormCount();
    auto form = NamedForm("A");
    ASSERT_EQ(Application().FormCount(), before + 1);
    EXPECT_EQ(Application().Forms(before), form.get());
    form.reset();
    EXPECT_EQ(Application().FormCount(), before);
}

} // namespace
