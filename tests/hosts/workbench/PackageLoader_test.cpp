// The loader's refusals: a module that is not there, and one that is no package.
#include "QtPrinters.h"
#include "PackageLoader.h"

#include <gtest/gtest.h>

#include <QLibraryInfo>

namespace workbench::test {
namespace {

// A missing module and a library without the entry points are reported, and nothing stays
// loaded; the default path is the plug-in folder beside the program.
TEST(PackageLoaderTest, RefusesWhatIsNoPackage)
{
    PackageLoader loader;
    EXPECT_FALSE(loader.load(QStringLiteral("/nonexistent/libKavrinD2010.so")));
    EXPECT_TRUE(loader.error().contains(QStringLiteral("Cannot load")));
    EXPECT_FALSE(loader.loaded());
    EXPECT_FALSE(loader.load(QStringLiteral("libm.so.6")));
    EXPECT_TRUE(loader.error().contains(QStringLiteral("entry points"))) << loader.error().toStdString();
    EXPECT_FALSE(loader.loaded());
    EXPECT_TRUE(PackageLoader::defaultPackagePath().endsWith(QStringLiteral("/lib/kavrin/libKavrinD2010.so")));
}

} // namespace
} // namespace workbench::test
