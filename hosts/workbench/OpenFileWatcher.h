#pragma once
// Follows the files open in the editor on disk by what they are rather than by their names. When a
// file is watched, the identity (device and inode) of the file and of each folder on its path is
// taken, and the folders on the path are watched. A change the system reports in one of them leads,
// a short while later (so that a program that renames a file and writes a new one in its place is
// seen done), to a look at every file: one still at its path stays; one that is not is looked for
// by those identities from the top folder down, so that a file renamed, or under a folder renamed,
// is found under its new name; one found nowhere, or found where another watched file is, is gone
// (deleted, moved to the trash or into another folder). A gone file that comes back to its path is
// there again. The same serves the renames and removals of the workbench's own tree and those of
// any other program. The files themselves are watched as well: one whose content on disk is not
// what it was when it was last watched (read or saved: its size, time of change or identity
// differ) has changed.
#include <QFileSystemWatcher>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <sys/types.h>

#include <vector>

namespace workbench {

class OpenFileWatcher : public QObject {
    Q_OBJECT

public:
    explicit OpenFileWatcher(QObject* parent = nullptr);

    // How long after the first reported change the files are looked at, in milliseconds.
    static constexpr int Delay = 200;

    // Follows the file at that absolute, clean path from now on; watched already, its identity is
    // taken again (as after it was saved). A path where nothing is counts as gone.
    void watch(const QString& path);
    void unwatch(const QString& path);
    // Looks at every file now, as a reported change does after Delay.
    void check();

signals:
    // The file at oldPath is now at newPath; it is watched under newPath.
    void renamed(const QString& oldPath, const QString& newPath);
    // The file is no longer at its path, nor anywhere it could be followed to.
    void removed(const QString& path);
    // A file that was gone is at its path again.
    void restored(const QString& path);
    // The file at its path is not the one last watched there, or its content changed since.
    void changed(const QString& path);

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    // When and how far a file was last written.
    struct Stamp {
        qint64 size = -1;
        qint64 changedAt = 0; // nanoseconds
        bool operator==(const Stamp&) const = default;
    };
    struct File {
        // "/", then each folder on the path, then the file; empty when any is missing.
        std::vector<Identity> chain;
        Stamp stamp;
        bool gone = false;
    };

    static Stamp stampOf(const QString& path);

    static std::vector<Identity> chainOf(const QString& path);
    // Where the file of that chain is now, going down from "/" by the names of the old path
    // where they still hold the same entries and by identity where they do not; empty when it
    // is nowhere on that way.
    static QString locate(const QString& path, const std::vector<Identity>& chain);
    void updateWatches();

    QFileSystemWatcher m_watcher;
    QTimer m_delay;
    QMap<QString, File> m_files;
};

} // namespace workbench
