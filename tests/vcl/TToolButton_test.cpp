#include "vcl/TToolButton.h"

#include "vcl/TAction.h"
#include "vcl/TForm.h"
#include "vcl/THeadlessHost.h"
#include "vcl/TImageList.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TToolBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Deleting the drop-down menu clears the button's DropdownMenu; the arrow then does nothing.
TEST(TToolButton, ForgetsADestroyedDropdownMenu)
{
    TToolButton button(nullptr);
    auto menu = std::make_unique<TPopupMenu>(nullptr);
    button.SetDropdownMenu(menu.get());
    menu.reset();
    EXPECT_EQ(button.DropdownMenu(), nullptr);
    button.ArrowClick();
}

// The arrow pops the drop-down menu up below the button in form coordinates, not while disabled.
TEST(TToolButton, ArrowPopsUpTheMenuBelowTheButton)
{
    TForm form(nullptr);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(3, 4, 200, 22);
    auto* button = new TToolButton(&form);
    button->SetParent(bar);
    button->SetBounds(71, 0, 38, 22);
    auto* menu = new TPopupMenu(&form);
    button->SetDropdownMenu(menu);
    std::vector<std::string> log;
    auto previous = HeadlessHost().SetPopupHook([&](TPopupMenu& aMenu, int aX, int aY) {
        EXPECT_EQ(&aMenu, menu);
        log.push_back(std::to_string(aX) + "," + std::to_string(aY));
    });
    button->ArrowClick();
    button->SetEnabled(false);
    button->ArrowClick();
    HeadlessHost().SetPopupHook(previous);
    EXPECT_EQ(log, std::vector<std::string>{"74,26"});
}

// A click prefers OnClick to the action and toggles a check button; a disabled button ignores it.
TEST(TToolButton, ClickRunsOnClickOrTheAction)
{
    TToolButton button(nullptr);
    TAction action(nullptr);
    int executed = 0;
    int clicked = 0;
    action.OnExecute = [&](TObject*) { ++executed; };
    button.SetAction(&action);
    button.Click();
    button.OnClick = [&](TObject*) { ++clicked; };
    button.Click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(clicked, 1);

    TToolButton check(nullptr);
    check.SetStyle(tbsCheck);
    check.Click();
    EXPECT_TRUE(check.Down());
    check.SetEnabled(false);
    check.Click();
    EXPECT_TRUE(check.Down());
}

// A tool bar lists its tool buttons in order and forgets a destroyed image list.
TEST(TToolBar, ListsItsButtonsAndForgetsDestroyedImages)
{
    TComponent form(nullptr);
    TToolBar bar(nullptr);
    auto* first = new TToolButton(&form);
    auto* edit = new TWinControl(&form);
    auto* second = new TToolButton(&form);
    for (TControl* c : std::vector<TControl*>{first, edit, second})
        c->SetParent(&bar);
    EXPECT_EQ(bar.ControlCount(), 3);
    ASSERT_EQ(bar.ButtonCount(), 2);
    EXPECT_EQ(bar.Buttons(1), second);

    auto images = std::make_unique<TImageList>(nullptr);
    bar.SetImages(images.get());
    images.reset();
    EXPECT_EQ(bar.Images(), nullptr);
}

} // namespace
