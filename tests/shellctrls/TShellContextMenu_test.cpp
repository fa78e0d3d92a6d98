#include "shellctrls/TShellContextMenu.h"

#include <gtest/gtest.h>

using namespace shellctrls;

namespace {
std::string Layout(const TShellContextMenu& aMenu)
{
    std::string text;
    for (int i = 0; i < aMenu.Count(); ++i) {
        const TShellMenuItem& item = aMenu.Items(i);
        if (item.IsSeparator())
            text += "-";
        else
            text += std::to_string(item.ID) + ":" + item.Caption + (item.IsEnabled() ? "" : "(off)");
        text += ' ';
    }
    return text;
}
} // namespace

// Items go in by position, before the entry there; a position outside the menu appends.
TEST(TShellContextMenu, InsertsByPosition)
{
    TShellContextMenu menu;
    menu.InsertMenu(0, MF_STRING, 100, "Open");
    menu.InsertMenu(5, MF_STRING, 101, "Show");
    menu.InsertMenu(0, MF_STRING | MF_DISABLED, 1, "Add");
    menu.InsertMenu(1, MF_STRING, 2, "With");
    menu.InsertMenu(2, MF_SEPARATOR, 3, "ignored");
    menu.InsertMenu(-1, MF_GRAYED, 4, "Last");
    EXPECT_EQ(Layout(menu), "1:Add(off) 2:With - 100:Open 101:Show 4:Last(off) ");
    EXPECT_FALSE(menu.Items(0).IsGrayed());
    EXPECT_TRUE(menu.Items(5).IsGrayed());
}

// Commands are found by identifier; a separator is never a command, even with an identifier.
TEST(TShellContextMenu, FindsCommandsNotSeparators)
{
    TShellContextMenu menu;
    menu.InsertMenu(0, MF_SEPARATOR, 3, "");
    menu.InsertMenu(1, MF_STRING, 2, "Open with");
    ASSERT_NE(menu.FindCommand(2), nullptr);
    EXPECT_EQ(menu.FindCommand(2)->Caption, "Open with");
    EXPECT_EQ(menu.FindCommand(3), nullptr);
    EXPECT_EQ(menu.FindCommand(0), nullptr);
}
