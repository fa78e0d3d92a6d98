#pragma once
// The tabbed text editor. Each tab is one open file and one module of the IDE: opening a file
// makes the module and raises file notification 1, closing a tab raises notification 2 and
// drops the module, and a tab becoming current activates a view of its editor (ViewActivated on
// the editor's notifiers). Files dropped on the editor (from the explorer's tree, a file manager)
// are opened, not pasted as text. The tabs follow their files on disk (OpenFileWatcher): a file
// renamed, by the explorer's tree or any other program, keeps its tab under the new name, with
// its module renamed as the IDE renames one (its notifiers hear ModuleRenamed, and the active
// project's reference follows); a file deleted or moved away is marked in its tab, and saving it
// asks where; a file another program changed is read again when its tab holds no changes of its
// own (the cursor and the view stay where they were), and otherwise the user is asked whether to
// read it again and lose them.
#include <QString>
#include <QStringList>
#include <QTabWidget>

#include <functional>

class QMimeData;
class QPlainTextEdit;

namespace workbench {

class OpenFileWatcher;
class WorkbenchIDE;

class EditorTabs : public QTabWidget {
    Q_OBJECT

public:
    EditorTabs(WorkbenchIDE& ide, QWidget* parent = nullptr);
    ~EditorTabs() override;

    // The largest file the editor loads. Text layout of a larger file (one line of hundreds of
    // megabytes above all) costs gigabytes and can bring the program down.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    // Opens the file in a tab; a file that is open already is announced as opened again and its
    // tab made current. False (and a message on the status) when it cannot be read; a file over
    // MaxFileSize is not read and a notice offers the system's program for it.
    bool openFile(const QString& fileName);
    // Opens a file with the desktop's program for its type; set by the workbench.
    std::function<bool(const QString& fileName)> openExternally;
    // A new unit, named after the first free "UnitN.pas" of the folder, not yet on disk.
    void newFile(const QString& folder);
    // Saves the current tab (asking for a name when it has none yet); false when it was not saved.
    bool saveCurrent();
    // Closes a tab, asking first when it holds unsaved changes; false when the user kept it.
    bool closeTab(int index, bool ask = true);
    bool closeAll(bool ask = true);

    QString fileName(int index) const;
    int indexOf(const QString& fileName) const;
    int indexOf(QWidget* page) const;
    QPlainTextEdit* editor(int index) const;
    bool modified(int index) const;
    // Whether the tab's file was deleted or moved away from under it.
    bool removed(int index) const;
    OpenFileWatcher& watcher() const { return *m_watcher; }
    // What a tab shows for a file name: "&" shown as itself, not as a mnemonic.
    static QString tabLabel(const QString& text);

    // The local files a drag carries; none when it carries anything else too.
    static QStringList droppedFiles(const QMimeData* data);

signals:
    void statusMessage(const QString& text);
    void currentFileChanged(const QString& fileName);
    // Files were dropped on a tab's editor or the empty editor area, to be opened.
    void filesDropped(const QStringList& fileNames);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPlainTextEdit* createEditor(const QString& fileName, bool onDisk);
    void activated(int index);
    void updateTitle(int index);
    void offerExternalProgram(const QString& path, qint64 size);
    bool saveTab(int index, const QString& fileName);
    // The save dialog, starting at fileName (or the nearest folder of its path that is there);
    // empty when cancelled.
    QString askSaveName(const QString& fileName);
    // The tab's file is now newName: the tab, its module and the project follow.
    void followRename(int index, const QString& newName);
    void setRemoved(const QString& fileName, bool removed);
    // The file changed on disk: read again, after asking when the tab holds changes of its own.
    void changedOnDisk(const QString& fileName);
    // Reads the tab's file again; false (and a message on the status) when it cannot be read.
    bool reload(int index);

    WorkbenchIDE& m_ide;
    OpenFileWatcher* m_watcher = nullptr;
    int m_untitled = 0;
};

} // namespace workbench
