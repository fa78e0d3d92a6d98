#include "vcl/TApplication.h"

#include "vcl/Clipboard.h"
#include "vcl/Dialogs.h"
#include "vcl/FormClass.h"
#include "vcl/TAction.h"
#include "vcl/TActionList.h"
#include "vcl/TForm.h"
#include "vcl/THeadlessDialogs.h"
#include "vcl/THeadlessHost.h"
#include "vcl/TTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// An action in a list owned by aOwner whose update handler writes aName into aLog.
TActionList& ListWithAction(TComponent& aOwner, std::vector<std::string>& aLog, const std::string& aName)
{
    auto* list = new TActionList(&aOwner);
    auto* action = new TAction(&aOwner);
    action->SetActionList(list);
    action->OnUpdate = [&aLog, aName](TObject*) { aLog.push_back(aName); };
    return *list;
}

// The idle step updates the actions of shown forms' lists and of added lists, not of hidden forms.
TEST(TApplication, IdleUpdatesActionsOfShownFormsAndAddedLists)
{
    std::vector<std::string> log;
    auto shown = CreateForm<TForm>();
    auto hidden = CreateForm<TForm>();
    ListWithAction(*shown, log, "shown");
    ListWithAction(*hidden, log, "hidden");
    TComponent host(nullptr);
    TActionList& ideList = ListWithAction(host, log, "ide");
    shown->Show();
    Application().AddIdleActionList(&ideList);
    Application().AddIdleActionList(&ideList);

    Application().Idle();
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "ide"}));

    log.clear();
    Application().RemoveIdleActionList(&ideList);
    shown->Hide();
    Application().Idle();
    EXPECT_TRUE(log.empty());
}

// Destroyed lists leave the idle step, and handlers destroying their form or re-entering do no harm.
TEST(TApplication, IdleSurvivesWhatHandlersDestroy)
{
    std::vector<std::string> log;
    {
        TComponent host(nullptr);
        Application().AddIdleActionList(&ListWithAction(host, log, "gone"));
    }
    Application().Idle();
    EXPECT_TRUE(log.empty());

    auto form = CreateForm<TForm>();
    TActionList& list = ListWithAction(*form, log, "first");
    auto* second = new TAction(form.get());
    second->SetActionList(&list);
    second->OnUpdate = [&](TObject*) { log.push_back("second"); };
    list.Actions(0)->OnUpdate = [&](TObject*) {
        log.push_back("first");
        Application().Idle();
        form.reset();
    };
    form->Show();
    Application().Idle();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

// Headless dialogs record every request, answer mrCancel or false by default, else as the answerer says.
TEST(TApplication, DialogsAreRecordedAndAnswered)
{
    THeadlessDialogs& dialogs = HeadlessDialogs();
    dialogs.ClearRequests();
    std::string value = "New Folder";
    EXPECT_EQ(MessageDlg("Copy?", mtConfirmation, mbYesNo, 0), mrCancel);
    EXPECT_FALSE(InputQuery("New Folder", "Name:", value));
    EXPECT_EQ(value, "New Folder");
    ShowMessage("Done");
    ASSERT_EQ(dialogs.Requests().size(), 3u);
    EXPECT_EQ(dialogs.Requests()[0].Text, "Copy?");
    EXPECT_EQ(dialogs.Requests()[0].Type, mtConfirmation);
    EXPECT_TRUE(dialogs.Requests()[0].Buttons == mbYesNo);
    EXPECT_EQ(dialogs.Requests()[1].Caption, "New Folder");
    EXPECT_EQ(dialogs.Requests()[1].Text, "Name:");
    EXPECT_EQ(dialogs.Requests()[2].Kind, dkShowMessage);

    auto previous = dialogs.SetAnswerer([](const TDialogRequest& aRequest) {
        TDialogAnswer answer;
        answer.Result = mrYes;
        answer.Accepted = true;
        answer.Value = aRequest.Value + " 2";
        return answer;
    });
    EXPECT_EQ(MessageDlg("Copy?", mtConfirmation, mbYesNo, 0), mrYes);
    EXPECT_TRUE(InputQuery("New Folder", "Name:", value));
    EXPECT_EQ(value, "New Folder 2");
    Application().HandleException(std::runtime_error("Cannot create C:\\w\\x"));
    EXPECT_EQ(dialogs.Requests().back().Kind, dkException);
    EXPECT_EQ(dialogs.Requests().back().Text, "Cannot create C:\\w\\x");
    dialogs.SetAnswerer(previous);
    dialogs.ClearRequests();
}

// Installed clipboard, host and dialog service replace the current ones, which are handed back.
TEST(TApplication, InstalledServicesReplaceAndRestore)
{
    Clipboard().SetAsText("C:\\w\\a.pas");
    EXPECT_EQ(Clipboard().AsText(), "C:\\w\\a.pas");

    TMemoryClipboard mine;
    IClipboard* previousClipboard = Application().SetClipboard(&mine);
    Clipboard().SetAsText("mine");
    EXPECT_EQ(mine.AsText(), "mine");
    EXPECT_EQ(Application().SetClipboard(previousClipboard), &mine);
    EXPECT_EQ(Clipboard().AsText(), "C:\\w\\a.pas");

    THeadlessHost otherHost;
    IApplicationHost* previousHost = Application().SetHost(&otherHost);
    EXPECT_EQ(previousHost, &HeadlessHost());
    EXPECT_EQ(&Application().Host(), &otherHost);
    EXPECT_EQ(Application().SetHost(nullptr), &otherHost);
    EXPECT_EQ(&Application().Host(), &HeadlessHost());

    THeadlessDialogs otherDialogs;
    IDialogService* previousDialogs = Application().SetDialogs(&otherDialogs);
    ShowMessage("to the other");
    EXPECT_EQ(otherDialogs.Requests().size(), 1u);
    Application().SetDialogs(previousDialogs);
}

// An error that leaves an event the host delivers is shown with its text and the host carries
// on: the call answers false and nothing escapes, whatever was thrown.
TEST(TApplication, DeliveredEventErrorsAreShown)
{
    THeadlessDialogs dialogs;
    IDialogService* previous = Application().SetDialogs(&dialogs);
    int ran = 0;
    EXPECT_TRUE(Application().DeliverEvent([&] { ++ran; }));
    EXPECT_FALSE(Application().DeliverEvent([] { throw std::runtime_error("Cannot create /w/x"); }));
    EXPECT_FALSE(Application().DeliverEvent([] { throw 42; }));
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[0].Kind, dkException);
    EXPECT_EQ(dialogs.Requests()[0].Text, "Cannot create /w/x");
    EXPECT_FALSE(dialogs.Requests()[1].Text.empty());
    EXPECT_EQ(ran, 1);
    Application().SetDialogs(previous);
}

// A timer whose handler raises reports each error and keeps ticking; an idle step whose update
// handler raises reports it and still updates the other lists.
TEST(TApplication, TimerAndIdleErrorsAreShownAndTheRestRuns)
{
    THeadlessDialogs dialogs;
    IDialogService* previous = Application().SetDialogs(&dialogs);
    TTimer timer(nullptr);
    timer.SetInterval(100);
    int ticks = 0;
    timer.SetOnTimer([&](TObject*) {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    HeadlessHost().AdvanceTimers(300);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(dialogs.Requests().size(), 3u);
    timer.SetEnabled(false);

    std::vector<std::string> log;
    auto form = CreateForm<TForm>();
    TActionList& failing = ListWithAction(*form, log, "failing");
    failing.Actions(0)->OnUpdate = [](TObject*) { throw std::runtime_error("update failed"); };
    TActionList other(nullptr);
    auto* action = new TAction(&other);
    action->SetActionList(&other);
    action->OnUpdate = [&](TObject*) { log.push_back("other"); };
    Application().AddIdleActionList(&other);
    form->Show();
    Application().Idle();
    EXPECT_EQ(log, std::vector<std::string>{"other"});
    EXPECT_EQ(dialogs.Requests().back().Text, "update failed");
    Application().SetDialogs(previous);
}

} // namespace
