#include "host/GUID.h"

#include <gtest/gtest.h>

using host::GUID;

// The braced form parses in either case and prints back in upper case.
TEST(GUID, ParsesAndPrintsTheBracedForm)
{
    constexpr GUID g = host::MakeGUID("{8209041f-F37F-4570-88B8-6C310FFFF81A}");
    static_assert(g.Data1 == 0x8209041F && g.Data2 == 0xF37F && g.Data3 == 0x4570);
    EXPECT_EQ(g.Data4[0], 0x88);
    EXPECT_EQ(g.Data4[7], 0x1A);
    EXPECT_EQ(g.ToString(), "{8209041F-F37F-4570-88B8-6C310FFFF81A}");
    EXPECT_EQ(GUID::TryParse(g.ToString()), g);
}

// Malformed identities give none rather than a wrong value.
TEST(GUID, RejectsMalformedText)
{
    for (const char* text : {"", "{}", "8209041F-F37F-4570-88B8-6C310FFFF81A",
                             "{8209041F-F37F-4570-88B8-6C310FFFF81}", "{8209041F-F37F-4570-88B8-6C310FFFF81AA}",
                             "{8209041G-F37F-4570-88B8-6C310FFFF81A}", "{8209041F+F37F-4570-88B8-6C310FFFF81A}"})
        EXPECT_FALSE(GUID::TryParse(text).has_value()) << text;
}
