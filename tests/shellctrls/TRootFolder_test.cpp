#include "shellctrls/TRootFolder.h"

#include <gtest/gtest.h>

using namespace shellctrls;

// Every value has its name, in the order of the enumeration, and each name reads back as its
// value in any letter case.
TEST(TRootFolder, NamesReadBackWithoutCase)
{
    const auto names = RootFolderNames();
    ASSERT_EQ(names.size(), 23u);
    EXPECT_EQ(names.front(), "rfDesktop");
    EXPECT_EQ(names[rfPersonal], "rfPersonal");
    EXPECT_EQ(names.back(), "rfTemplates");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto value = static_cast<TRootFolder>(i);
        EXPECT_EQ(RootFolderName(value), names[i]);
        EXPECT_EQ(RootFolderFromName(names[i]), value);
    }
    EXPECT_EQ(RootFolderFromName("RFDESKTOP"), rfDesktop);
    EXPECT_EQ(RootFolderFromName("rfmycomputer"), rfMyComputer);
}

// Paths, the empty string and near names are no special folder.
TEST(TRootFolder, OtherTextIsNoName)
{
    for (const char* text : {"", "rf", "rfDesktop ", " rfDesktop", "Desktop", "C:\\w\\", "/home", "rfDesktops"})
        EXPECT_FALSE(RootFolderFromName(text)) << '"' << text << '"';
}
