// The workbench tests' main: one QApplication (offscreen unless the environment says otherwise)
// for all the tests of the run.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrin-workbench-tests"));
    return RUN_ALL_TESTS();
}
