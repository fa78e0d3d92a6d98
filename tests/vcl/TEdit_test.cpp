#include "vcl/TEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

// Every change of the text, also in code, raises OnChange; the same text again raises nothing.
TEST(TEdit, ChangeOfTextRaisesOnChange)
{
    TEdit edit(nullptr);
    std::vector<std::string> seen;
    edit.OnChange = [&](TObject* aSender) {
        EXPECT_EQ(aSender, &edit);
        seen.push_back(edit.Text());
    };
    edit.SetText("a");
    edit.SetText("a");
    edit.Clear();
    edit.Clear();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", ""}));
}

// A key reaches OnKeyDown with its shift state, and a change the handler makes to it comes back.
TEST(TEdit, KeyDownPassesTheKeyToTheHandler)
{
    TEdit edit(nullptr);
    std::uint16_t seen = 0;
    edit.OnKeyDown = [&](TObject*, std::uint16_t& Key, TShiftState Shift) {
        seen = Key;
        EXPECT_TRUE(Shift.Contains(ssShift));
        Key = 0;
    };
    std::uint16_t key = VK_RETURN;
    edit.KeyDown(key, {ssShift});
    EXPECT_EQ(seen, VK_RETURN);
    EXPECT_EQ(key, 0);

    TEdit plain(nullptr);
    key = VK_ESCAPE;
    plain.KeyDown(key, {});
    EXPECT_EQ(key, VK_ESCAPE);
}

} // namespace
