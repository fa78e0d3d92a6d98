// kavrin_drop_target: another program to drop files on, for the drag tests under a real X server.
//
// usage: kavrin_drop_target RECORD X Y
// Shows a window at X, Y that takes drops of "text/uri-list". Once the window is shown it prints
// "ready X Y WIDTH HEIGHT" (its place on the screen) on standard output, and "enter" each time a
// drag of URIs comes over it. Each drop is
// written to RECORD, whole (a temporary file, then a rename): a line "actions copy move link"
// naming the actions the source offered, a line "action copy" with the one it took, then the
// URI list exactly as it arrived; the window shows the list too. It quits by itself after a
// minute.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

constexpr const char* UriList = "text/uri-list";

QByteArray actionNames(Qt::DropActions actions)
{
    QByteArrayList names;
    if (actions & Qt::CopyAction)
        names << "copy";
    if (actions & Qt::MoveAction)
        names << "move";
    if (actions & Qt::LinkAction)
        names << "link";
    return names.isEmpty() ? QByteArray("none") : names.join(' ');
}

class Target : public QLabel {
public:
    explicit Target(QString record) : m_record(std::move(record))
    {
        setObjectName(QStringLiteral("DropTarget"));
        setWindowTitle(QStringLiteral("Drop target"));
        setText(QStringLiteral("Drop files here"));
        setAlignment(Qt::AlignCenter);
        setAcceptDrops(true);
        resize(300, 200);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        take(event);
        if (event->isAccepted()) {
            std::printf("enter\n");
            std::fflush(stdout);
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override { take(event); }
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasFormat(QString::fromLatin1(UriList)))
            return;
        const Qt::DropActions offered = event->possibleActions();
        event->setDropAction(offered & Qt::CopyAction ? Qt::CopyAction : event->proposedAction());
        event->accept();
        QByteArray text = "actions " + actionNames(offered) + "\naction " + actionNames(event->dropAction()) + '\n';
        text += event->mimeData()->data(QString::fromLatin1(UriList));
        QFile out(m_record + QStringLiteral(".part"));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(text);
            out.close();
            QFile::remove(m_record);
            out.rename(m_record);
        }
        // What arrived, for whoever looks at the window.
        setText(QStringLiteral("Dropped:\n") + QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(UriList))));
    }

private:
    // A drag of URIs is welcome, as a copy when it offers one.
    void take(QDragMoveEvent* event)
    {
        if (!event->mimeData()->hasFormat(QString::fromLatin1(UriList)))
            return;
        if (event->possibleActions() & Qt::CopyAction)
            event->setDropAction(Qt::CopyAction);
        event->accept();
    }

    QString m_record;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: kavrin_drop_target RECORD X Y\n");
        return 2;
    }
    Target target(arguments[1]);
    target.move(arguments[2].toInt(), arguments[3].toInt());
    target.show();
    // Told once the window is on the screen, where a window manager may have moved it.
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, &target, [&target, &ready] {
        if (!target.windowHandle() || !target.windowHandle()->isExposed())
            return;
        ready.stop();
        const QRect frame(target.mapToGlobal(QPoint(0, 0)), target.size());
        std::printf("ready %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
        std::fflush(stdout);
    });
    ready.start(20);
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return QApplication::exec();
}
