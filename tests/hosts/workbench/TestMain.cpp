// The workbench tests' main: one QApplication (offscreen unless the environment says otherwise)
// for all the tests of the run, on a desktop of the tests' own (their home, applications and
// trash, and the icons Kavrin ships, as a user's install puts them), set up before Qt or GLib
// reads the user's folders.
#include "platform/posix/DesktopTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest's discovery does) runs none and tears nothing down.
    if (!GTEST_FLAG_GET(list_tests)) {
        posix_test::TDesktopTestEnvironment& desktop = posix_test::DesktopTestEnvironment();
        desktop.Install();
        const std::filesystem::path icons = desktop.DataHome() + "/icons";
        std::filesystem::create_directories(icons);
        std::filesystem::create_directory_symlink(KAVRIN_PACKAGE_ICONS, icons / "hicolor");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrin-workbench-tests"));
    return RUN_ALL_TESTS();
}
