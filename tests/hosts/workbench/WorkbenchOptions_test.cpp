// The start's options: which starts hand their paths to a running workbench (none that asks for
// something only a new workbench can do), and the refusals of what is not an option.
#include "WorkbenchOptions.h"

#include <gtest/gtest.h>

namespace workbench::test {
namespace {

TEST(WorkbenchOptionsTest, OnlyAPlainStartSharesTheRunningWorkbench)
{
    // Ensures a package, no package, a picture or --new-instance each make a workbench of its
    // own, while paths and --print-state alone hand over.
    struct Case {
        QStringList arguments;
        bool shares;
    };
    const Case cases[] = {
        {{}, true},
        {{QStringLiteral("a.pas"), QStringLiteral("src")}, true},
        {{QStringLiteral("--print-state"), QStringLiteral("a.pas")}, true},
        {{QStringLiteral("--new-instance"), QStringLiteral("a.pas")}, false},
        {{QStringLiteral("--package"), QStringLiteral("other.so")}, false},
        {{QStringLiteral("--no-package")}, false},
        {{QStringLiteral("--screenshot"), QStringLiteral("shot.png")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        WorkbenchOptions options;
        QString error;
        ASSERT_TRUE(WorkbenchOptions::parse(c.arguments, options, error)) << error.toStdString();
        EXPECT_EQ(options.sharesInstance(), c.shares);
    }
}

TEST(WorkbenchOptionsTest, RefusesUnknownOptionsAndMissingValues)
{
    // Ensures the reason names the option, so that the start can say what was wrong.
    const QStringList wrong[] = {
        {QStringLiteral("--instance")},
        {QStringLiteral("a.pas"), QStringLiteral("--package")},
        {QStringLiteral("--screenshot")},
    };
    for (const QStringList& arguments : wrong) {
        WorkbenchOptions options;
        QString error;
        EXPECT_FALSE(WorkbenchOptions::parse(arguments, options, error));
        EXPECT_TRUE(error.contains(arguments.last())) << error.toStdString();
    }
}

} // namespace
} // namespace workbench::test
