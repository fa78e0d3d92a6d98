#include "rtl/Format.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// %s takes string arguments, %d integer arguments and %% gives a percent sign, in order.
TEST(Format, FillsSpecsInOrder)
{
    EXPECT_EQ(rtl::Format("Cannot create %s", {"C:\\w\\x"}), "Cannot create C:\\w\\x");
    EXPECT_EQ(rtl::Format("List index out of bounds (%d)", {-1}), "List index out of bounds (-1)");
    EXPECT_EQ(rtl::Format("%s is %d%% done", {std::string("Copy"), 42}), "Copy is 42% done");
    EXPECT_EQ(rtl::Format("%d %d", {std::size_t{7}, INT64_MIN}), "7 -9223372036854775808");
    EXPECT_EQ(rtl::Format("Open with %S (%D)", {"Delphi", 2010}), "Open with Delphi (2010)");
    EXPECT_EQ(rtl::Format("no specs", {"unused", 1}), "no specs");
    EXPECT_EQ(rtl::Format("", {}), "");
}

// A missing or mismatched argument and any other spec raise the invalid-format error.
TEST(Format, RejectsBadSpecsAndArguments)
{
    struct TRow {
        const char* Format;
        std::vector<rtl::TFormatArg> Args;
    };
    const TRow Rows[] = {
        {"Cannot create %s", {}},
        {"%s %s", {"one"}},
        {"%d", {"x"}},
        {"%s", {5}},
        {"%x", {5}},
        {"%5d", {5}},
        {"100%", {}},
    };
    for (const TRow& row : Rows) {
        SCOPED_TRACE(row.Format);
        try {
            rtl::Format(row.Format, row.Args);
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), std::string("Format '") + row.Format + "' invalid or incompatible with argument");
        }
    }
}
