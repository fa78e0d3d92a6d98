// The standard dialogs as a user meets them: the input dialog's caption, prompt (as written) and
// answers.
#include "QtPrinters.h"
#include "DialogAnswers.h"
#include "QtDialogService.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace workbench::test {
namespace {

// The input dialog shows the caption and the prompt with the value to start from; Enter answers
// what was typed (nothing typed is an answer too), Esc leaves the value as it was.
TEST(QtDialogServiceTest, InputQueryAnswersWhatWasTyped)
{
    const struct {
        const char* typed;
        Qt::Key key;
        bool answered;
        const char* value;
    } cases[] = {
        {"fresh", Qt::Key_Return, true, "fresh"},
        {"", Qt::Key_Return, true, ""},
        {"fresh", Qt::Key_Escape, false, "start"},
    };
    for (const auto& c : cases) {
        DialogAnswers answers;
        QString title;
        QString prompt;
        QString initial;
        answers.expect(QStringLiteral("InputQuery"), [&](QWidget& widget) {
            auto& dialog = static_cast<QInputDialog&>(widget);
            title = dialog.windowTitle();
            prompt = dialog.labelText();
            auto* line = dialog.findChild<QLineEdit*>();
            initial = line->text();
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, QString::fromLatin1(c.typed));
            QTest::keyClick(line, c.key);
        });
        QtDialogService dialogs;
        std::string value = "start";
        EXPECT_EQ(dialogs.InputQuery("New Folder", "Folder Name:", value), c.answered) << c.typed << ' ' << c.key;
        EXPECT_EQ(value, c.value) << c.typed << ' ' << c.key;
        EXPECT_EQ(title.toStdString(), "New Folder");
        EXPECT_EQ(prompt.toStdString(), "Folder Name:");
        EXPECT_EQ(initial.toStdString(), "start");
        EXPECT_EQ(answers.pending(), 0);
    }
}

// A prompt shows as it is written: "&" in it (a file name's) is no shortcut mark.
TEST(QtDialogServiceTest, InputQueryShowsThePromptAsWritten)
{
    DialogAnswers answers;
    QString shown;
    answers.expect(QStringLiteral("InputQuery"), [&](QWidget& widget) {
        auto* label = widget.findChild<QLabel*>();
        if (QAccessibleInterface* text = label ? QAccessible::queryAccessibleInterface(label) : nullptr)
            shown = text->text(QAccessible::Name);
        static_cast<QInputDialog&>(widget).reject();
    });
    QtDialogService dialogs;
    std::string value = "a&b.pas";
    EXPECT_FALSE(dialogs.InputQuery("Rename", "New name for \"a&b.pas\":", value));
    EXPECT_EQ(shown.toStdString(), "New name for \"a&b.pas\":");
    EXPECT_EQ(answers.pending(), 0);
}

} // namespace
} // namespace workbench::test
