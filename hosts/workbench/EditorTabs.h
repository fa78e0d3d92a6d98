#pragma once
// The tabbed text editor. Each tab is one open file and one module of the IDE: opening a file
// makes the module and raises file notification 1, closing a tab raises notification 2 and
// drops the module, and a tab becoming current activates a view of its editor (ViewActivated on
// the editor's notifiers). Files dropped on the editor (from the explorer's tree, a file manager)
// are opened, not pasted as text.
#include <QString>
#include <QStringList>
#include <QTabWidget>

#include <functional>

class QMimeData;
class QPlainTextEdit;

namespace workbench {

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

    WorkbenchIDE& m_ide;
    int m_untitled = 0;
};

} // namespace workbench
