#include "vcl/TControl.h"

#include "TRecordingObserver.h"
#include "rtl/Exception.h"
#include "vcl/TLabel.h"
#include "vcl/TWinControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Controls join a parent at the end, move between parents, and never sit inside themselves.
TEST(TControl, ParentsHoldTheirControlsInOrder)
{
    TWinControl panel(nullptr);
    TWinControl other(nullptr);
    TLabel first(nullptr);
    TWinControl second(nullptr);
    first.SetParent(&panel);
    second.SetParent(&panel);
    EXPECT_EQ(panel.ControlCount(), 2);
    EXPECT_EQ(panel.Controls(1), &second);

    first.SetParent(&other);
    EXPECT_EQ(panel.IndexOfControl(&first), -1);
    EXPECT_EQ(other.Controls(0), &first);
    EXPECT_THROW(panel.SetParent(&panel), rtl::Exception);
    other.SetParent(&second);
    EXPECT_THROW(panel.SetParent(&other), rtl::Exception);
    EXPECT_TRUE(panel.ContainsControl(&first));
}

// Destroying a parent destroys its owned child controls and releases the ownerless ones.
TEST(TControl, DestroyingAParentDestroysOwnedChildren)
{
    TComponent form(nullptr);
    auto panel = std::make_unique<TWinControl>(nullptr);
    auto* owned = new TLabel(&form);
    owned->SetParent(panel.get());
    auto loose = std::make_unique<TLabel>(nullptr);
    loose->SetParent(panel.get());
    auto* gone = new TLabel(&form);
    gone->SetParent(panel.get());
    delete gone;
    EXPECT_EQ(panel->ControlCount(), 2);

    panel.reset();
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(loose->Parent(), nullptr);
}

// Font, colour and show-hint follow the parent at every level until the control sets its own.
TEST(TControl, InheritsFontColourAndShowHintFromItsParent)
{
    TWinControl form(nullptr);
    form.SetParentFont(false);
    form.Font().SetName("Verdana");
    form.SetShowHint(true);
    TWinControl bar(nullptr);
    bar.SetParentColor(true);
    bar.SetParent(&form);
    TLabel label(nullptr);
    label.SetParent(&bar);
    EXPECT_EQ(label.Font().Name(), "Verdana");
    EXPECT_TRUE(label.ShowHint());

    form.Font().SetHeight(-16);
    form.SetColor(clBlue);
    form.SetShowHint(false);
    EXPECT_EQ(label.Font().Height(), -16);
    EXPECT_EQ(bar.Color(), clBlue);
    EXPECT_EQ(label.Color(), clBlue) << "a label takes its parent's colour";
    EXPECT_FALSE(label.ShowHint());
    EXPECT_TRUE(label.ParentFont());

    label.Font().SetStyle({fsUnderline});
    label.SetShowHint(true);
    EXPECT_FALSE(label.ParentFont());
    EXPECT_FALSE(label.ParentShowHint());
    form.Font().SetName("Arial");
    form.SetShowHint(true);
    form.SetShowHint(false);
    EXPECT_EQ(label.Font().Name(), "Verdana");
    EXPECT_TRUE(label.ShowHint());

    label.SetParentFont(true);
    EXPECT_EQ(label.Font().Name(), "Arial");
    EXPECT_FALSE(label.Font().Style().Contains(fsUnderline));
}

// Bounds change in one notification; a disabled control ignores clicks; mouse input reaches the events.
TEST(TControl, BoundsAndInput)
{
    TLabel label(nullptr);
    label.SetName("L");
    TRecordingObserver observer;
    label.SetBounds(1, 2, 3, 4);
    label.SetBounds(1, 2, 3, 4);
    label.SetLeft(1);
    EXPECT_EQ(observer.Events, std::vector<std::string>{"L.Bounds"});
    EXPECT_EQ(label.ClientWidth(), 3);

    std::vector<std::string> log;
    label.OnClick = [&](TObject*) { log.push_back("click"); };
    label.OnMouseDown = [&](TObject*, TMouseButton aButton, TShiftState aShift, int aX, int aY) {
        log.push_back("down " + std::to_string(aButton) + " " + std::to_string(aShift.Contains(ssCtrl)) + " " +
                      std::to_string(aX) + "," + std::to_string(aY));
    };
    label.OnMouseMove = [&](TObject*, TShiftState, int aX, int aY) {
        log.push_back("move " + std::to_string(aX) + "," + std::to_string(aY));
    };
    label.MouseDown(mbRight, {ssCtrl}, 5, 6);
    label.MouseMove({}, 7, 8);
    label.Click();
    label.SetEnabled(false);
    label.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 1 5,6", "move 7,8", "click"}));
}

} // namespace
