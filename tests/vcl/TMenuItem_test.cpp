#include "vcl/TMenuItem.h"

#include "TRecordingObserver.h"
#include "rtl/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

TMenuItem* Item(TComponent& aOwner, TMenuItem& aParent, const std::string& aName)
{
    auto* item = new TMenuItem(&aOwner);
    item->SetName(aName);
    item->SetCaption(aName);
    aParent.Add(item);
    return item;
}

// Sub-items keep their order through Add, Insert, Delete and Remove, with one parent each.
TEST(TMenuItem, KeepsSubItemsInOrder)
{
    TComponent form(nullptr);
    TMenuItem root(nullptr);
    TMenuItem* a = Item(form, root, "A");
    TMenuItem* c = Item(form, root, "C");
    auto* b = new TMenuItem(&form);
    root.Insert(1, b);
    EXPECT_EQ(root.IndexOf(b), 1);
    EXPECT_EQ(root.Items(2), c);
    EXPECT_EQ(b->Parent(), &root);

    EXPECT_THROW(root.Add(a), rtl::Exception);
    EXPECT_THROW(root.Insert(5, new TMenuItem(&form)), rtl::Exception);
    EXPECT_THROW(root.Items(3), rtl::Exception);
    EXPECT_THROW(a->Add(&root), rtl::Exception) << "a parent inside its own sub-item";

    root.Delete(0);
    EXPECT_EQ(a->Parent(), nullptr);
    root.Remove(c);
    EXPECT_EQ(root.Count(), 1);
    TMenuItem other(nullptr);
    other.Add(a);
    EXPECT_EQ(a->Parent(), &other);
}

// Clear and the destructor destroy owned sub-items and release the ownerless ones.
TEST(TMenuItem, ClearDestroysOwnedSubItems)
{
    TComponent form(nullptr);
    auto root = std::make_unique<TMenuItem>(nullptr);
    TMenuItem* owned = Item(form, *root, "Owned");
    Item(form, *owned, "Nested");
    auto loose = std::make_unique<TMenuItem>(nullptr);
    root->Add(loose.get());
    TMenuItem* last = Item(form, *root, "Last");

    delete last;
    EXPECT_EQ(root->Count(), 2);
    root->Clear();
    EXPECT_EQ(root->Count(), 0);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(loose->Parent(), nullptr);

    root->Add(loose.get());
    Item(form, *root, "Again");
    root.reset();
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(loose->Parent(), nullptr);
}

// Checking a radio item unchecks the sibling radio items of its group index, and nothing else.
TEST(TMenuItem, RadioItemsUncheckTheirGroup)
{
    TComponent form(nullptr);
    TMenuItem root(nullptr);
    struct TSpec {
        const char* Name;
        bool Radio;
        std::uint8_t Group;
    };
    const TSpec specs[] = {{"Search", true, 1}, {"Filter", true, 1}, {"Other", true, 2}, {"Plain", false, 1}};
    std::vector<TMenuItem*> items;
    for (const TSpec& s : specs) {
        TMenuItem* item = Item(form, root, s.Name);
        item->SetRadioItem(s.Radio);
        item->SetGroupIndex(s.Group);
        item->SetChecked(true);
        items.push_back(item);
    }
    // Each radio item of group 1 turned the earlier one off; the plain item and group 2 stay.
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[1]->Checked());
    EXPECT_TRUE(items[2]->Checked());
    EXPECT_TRUE(items[3]->Checked());

    items[0]->SetChecked(true);
    EXPECT_TRUE(items[0]->Checked());
    EXPECT_FALSE(items[1]->Checked());
    items[0]->SetChecked(false);
    EXPECT_FALSE(items[1]->Checked()) << "unchecking turns nothing on";

    items[0]->SetChecked(true);
    items[2]->SetGroupIndex(1); // a checked radio item joining the group turns the others off
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[3]->Checked());
}

// A click does nothing when disabled, toggles an auto-check item, and prefers OnClick to the action.
TEST(TMenuItem, ClickRunsOnClickOrTheAction)
{
    TMenuItem item(nullptr);
    TAction action(nullptr);
    std::vector<std::string> log;
    action.OnExecute = [&](TObject*) { log.push_back("action"); };
    item.SetAction(&action);
    item.Click();
    item.OnClick = [&](TObject* aSender) {
        EXPECT_EQ(aSender, &item);
        log.push_back("click");
    };
    item.Click();
    item.SetEnabled(false);
    item.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"action", "click"}));

    TMenuItem check(nullptr);
    check.SetAutoCheck(true);
    check.Click();
    EXPECT_TRUE(check.Checked());
    check.Click();
    EXPECT_FALSE(check.Checked());
}

// A separator has the caption "-"; structure changes and new values reach the observer once each.
TEST(TMenuItem, SeparatorsAndNotifications)
{
    TMenuItem root(nullptr);
    root.SetName("Root");
    TMenuItem item(nullptr);
    item.SetName("N1");
    TRecordingObserver observer;
    item.SetCaption("-");
    item.SetCaption("-");
    EXPECT_TRUE(item.IsLine());
    root.Add(&item);
    root.Remove(&item);
    EXPECT_EQ(observer.Events, (std::vector<std::string>{"N1.Caption", "+Root/N1", "-Root/N1"}));
}

// A main menu's root item holds its top-level entries, which go with the menu.
TEST(TMenu, RootItemHoldsTheEntries)
{
    TComponent form(nullptr);
    auto* menu = new TMainMenu(&form);
    TMenuItem* file = Item(form, *menu->Items(), "File");
    EXPECT_EQ(file->Parent(), menu->Items());
    delete menu;
    EXPECT_EQ(form.ComponentCount(), 0) << "the entries went with the menu";
}

} // namespace
