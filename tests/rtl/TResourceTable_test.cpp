#include "rtl/Resources.h"

#include <gtest/gtest.h>

#include <array>

namespace {
constexpr std::uint8_t Bytes[] = {'a', 'b'};
constexpr std::array<rtl::TResource, 2> Items{{{"UPDATE", {Bytes, 2}}, {"TfrmTest", {Bytes, 1}}}};
} // namespace

// Resource names are found without regard to case, and a missing name gives none.
TEST(TResourceTable, FindsByNameIgnoringCase)
{
    const rtl::TResourceTable table{Items};
    ASSERT_NE(table.Find("update"), nullptr);
    EXPECT_EQ(table.Find("update")->Text(), "ab");
    EXPECT_EQ(table.Find("TFRMTEST")->Data.size(), 1u);
    EXPECT_EQ(table.Find("UPDAT"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);
}
