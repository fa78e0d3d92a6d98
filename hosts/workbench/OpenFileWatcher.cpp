#include "OpenFileWatcher.h"

#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

namespace workbench {

namespace {

std::optional<struct stat> statOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The folders on the path, from "/" down to the one that holds the file.
QStringList foldersOf(const QString& path)
{
    QStringList folders{QStringLiteral("/")};
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        folders << joined(folders.back(), parts[i]);
    return folders;
}

} // namespace

OpenFileWatcher::OpenFileWatcher(QObject* parent) : QObject(parent)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(Delay);
    connect(&m_delay, &QTimer::timeout, this, &OpenFileWatcher::check);
    // From the first report on, not the last: a folder that changes all the time (the home
    // folder, /tmp) must not put the look off for ever.
    const auto later = [this] {
        if (!m_delay.isActive())
            m_delay.start();
    };
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, later);
    // A file written where it is: its folder's entries stay as they were.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, later);
}

OpenFileWatcher::Stamp OpenFileWatcher::stampOf(const QString& path)
{
    const std::optional<struct stat> info = statOf(path);
    if (!info)
        return {};
    return {static_cast<qint64>(info->st_size),
            static_cast<qint64>(info->st_mtim.tv_sec) * 1000000000 + info->st_mtim.tv_nsec};
}

std::vector<OpenFileWatcher::Identity> OpenFileWatcher::chainOf(const QString& path)
{
    std::vector<Identity> chain;
    QStringList paths = foldersOf(path);
    paths << path;
    for (const QString& at : std::as_const(paths)) {
        const std::optional<struct stat> info = statOf(at);
        if (!info)
            return {};
        chain.push_back({info->st_dev, info->st_ino});
    }
    return chain;
}

QString OpenFileWatcher::locate(const QString& path, const std::vector<Identity>& chain)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (chain.size() != static_cast<std::size_t>(parts.size()) + 1)
        return {};
    const auto identityOf = [](const QString& at) -> std::optional<Identity> {
        const std::optional<struct stat> info = statOf(at);
        if (!info)
            return std::nullopt;
        return Identity{info->st_dev, info->st_ino};
    };
    QString at = QStringLiteral("/");
    if (identityOf(at) != chain[0])
        return {};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Identity& wanted = chain[static_cast<std::size_t>(i) + 1];
        if (const QString named = joined(at, parts[i]); identityOf(named) == wanted) {
            at = named;
            continue;
        }
        // Renamed at this level: the entry of the folder that is what the old name was.
        DIR* folder = ::opendir(QFile::encodeName(at).constData());
        if (!folder)
            return {};
        QString found;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            struct stat info {};
            if (::fstatat(::dirfd(folder), entry->d_name, &info, 0) == 0 && Identity{info.st_dev, info.st_ino} == wanted) {
                found = QFile::decodeName(entry->d_name);
                break;
            }
        }
        ::closedir(folder);
        if (found.isEmpty())
            return {};
        at = joined(at, found);
    }
    return at;
}

void OpenFileWatcher::watch(const QString& path)
{
    File& file = m_files[path];
    file.chain = chainOf(path);
    file.stamp = stampOf(path);
    file.gone = file.chain.empty();
    updateWatches();
}

void OpenFileWatcher::unwatch(const QString& path)
{
    if (m_files.remove(path) > 0)
        updateWatches();
}

void OpenFileWatcher::check()
{
    // Worked out first and told afterwards: whoever hears of a change may watch and unwatch.
    struct Change {
        enum Kind { Renamed, Removed, Restored, Changed } kind;
        QString path;
        QString newPath;
    };
    std::vector<Change> changes;
    QMap<QString, File> files;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const QString& path = it.key();
        File file = it.value();
        if (const std::optional<struct stat> info = statOf(path); info && S_ISREG(info->st_mode)) {
            // Still at its path, perhaps a new file of the same name (saved as a copy that
            // replaced it): that is the file now.
            const bool replaced =
                file.chain.empty() || !(file.chain.back() == Identity{info->st_dev, info->st_ino});
            if (file.gone || replaced)
                file.chain = chainOf(path);
            // The file watched before is another one: the new one is watched from here on.
            if (replaced && m_watcher.files().contains(path))
                m_watcher.removePath(path);
            if (file.gone)
                changes.push_back({Change::Restored, path, {}});
            if (const Stamp now = stampOf(path); replaced || !(now == file.stamp)) {
                file.stamp = now;
                changes.push_back({Change::Changed, path, {}});
            }
            file.gone = file.chain.empty();
            files.insert(path, file);
            continue;
        }
        if (!file.gone) {
            const QString now = locate(path, file.chain);
            if (!now.isEmpty() && !m_files.contains(now) && !files.contains(now)) {
                file.chain = chainOf(now);
                files.insert(now, file);
                changes.push_back({Change::Renamed, path, now});
                continue;
            }
            file.gone = true;
            changes.push_back({Change::Removed, path, {}});
        }
        files.insert(path, file);
    }
    m_files = files;
    updateWatches();
    for (const Change& change : changes) {
        switch (change.kind) {
        case Change::Renamed: emit renamed(change.path, change.newPath); break;
        case Change::Removed: emit removed(change.path); break;
        case Change::Restored: emit restored(change.path); break;
        case Change::Changed: emit changed(change.path); break;
        }
    }
}

void OpenFileWatcher::updateWatches()
{
    // Every folder on the way to each file that is there: a rename at any level shows as a
    // change in the folder above it.
    QSet<QString> wanted;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        for (const QString& folder : foldersOf(it.key())) {
            if (wanted.contains(folder))
                continue;
            const std::optional<struct stat> info = statOf(folder);
            if (!info || !S_ISDIR(info->st_mode))
                break;
            wanted.insert(folder);
        }
    // And the files that are there, for what is written into them.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        if (!it.value().gone)
            wanted.insert(it.key());
    const QStringList watched = m_watcher.directories() + m_watcher.files();
    QStringList stale;
    for (const QString& folder : watched)
        if (!wanted.contains(folder))
            stale << folder;
    if (!stale.isEmpty())
        m_watcher.removePaths(stale);
    QStringList added;
    for (const QString& folder : std::as_const(wanted))
        if (!watched.contains(folder))
            added << folder;
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

} // namespace workbench
