#include "vcl/TAction.h"

#include "TRecordingObserver.h"
#include "vcl/TActionList.h"
#include "vcl/TImageList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

struct TExecuteCase {
    const char* What;
    bool EnabledByUpdate; // what OnUpdate sets
    bool HasExecute;
    bool Ran;
};

// Execute runs Update first and OnExecute only when then enabled, answering whether OnExecute ran.
TEST(TAction, ExecuteUpdatesFirstAndRunsOnlyWhenEnabled)
{
    const TExecuteCase cases[] = {
        {"enabled with a handler", true, true, true},
        {"disabled by its update", false, true, false},
        {"enabled without a handler", true, false, false},
    };
    for (const TExecuteCase& c : cases) {
        SCOPED_TRACE(c.What);
        TAction action(nullptr);
        std::vector<std::string> log;
        action.OnUpdate = [&](TObject* aSender) {
            EXPECT_EQ(aSender, &action);
            log.push_back("update");
            action.SetEnabled(c.EnabledByUpdate);
        };
        if (c.HasExecute)
            action.OnExecute = [&](TObject*) { log.push_back("execute"); };
        EXPECT_EQ(action.Execute(), c.Ran);
        std::vector<std::string> expected{"update"};
        if (c.Ran)
            expected.push_back("execute");
        EXPECT_EQ(log, expected);
    }
    TAction bare(nullptr);
    EXPECT_FALSE(bare.Update());
}

// An update handler that frees its action ends Execute there, without running anything more.
TEST(TAction, ExecuteSurvivesAnUpdateThatFreesTheAction)
{
    auto* action = new TAction(nullptr);
    bool executed = false;
    action->OnUpdate = [&](TObject*) { delete action; };
    action->OnExecute = [&](TObject*) { executed = true; };
    EXPECT_FALSE(action->Execute());
    EXPECT_FALSE(executed);
}

struct TSetterCase {
    const char* Property;
    std::function<void(TAction&)> Set;
};

// Every state setter tells the observer once for a new value and stays silent for the same one.
TEST(TAction, SettersNotifyOnceAndNotWhenUnchanged)
{
    const TSetterCase cases[] = {
        {"Caption", [](TAction& a) { a.SetCaption("Refresh"); }},
        {"Hint", [](TAction& a) { a.SetHint("Up"); }},
        {"ImageIndex", [](TAction& a) { a.SetImageIndex(3); }},
        {"Category", [](TAction& a) { a.SetCategory("SVN"); }},
        {"Enabled", [](TAction& a) { a.SetEnabled(false); }},
        {"Checked", [](TAction& a) { a.SetChecked(true); }},
        {"Visible", [](TAction& a) { a.SetVisible(false); }},
    };
    for (const TSetterCase& c : cases) {
        SCOPED_TRACE(c.Property);
        TAction action(nullptr);
        action.SetName("acTest");
        TRecordingObserver observer;
        c.Set(action);
        c.Set(action);
        EXPECT_EQ(observer.Events, std::vector<std::string>{"acTest." + std::string(c.Property)});
    }
    TAction fresh(nullptr);
    EXPECT_EQ(fresh.ImageIndex(), -1);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_TRUE(fresh.Visible());
    EXPECT_FALSE(fresh.Checked());
}

// An action belongs to one list at a time, leaves it when destroyed, and is updated in list order.
TEST(TActionList, HoldsItsActionsInOrder)
{
    TActionList first(nullptr);
    TActionList second(nullptr);
    std::vector<std::string> log;
    auto a = std::make_unique<TAction>(nullptr);
    auto b = std::make_unique<TAction>(nullptr);
    a->OnUpdate = [&](TObject*) { log.push_back("a"); };
    b->OnUpdate = [&](TObject*) { log.push_back("b"); };
    a->SetActionList(&first);
    b->SetActionList(&first);
    first.UpdateActions();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    a->SetActionList(&second);
    EXPECT_EQ(first.ActionCount(), 1);
    EXPECT_EQ(second.IndexOf(a.get()), 0);
    b.reset();
    EXPECT_EQ(first.ActionCount(), 0);
}

// Destroying a list destroys its owned actions and releases ownerless ones; handlers may destroy actions.
TEST(TActionList, DestroysOwnedActionsAndReleasesOthers)
{
    TComponent form(nullptr);
    auto list = std::make_unique<TActionList>(&form);
    auto* owned = new TAction(&form);
    auto ownerless = std::make_unique<TAction>(nullptr);
    owned->SetActionList(list.get());
    ownerless->SetActionList(list.get());
    ownerless->OnUpdate = [&](TObject*) {};
    owned->OnUpdate = [&](TObject*) { ownerless.reset(); };
    list->UpdateActions();
    EXPECT_EQ(list->ActionCount(), 1);

    ownerless = std::make_unique<TAction>(nullptr);
    ownerless->SetActionList(list.get());
    list.reset();
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(ownerless->ActionList(), nullptr);
}

// An action list lets go of its image list when the image list is destroyed.
TEST(TActionList, ForgetsDestroyedImages)
{
    TActionList list(nullptr);
    auto images = std::make_unique<TImageList>(nullptr);
    list.SetImages(images.get());
    images.reset();
    EXPECT_EQ(list.Images(), nullptr);
}

} // namespace
