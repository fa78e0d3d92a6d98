#pragma once
// One workbench for each user and graphical session: a start that finds a running workbench on
// its display hands its paths over a local socket and ends, so that a double click in a file
// manager opens the file in the window that is there instead of a second window. A start on
// another display (another X display, another Wayland session) runs a workbench of its own there.
// The running workbench listens on the socket and reports each hand-off once the paths have been
// taken in.
//
// The socket is $XDG_RUNTIME_DIR/org.kavrin.Workbench-SESSION (a folder only its user can
// enter), else <temp>/org.kavrin.Workbench-<uid>-SESSION, which is used only when that user owns
// it; SESSION is sessionName(). The message is a QDataStream of a mark and the paths, made
// absolute by the start that sends them; the running workbench answers one byte once it has read
// them, before it opens them.
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace workbench {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        HandedOff, // a running workbench took the paths: this start ends
        Listening, // this start is the workbench that later starts hand their paths to
        Alone,     // neither (a workbench that does not answer, a socket that cannot be made):
                   // this start runs by itself
    };

    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user and session, from the environment and the Qt platform in use.
    static QString defaultServerName();
    // The session part of the socket's name: the Wayland display for the Wayland platform (a name
    // in the runtime folder, or a path), the X display without its screen number for X11
    // (":0.1" and ":0" are one display), else the platform's own name ("offscreen"). Characters
    // that do not belong in a file name become '_'; a long name is shortened to a digest.
    static QString sessionName(const QString& platform, const QString& waylandDisplay, const QString& x11Display);

    // Hands the paths to the running workbench, else listens for later starts.
    Claim claim(const QStringList& absolutePaths);
    const QString& serverName() const { return m_name; }

    // How long a start waits for the running workbench's answer: a workbench that is still
    // starting answers once its event loop runs.
    static constexpr int AnswerTimeoutMs = 10000;

signals:
    // Paths another start handed over, delivered from the event loop.
    void pathsReceived(const QStringList& paths);

private:
    enum class HandOff { Taken, NobodyListens, NoAnswer };
    HandOff handOff(const QStringList& paths) const;
    bool listen();
    // Whether the socket file is this user's (or there is none): only then is it ours to use.
    bool socketIsOurs() const;
    void receive();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace workbench
