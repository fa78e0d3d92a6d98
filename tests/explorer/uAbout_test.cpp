#include "PackageFixture.h"
#include "explorer/uAbout.h"
#include "vcl/TAction.h"
#include "vcl/TApplication.h"
#include "vcl/TButton.h"
#include "vcl/TFont.h"
#include "vcl/THeadlessHost.h"
#include "vcl/TLabel.h"

#include <functional>
#include <string>
#include <utility>

using uAbout::frmAbout;

namespace {

class AboutTest : public PackageFixture {
protected:
    // Shows the dialog from the explorer window's command, with aUser acting while it is up.
    void ShowAbout(std::function<void(vcl::TCustomForm&)> aUser)
    {
        vcl::THeadlessHost::TModalHook previous = vcl::HeadlessHost().SetModalHook(std::move(aUser));
        Explorer().acAbout->Execute();
        vcl::HeadlessHost().SetModalHook(std::move(previous));
    }
};

} // namespace

// The dialog is laid out as designed: fixed dialog border, size, fonts, the links' look, and
// texts of our own for the credit line and the two links.
TEST_F(AboutTest, Layout)
{
    ShowAbout([](vcl::TCustomForm& aForm) { aForm.Close(); });
    ASSERT_TRUE(frmAbout);
    uAbout::TfrmAbout& d = *frmAbout;
    EXPECT_EQ(d.Caption(), "About");
    EXPECT_EQ(d.BorderStyle(), vcl::bsDialog);
    EXPECT_EQ(d.ClientWidth(), 303);
    EXPECT_EQ(d.ClientHeight(), 117);
    EXPECT_EQ(d.Position(), vcl::poScreenCenter);
    struct Row {
        vcl::TControl* Control;
        int Left, Top, FontHeight;
        vcl::TColor Color;
    };
    const Row rows[] = {
        {d.Label1, 24, 8, -19, vcl::clWindowText}, {d.Label2, 106, 18, -11, vcl::clWindowText},
        {d.Label3, 24, 37, -16, vcl::clWindowText}, {d.lbMail, 24, 65, -16, vcl::clBlue},
        {d.lbUrl, 24, 90, -16, vcl::clBlue},        {d.Button1, 220, 8, -11, vcl::clWindowText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Control->Name());
        EXPECT_EQ(row.Control->Left(), row.Left);
        EXPECT_EQ(row.Control->Top(), row.Top);
        EXPECT_EQ(row.Control->Font().Name(), "Tahoma");
        EXPECT_EQ(row.Control->Font().Height(), row.FontHeight);
        EXPECT_EQ(row.Control->Font().Color(), row.Color);
    }
    EXPECT_EQ(d.Label1->Caption(), "Kavrin");
    EXPECT_EQ(d.Label2->Caption(), "Version 1.2");
    EXPECT_FALSE(d.Label3->Caption().empty());
    EXPECT_NE(d.lbMail->Caption().find('@'), std::string::npos);
    EXPECT_EQ(d.lbUrl->Caption().rfind("https://", 0), 0u);
    for (vcl::TLabel* link : {d.lbMail, d.lbUrl}) {
        EXPECT_EQ(link->Cursor(), vcl::crHandPoint);
        EXPECT_TRUE(link->Font().Style().Contains(vcl::fsUnderline));
    }
    EXPECT_TRUE(d.Button1->Cancel());
    EXPECT_EQ(d.Button1->Caption(), "Ok");
}

// Ok, the Esc key and the close box each end the modal showing; every showing uses the one
// dialog object, created on first use.
TEST_F(AboutTest, ClosesAndIsReused)
{
    EXPECT_FALSE(frmAbout);
    const std::function<void(vcl::TCustomForm&)> users[] = {
        [](vcl::TCustomForm& aForm) { static_cast<uAbout::TfrmAbout&>(aForm).Button1->Click(); },
        [](vcl::TCustomForm& aForm) { EXPECT_TRUE(aForm.DialogKey(vcl::VK_ESCAPE)); },
        [](vcl::TCustomForm& aForm) { aForm.Close(); },
    };
    uAbout::TfrmAbout* first = nullptr;
    for (const auto& user : users) {
        bool closed = false;
        ShowAbout([&](vcl::TCustomForm& aForm) {
            user(aForm);
            closed = aForm.ModalResult() != vcl::mrNone;
        });
        EXPECT_TRUE(closed);
        ASSERT_TRUE(frmAbout);
        if (!first)
            first = frmAbout.get();
        EXPECT_EQ(frmAbout.get(), first);
        EXPECT_FALSE(frmAbout->Visible());
    }
}

// The links ask the shell to open "mailto:" and exactly the address shown, and exactly the web
// address shown, with the verb Open and nothing else.
TEST_F(AboutTest, LinksOpenThroughTheShell)
{
    ShowAbout([](vcl::TCustomForm& aForm) {
        auto& d = static_cast<uAbout::TfrmAbout&>(aForm);
        d.lbMail->SetCaption("a.b+c@example.org");
        d.lbMail->Click();
        d.lbUrl->Click();
        d.Close();
    });
    const auto& calls = Session.Launcher().ShellCalls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Verb, "Open");
    EXPECT_EQ(calls[0].File, "mailto:a.b+c@example.org");
    EXPECT_EQ(calls[1].File, frmAbout->lbUrl->Caption());
    for (const auto& call : calls) {
        EXPECT_EQ(call.Parameters, "");
        EXPECT_EQ(call.Directory, "");
        EXPECT_EQ(call.ShowCmd, host::SW_SHOWNORMAL);
    }
}

// The package's shut-down frees the dialog; with none made it frees nothing and says nothing.
TEST_F(AboutTest, ShutDownFreesTheDialog)
{
    uExplorerExpert::Finalize();
    EXPECT_FALSE(frmAbout);
    uExplorerExpert::Initialize();
    ShowAbout([](vcl::TCustomForm& aForm) { aForm.Close(); });
    ASSERT_TRUE(frmAbout);
    const int forms = vcl::Application().FormCount();
    uExplorerExpert::Finalize();
    EXPECT_FALSE(frmAbout);
    EXPECT_EQ(vcl::Application().FormCount(), forms - 2) << "the dialog and the explorer window";
    EXPECT_TRUE(Session.Dialogs().Shown().empty());
    uExplorerExpert::Initialize();
}
