#include "FailureWindow.h"

#include <cstdlib>
#include <string_view>

#if KAVRIN_SVN_WINDOW
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <iostream>
#endif

namespace kavrinsvn {

namespace {

#if KAVRIN_SVN_WINDOW
bool IsSet(const char* aName)
{
    const char* value = std::getenv(aName);
    return value && *value;
}

constexpr const char* Title = "Kavrin Subversion";

// What the message handler needs: it is a plain function.
int FailureStatus = 1;
std::string FirstWarning; // the cause Qt gives before it gives up

// Qt's own messages while the window is made: its warnings (a missing runtime folder, say) are
// no news to the user, who is being told of a failure already; the first is kept as the reason
// in case Qt cannot open the display, which it treats as fatal and would abort on.
void OnQtMessage(QtMsgType aType, const QMessageLogContext&, const QString& aMessage)
{
    const std::string message = aMessage.toStdString();
    if (aType != QtFatalMsg) {
        if (aType != QtDebugMsg && aType != QtInfoMsg && FirstWarning.empty())
            FirstWarning = message;
        return;
    }
    const std::string reason = FirstWarning.empty() ? message.substr(0, message.find('\n')) : FirstWarning;
    std::cerr << "kavrin-svn: the failure could not be shown in a window: " << reason << std::endl;
    std::_Exit(FailureStatus);
}
#endif

} // namespace

bool HasDisplay()
{
#if KAVRIN_SVN_WINDOW
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        return false;
    // The first platform Qt would try, without its options: "offscreen", "xcb:…", "wayland;xcb".
    const char* variable = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platforms = variable ? variable : "";
    const std::string_view first = platforms.substr(0, platforms.find_first_of(";:"));
    return first != "offscreen" && first != "minimal";
#else
    return false; // built without Qt: no window to show
#endif
}

void ShowFailureWindow([[maybe_unused]] const std::string& aText, [[maybe_unused]] int aStatus)
{
#if KAVRIN_SVN_WINDOW
    FailureStatus = aStatus;
    qInstallMessageHandler(OnQtMessage);
    static int argc = 1;
    static char name[] = "kavrin-svn";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QString text = QString::fromStdString(aText);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(Title), text, QMessageBox::Ok);
    // Paths and commands in the text can be selected and copied, for a report or a shell.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
    qInstallMessageHandler(nullptr);
#endif
}

} // namespace kavrinsvn
