#include "QtDialogService.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>

#include <algorithm>
#include <cstdio>

namespace workbench {

namespace {
struct ButtonPair {
    vcl::TMsgDlgBtn model;
    QMessageBox::StandardButton qt;
    vcl::TModalResult result;
};

constexpr ButtonPair Buttons[] = {
    {vcl::mbYes, QMessageBox::Yes, vcl::mrYes},
    {vcl::mbNo, QMessageBox::No, vcl::mrNo},
    {vcl::mbOK, QMessageBox::Ok, vcl::mrOk},
    {vcl::mbCancel, QMessageBox::Cancel, vcl::mrCancel},
    {vcl::mbAbort, QMessageBox::Abort, vcl::mrAbort},
    {vcl::mbRetry, QMessageBox::Retry, vcl::mrRetry},
    {vcl::mbIgnore, QMessageBox::Ignore, vcl::mrIgnore},
    {vcl::mbAll, QMessageBox::YesToAll, vcl::mrAll},
    {vcl::mbNoToAll, QMessageBox::NoToAll, vcl::mrNoToAll},
    {vcl::mbYesToAll, QMessageBox::YesToAll, vcl::mrYesToAll},
    {vcl::mbHelp, QMessageBox::Help, vcl::mrNone},
    {vcl::mbClose, QMessageBox::Close, vcl::mrClose},
};

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}
} // namespace

QMessageBox::StandardButtons QtDialogService::standardButtons(vcl::TMsgDlgButtons buttons)
{
    QMessageBox::StandardButtons result;
    for (const ButtonPair& pair : Buttons)
        if (buttons.Contains(pair.model))
            result |= pair.qt;
    return result ? result : QMessageBox::Ok;
}

vcl::TModalResult QtDialogService::modalResult(QMessageBox::StandardButton button)
{
    // mbAll and mbYesToAll share Qt's "Yes to All"; the later one (Yes to all) wins.
    if (button == QMessageBox::YesToAll)
        return vcl::mrYesToAll;
    for (const ButtonPair& pair : Buttons)
        if (pair.qt == button)
            return pair.result;
    return vcl::mrCancel;
}

QMessageBox::Icon QtDialogService::icon(vcl::TMsgDlgType type)
{
    switch (type) {
    case vcl::mtWarning: return QMessageBox::Warning;
    case vcl::mtError: return QMessageBox::Critical;
    case vcl::mtInformation: return QMessageBox::Information;
    case vcl::mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

QString QtDialogService::title(vcl::TMsgDlgType type)
{
    switch (type) {
    case vcl::mtWarning: return QApplication::translate("QtDialogService", "Warning");
    case vcl::mtError: return QApplication::translate("QtDialogService", "Error");
    case vcl::mtInformation: return QApplication::translate("QtDialogService", "Information");
    case vcl::mtConfirmation: return QApplication::translate("QtDialogService", "Confirm");
    default: return QApplication::applicationDisplayName();
    }
}

vcl::TModalResult QtDialogService::MessageDlg(const std::string& aText, vcl::TMsgDlgType aType,
                                              vcl::TMsgDlgButtons aButtons, int aHelpContext)
{
    static_cast<void>(aHelpContext);
    QMessageBox box(icon(aType), title(aType), QString::fromStdString(aText), standardButtons(aButtons), dialogParent());
    box.setObjectName(QStringLiteral("MessageDlg"));
    const vcl::TModalResult result = modalResult(static_cast<QMessageBox::StandardButton>(box.exec()));
    if (result == vcl::mrYesToAll && aButtons.Contains(vcl::mbAll) && !aButtons.Contains(vcl::mbYesToAll))
        return vcl::mrAll;
    return result;
}

bool QtDialogService::InputQuery(const std::string& aCaption, const std::string& aPrompt, std::string& aValue)
{
    QInputDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(QString::fromStdString(aCaption));
    // The prompt's label is the line's buddy, which reads "&" as the mark of a shortcut; a
    // prompt is shown as it is written ("New name for "a&b.pas":").
    dialog.setLabelText(QString::fromStdString(aPrompt).replace(QLatin1Char('&'), QStringLiteral("&&")));
    dialog.setTextValue(QString::fromStdString(aValue));
    // Wide enough for its title, which the window manager shows with the program's name and
    // its buttons. The dialog's layout sets its size from its parts, so the prompt is widened.
    const QString title = dialog.windowTitle() + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
    if (auto* prompt = dialog.findChild<QLabel*>())
        prompt->setMinimumWidth(std::max(260, dialog.fontMetrics().horizontalAdvance(title) + 100));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    aValue = dialog.textValue().toStdString();
    return true;
}

void QtDialogService::ShowMessage(const std::string& aText)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromStdString(aText),
                    QMessageBox::Ok, dialogParent());
    box.setObjectName(QStringLiteral("ShowMessage"));
    box.exec();
}

void QtDialogService::ShowException(const std::string& aMessage)
{
    // Also on the error stream, where a run without a screen (or a test) can see it.
    std::fprintf(stderr, "%s\n", aMessage.c_str());
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), QString::fromStdString(aMessage),
                    QMessageBox::Ok, dialogParent());
    box.setObjectName(QStringLiteral("ShowException"));
    box.exec();
}

} // namespace workbench
