#include "SingleInstance.h"

#include "ApplicationId.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <unistd.h>

namespace workbench {

namespace {
constexpr quint32 Mark = 0x4B564E31; // "KVN1"
constexpr char Taken = 'K';
constexpr int ConnectTimeoutMs = 1000;
// A sender that stops half-way is dropped after this long.
constexpr int ReceiveTimeoutMs = 10000;
constexpr qsizetype MaxSessionNameLength = 32;
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent) : QObject(parent), m_name(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::sessionName(const QString& platform, const QString& waylandDisplay, const QString& x11Display)
{
    QString name;
    if (platform.startsWith(QLatin1String("wayland"))) {
        name = waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay;
    } else if (platform == QLatin1String("xcb")) {
        // [HOST]:NUMBER[.SCREEN]; the screen number picks a screen of the same display.
        QString display = x11Display;
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
        if (colon >= 0 && dot > colon)
            display.truncate(dot);
        display.replace(QLatin1Char(':'), QLatin1Char('-'));
        name = QStringLiteral("x11") + (display.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral("-")) + display;
    } else {
        name = platform.isEmpty() ? QStringLiteral("none") : platform;
    }
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    // A socket's path has room for about a hundred bytes, and the folder takes its share.
    if (name.size() > MaxSessionNameLength)
        name = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(MaxSessionNameLength));
    return name;
}

QString SingleInstance::defaultServerName()
{
    const QString session = sessionName(QGuiApplication::platformName(), qEnvironmentVariable("WAYLAND_DISPLAY"),
                                        qEnvironmentVariable("DISPLAY"));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("%1-%2").arg(QLatin1String(ApplicationId), session));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2-%3").arg(QLatin1String(ApplicationId)).arg(::getuid()).arg(session));
}

bool SingleInstance::socketIsOurs() const
{
    const QFileInfo socket(m_name);
    return !socket.exists() || socket.ownerId() == ::getuid();
}

SingleInstance::HandOff SingleInstance::handOff(const QStringList& paths) const
{
    if (!socketIsOurs())
        return HandOff::NobodyListens;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return HandOff::NobodyListens;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << Mark << paths;
    socket.write(message);
    if (!socket.waitForBytesWritten(AnswerTimeoutMs))
        return HandOff::NoAnswer;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(AnswerTimeoutMs))
            return HandOff::NoAnswer;
    char answer = 0;
    socket.getChar(&answer);
    return answer == Taken ? HandOff::Taken : HandOff::NoAnswer;
}

bool SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::receive);
    }
    return m_server->listen(m_name);
}

SingleInstance::Claim SingleInstance::claim(const QStringList& absolutePaths)
{
    switch (handOff(absolutePaths)) {
    case HandOff::Taken:
        return Claim::HandedOff;
    case HandOff::NoAnswer:
        return Claim::Alone; // a workbench runs but does not answer: this start runs by itself
    case HandOff::NobodyListens:
        break;
    }
    if (listen())
        return Claim::Listening;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return Claim::Alone;
    // Another start may have begun to listen in between; else the socket was left by a workbench
    // that is gone, and this one takes its place.
    switch (handOff(absolutePaths)) {
    case HandOff::Taken:
        return Claim::HandedOff;
    case HandOff::NoAnswer:
        return Claim::Alone;
    case HandOff::NobodyListens:
        break;
    }
    if (!socketIsOurs() || !QLocalServer::removeServer(m_name))
        return Claim::Alone;
    return listen() ? Claim::Listening : Claim::Alone;
}

void SingleInstance::receive()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(ReceiveTimeoutMs, socket, [socket] { socket->abort(); });
        auto read = [this, socket] {
            QDataStream in(socket);
            in.setVersion(QDataStream::Qt_6_0);
            in.startTransaction();
            quint32 mark = 0;
            QStringList paths;
            in >> mark >> paths;
            if (!in.commitTransaction())
                return; // the rest is still to come
            if (mark != Mark) {
                socket->abort();
                return;
            }
            socket->putChar(Taken);
            socket->flush();
            socket->disconnectFromServer();
            // Opened from the event loop, once the sender has its answer and has gone.
            QTimer::singleShot(0, this, [this, paths] { emit pathsReceived(paths); });
        };
        connect(socket, &QLocalSocket::readyRead, socket, read);
        if (socket->bytesAvailable() > 0)
            read();
    }
}

} // namespace workbench
