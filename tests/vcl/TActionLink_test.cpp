#include "vcl/TActionLink.h"

#include "TRecordingObserver.h"
#include "vcl/TAction.h"
#include "vcl/TMenuItem.h"
#include "vcl/TToolButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// The two kinds of client, seen through the same operations.
struct TClient {
    const char* Kind;
    std::function<std::unique_ptr<TComponent>()> Make;
    std::function<void(TComponent&, TAction*)> SetAction;
    std::function<TAction*(TComponent&)> Action;
    std::function<std::string(TComponent&)> Caption;
    std::function<void(TComponent&, const std::string&)> SetCaption;
    std::function<bool(TComponent&)> Enabled;
    std::function<bool(TComponent&)> Checked;
    std::function<bool(TComponent&)> Visible;
    std::function<void(TComponent&, bool)> SetVisible;
    std::function<int(TComponent&)> ImageIndex;
    std::function<std::string(TComponent&)> Hint;
    std::function<void(TComponent&)> Click;
};

template <class T>
T& As(TComponent& aComponent)
{
    return static_cast<T&>(aComponent);
}

const std::vector<TClient>& Clients()
{
    static const std::vector<TClient> clients{
        {"menu item", [] { return std::make_unique<TMenuItem>(nullptr); },
         [](TComponent& c, TAction* a) { As<TMenuItem>(c).SetAction(a); },
         [](TComponent& c) { return As<TMenuItem>(c).Action(); },
         [](TComponent& c) { return As<TMenuItem>(c).Caption(); },
         [](TComponent& c, const std::string& s) { As<TMenuItem>(c).SetCaption(s); },
         [](TComponent& c) { return As<TMenuItem>(c).Enabled(); },
         [](TComponent& c) { return As<TMenuItem>(c).Checked(); },
         [](TComponent& c) { return As<TMenuItem>(c).Visible(); },
         [](TComponent& c, bool v) { As<TMenuItem>(c).SetVisible(v); },
         [](TComponent& c) { return As<TMenuItem>(c).ImageIndex(); },
         [](TComponent& c) { return As<TMenuItem>(c).Hint(); },
         [](TComponent& c) { As<TMenuItem>(c).Click(); }},
        {"tool button", [] { return std::make_unique<TToolButton>(nullptr); },
         [](TComponent& c, TAction* a) { As<TToolButton>(c).SetAction(a); },
         [](TComponent& c) { return As<TToolButton>(c).Action(); },
         [](TComponent& c) { return As<TToolButton>(c).Caption(); },
         [](TComponent& c, const std::string& s) { As<TToolButton>(c).SetCaption(s); },
         [](TComponent& c) { return As<TToolButton>(c).Enabled(); },
         [](TComponent& c) { return As<TToolButton>(c).Down(); },
         [](TComponent& c) { return As<TToolButton>(c).Visible(); },
         [](TComponent& c, bool v) { As<TToolButton>(c).SetVisible(v); },
         [](TComponent& c) { return As<TToolButton>(c).ImageIndex(); },
         [](TComponent& c) { return As<TToolButton>(c).Hint(); },
         [](TComponent& c) { As<TToolButton>(c).Click(); }},
    };
    return clients;
}

std::unique_ptr<TAction> MakeAction()
{
    auto action = std::make_unique<TAction>(nullptr);
    action->SetName("acRefresh");
    action->SetCaption("Refresh");
    action->SetHint("Reload");
    action->SetImageIndex(4);
    action->SetChecked(true);
    return action;
}

// A linked client shows and follows the action's state, and a click executes the action.
TEST(TActionLink, ClientShowsAndFollowsTheAction)
{
    for (const TClient& k : Clients()) {
        SCOPED_TRACE(k.Kind);
        auto action = MakeAction();
        auto client = k.Make();
        k.SetCaption(*client, "Own");
        k.SetAction(*client, action.get());
        EXPECT_EQ(k.Caption(*client), "Refresh");
        EXPECT_EQ(k.Hint(*client), "Reload");
        EXPECT_EQ(k.ImageIndex(*client), 4);
        EXPECT_TRUE(k.Checked(*client));
        EXPECT_EQ(action->ClientCount(), 1);
        EXPECT_EQ(action->Clients(0), client.get());

        action->SetEnabled(false);
        action->SetVisible(false);
        action->SetCaption("Reload all");
        EXPECT_FALSE(k.Enabled(*client));
        EXPECT_FALSE(k.Visible(*client));
        EXPECT_EQ(k.Caption(*client), "Reload all");

        int runs = 0;
        action->OnExecute = [&](TObject*) { ++runs; };
        k.Click(*client); // disabled: nothing
        action->SetEnabled(true);
        k.Click(*client);
        EXPECT_EQ(runs, 1);
    }
}

// A value set on a linked client stands until the action changes that value again.
TEST(TActionLink, OwnValueStandsUntilTheActionChangesIt)
{
    for (const TClient& k : Clients()) {
        SCOPED_TRACE(k.Kind);
        auto action = MakeAction();
        auto client = k.Make();
        k.SetAction(*client, action.get());
        k.SetVisible(*client, false);
        k.SetCaption(*client, "Mine");
        EXPECT_FALSE(k.Visible(*client));
        EXPECT_EQ(k.Caption(*client), "Mine");
        action->SetHint("Other"); // another value changes: these stay
        EXPECT_FALSE(k.Visible(*client));
        action->SetCaption("Theirs");
        EXPECT_EQ(k.Caption(*client), "Theirs");
        action->SetVisible(false);
        action->SetVisible(true);
        EXPECT_TRUE(k.Visible(*client));
    }
}

// When the link goes (unlinked or action destroyed) the client keeps showing what it showed.
TEST(TActionLink, ClientKeepsItsStateWhenTheLinkGoes)
{
    for (const TClient& k : Clients()) {
        SCOPED_TRACE(k.Kind);
        auto action = MakeAction();
        auto client = k.Make();
        k.SetAction(*client, action.get());
        k.SetAction(*client, nullptr);
        EXPECT_EQ(action->ClientCount(), 0);
        EXPECT_EQ(k.Caption(*client), "Refresh");

        auto other = k.Make();
        k.SetAction(*client, action.get());
        k.SetAction(*other, action.get());
        action->SetCaption("Last");
        action.reset();
        EXPECT_EQ(k.Action(*client), nullptr);
        EXPECT_EQ(k.Action(*other), nullptr);
        EXPECT_EQ(k.Caption(*client), "Last");
        EXPECT_EQ(k.ImageIndex(*other), 4);

        // The client goes first: the action forgets it.
        auto action2 = MakeAction();
        k.SetAction(*client, action2.get());
        client.reset();
        EXPECT_EQ(action2->ClientCount(), 0);
    }
}

// The observer hears of an action's change for the action and each client, under the client's own names.
TEST(TActionLink, ObserverHearsOfTheActionAndEveryClient)
{
    auto action = MakeAction();
    TMenuItem item(nullptr);
    item.SetName("Refresh1");
    TToolButton button(nullptr);
    button.SetName("tbRefresh");
    item.SetAction(action.get());
    button.SetAction(action.get());
    TRecordingObserver observer;
    action->SetChecked(false);
    action->SetChecked(false);
    action.reset();
    EXPECT_EQ(observer.Events, (std::vector<std::string>{"acRefresh.Checked", "Refresh1.Checked", "tbRefresh.Down",
                                                         "tbRefresh.Action", "Refresh1.Action"}));
}

// While a client is loaded, the non-default values its description gave it win over the action's.
TEST(TActionLink, LoadingKeepsTheValuesTheDescriptionGave)
{
    auto action = MakeAction();
    TToolButton button(nullptr);
    {
        TComponent::TLoadingScope loading(button);
        button.SetHint("Described");
        button.SetAction(action.get());
    }
    EXPECT_EQ(button.Hint(), "Described");
    EXPECT_EQ(button.Caption(), "Refresh");
    EXPECT_EQ(button.ImageIndex(), 4);
}

} // namespace
