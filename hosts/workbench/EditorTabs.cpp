#include "EditorTabs.h"

#include "OpenFileWatcher.h"
#include "PascalHighlighter.h"
#include "WorkbenchIDE.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace workbench {

namespace {
const char* const FileProperty = "kavrinFileName";
const char* const OnDiskProperty = "kavrinOnDisk";
const char* const RemovedProperty = "kavrinRemoved";

bool isPascal(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("pas") || suffix == QLatin1String("dpr") || suffix == QLatin1String("dpk") ||
           suffix == QLatin1String("inc") || suffix == QLatin1String("dfm");
}

// A source editor that takes a drag of files as files to open, and any other drag (text) as
// an editor does.
class SourceEdit : public QPlainTextEdit {
public:
    explicit SourceEdit(EditorTabs& tabs) : m_tabs(tabs) {}

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!takeFiles(event))
            QPlainTextEdit::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (!takeFiles(event))
            QPlainTextEdit::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent* event) override
    {
        const QStringList files = EditorTabs::droppedFiles(event->mimeData());
        if (files.isEmpty())
            return QPlainTextEdit::dropEvent(event);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit m_tabs.filesDropped(files);
    }

private:
    bool takeFiles(QDragMoveEvent* event)
    {
        if (EditorTabs::droppedFiles(event->mimeData()).isEmpty())
            return false;
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return true;
    }

    EditorTabs& m_tabs;
};
} // namespace

QStringList EditorTabs::droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

void EditorTabs::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void EditorTabs::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedFiles(event->mimeData()).isEmpty())
        return QTabWidget::dragMoveEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void EditorTabs::dropEvent(QDropEvent* event)
{
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return QTabWidget::dropEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit filesDropped(files);
}

QPlainTextEdit* EditorTabs::createEditor(const QString& fileName, bool onDisk)
{
    auto* edit = new SourceEdit(*this);
    edit->setProperty(FileProperty, fileName);
    edit->setProperty(OnDiskProperty, onDisk);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

EditorTabs::EditorTabs(WorkbenchIDE& ide, QWidget* parent) : QTabWidget(parent), m_ide(ide)
{
    setObjectName(QStringLiteral("EditorTabs"));
    setTabsClosable(true);
    setMovable(true);
    setDocumentMode(true);
    setAcceptDrops(true);
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) { closeTab(index); });
    connect(this, &QTabWidget::currentChanged, this, &EditorTabs::activated);
    m_watcher = new OpenFileWatcher(this);
    connect(m_watcher, &OpenFileWatcher::renamed, this, [this](const QString& oldName, const QString& newName) {
        if (const int index = indexOf(oldName); index >= 0)
            followRename(index, newName);
    });
    connect(m_watcher, &OpenFileWatcher::removed, this, [this](const QString& name) { setRemoved(name, true); });
    connect(m_watcher, &OpenFileWatcher::restored, this, [this](const QString& name) { setRemoved(name, false); });
    connect(m_watcher, &OpenFileWatcher::changed, this, &EditorTabs::changedOnDisk);
}

EditorTabs::~EditorTabs() = default;

QString EditorTabs::fileName(int index) const
{
    const QWidget* page = widget(index);
    return page ? page->property(FileProperty).toString() : QString();
}

int EditorTabs::indexOf(const QString& fileName) const
{
    for (int i = 0; i < count(); ++i)
        if (this->fileName(i) == fileName)
            return i;
    return -1;
}

QPlainTextEdit* EditorTabs::editor(int index) const
{
    return qobject_cast<QPlainTextEdit*>(widget(index));
}

bool EditorTabs::modified(int index) const
{
    const QPlainTextEdit* e = editor(index);
    return e && e->document()->isModified();
}

void EditorTabs::changedOnDisk(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return;
    const QString native = QDir::toNativeSeparators(name);
    if (modified(index)) {
        const QPointer<QWidget> page = widget(index);
        QMessageBox box(QMessageBox::Question, tr("File Changed"),
                        tr("%1 was changed on disk by another program.\nRead it again and lose the changes made here?")
                            .arg(native),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("FileChanged"));
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes || !page) {
            emit statusMessage(tr("%1 was changed on disk; the changes made here are kept.").arg(native));
            return;
        }
        if (reload(indexOf(page)))
            emit statusMessage(tr("%1 was read again: another program changed it.").arg(native));
        return;
    }
    if (reload(index))
        emit statusMessage(tr("%1 was read again: another program changed it.").arg(native));
}

bool EditorTabs::reload(int index)
{
    QPlainTextEdit* edit = editor(index);
    if (!edit)
        return false;
    const QString path = fileName(index);
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.read(MaxFileSize + 1) : QByteArray();
    if (!file.isOpen() || bytes.size() > MaxFileSize) {
        emit statusMessage(tr("Cannot read %1 again").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // Where the user was, as near as the new text allows.
    const int position = edit->textCursor().position();
    const int vertical = edit->verticalScrollBar()->value();
    const int horizontal = edit->horizontalScrollBar()->value();
    edit->setPlainText(QString::fromUtf8(bytes));
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(std::min(position, edit->document()->characterCount() - 1));
    edit->setTextCursor(cursor);
    edit->verticalScrollBar()->setValue(vertical);
    edit->horizontalScrollBar()->setValue(horizontal);
    edit->document()->setModified(false);
    return true;
}

bool EditorTabs::removed(int index) const
{
    const QWidget* page = widget(index);
    return page && page->property(RemovedProperty).toBool();
}

QString EditorTabs::tabLabel(const QString& text)
{
    QString label = text;
    return label.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void EditorTabs::offerExternalProgram(const QString& path, qint64 size)
{
    const QString native = QDir::toNativeSeparators(path);
    const QString text = tr("%1 is too large for the editor (%2 MB; the editor opens files up to %3 MB).")
                             .arg(native)
                             .arg(double(size) / (1024 * 1024), 0, 'f', 1)
                             .arg(MaxFileSize / (1024 * 1024));
    emit statusMessage(text);
    // Not modal: the file may have come from the command line or another start, with nobody
    // there yet to answer.
    auto* box = new QMessageBox(QMessageBox::Information, tr("File Too Large"), text, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("largeFileBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* external = nullptr;
    if (openExternally) {
        box->setInformativeText(tr("Open it with the system's program instead?"));
        external = box->addButton(tr("Open with System Program"), QMessageBox::AcceptRole);
    }
    box->addButton(QMessageBox::Close);
    connect(box, &QMessageBox::finished, this, [this, box, external, path, native] {
        if (!external || box->clickedButton() != external || !openExternally)
            return;
        if (!openExternally(path))
            emit statusMessage(tr("No program could open %1").arg(native));
    });
    box->open();
}

bool EditorTabs::openFile(const QString& name)
{
    const QString path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    if (const int open = indexOf(path); open >= 0) {
        // Opened again, as the IDE does it: the IDE notifiers hear of the opening once more (the
        // module stays the one it was) and the tab becomes current, activating its view.
        const QPointer<QWidget> page = widget(open);
        m_ide.openModule(path.toStdString());
        if (page && indexOf(page) >= 0)
            setCurrentWidget(page);
        return true;
    }
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        emit statusMessage(tr("Cannot open %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (info.size() > MaxFileSize) {
        offerExternalProgram(path, info.size());
        return false;
    }
    // The file may have grown since it was measured: never read past the limit.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize) {
        offerExternalProgram(path, bytes.size());
        return false;
    }
    const QString text = QString::fromUtf8(bytes);

    QPlainTextEdit* edit = createEditor(path, true);
    edit->setPlainText(text);
    edit->document()->setModified(false);
    if (isPascal(path))
        new PascalHighlighter(edit->document());
    connect(edit->document(), &QTextDocument::modificationChanged, this, [this, edit] { updateTitle(indexOf(edit)); });

    {
        // The tab becomes current only once the file's module exists and the IDE was told.
        const QSignalBlocker blocker(this);
        updateTitle(addTab(edit, QString()));
    }
    m_watcher->watch(path);
    m_ide.openModule(path.toStdString());
    if (currentIndex() != indexOf(edit))
        setCurrentWidget(edit);
    else
        activated(currentIndex());
    emit statusMessage(tr("Opened %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void EditorTabs::newFile(const QString& folder)
{
    QString path;
    do {
        path = QDir(folder).absoluteFilePath(QStringLiteral("Unit%1.pas").arg(++m_untitled));
    } while (QFileInfo::exists(path) || indexOf(path) >= 0);
    const QString unit = QFileInfo(path).completeBaseName();
    QPlainTextEdit* edit = createEditor(path, false);
    edit->setPlainText(QStringLiteral("unit %1;\n\ninterface\n\nimplementation\n\nend.\n").arg(unit));
    new PascalHighlighter(edit->document());
    connect(edit->document(), &QTextDocument::modificationChanged, this, [this, edit] { updateTitle(indexOf(edit)); });
    int index = 0;
    {
        const QSignalBlocker blocker(this);
        index = addTab(edit, QString());
        updateTitle(index);
    }
    m_ide.openModule(path.toStdString());
    edit->document()->setModified(true);
    // Becoming current announces the activation; a tab that is current already is announced here.
    if (currentIndex() == index)
        activated(index);
    else
        setCurrentIndex(index);
}

void EditorTabs::updateTitle(int index)
{
    if (index < 0)
        return;
    QString text = QFileInfo(fileName(index)).fileName();
    if (removed(index))
        text += tr(" (deleted)");
    if (modified(index))
        text += QStringLiteral(" *");
    setTabText(index, tabLabel(text));
    // A new file has no place on disk yet, and no tip.
    const QString native = QDir::toNativeSeparators(fileName(index));
    if (removed(index))
        setTabToolTip(index, tr("%1\nDeleted or moved away: saving asks where to save it.").arg(native));
    else if (widget(index)->property(OnDiskProperty).toBool())
        setTabToolTip(index, native);
}

void EditorTabs::followRename(int index, const QString& newName)
{
    const QString old = fileName(index);
    widget(index)->setProperty(FileProperty, newName);
    updateTitle(index);
    const std::string problem = m_ide.renameModule(old.toStdString(), newName.toStdString());
    if (index == currentIndex())
        emit currentFileChanged(newName);
    emit statusMessage(problem.empty() ? tr("%1 is now %2").arg(QDir::toNativeSeparators(old), QDir::toNativeSeparators(newName))
                                       : QString::fromStdString(problem));
}

void EditorTabs::setRemoved(const QString& name, bool removed)
{
    const int index = indexOf(name);
    if (index < 0 || this->removed(index) == removed)
        return;
    widget(index)->setProperty(RemovedProperty, removed);
    widget(index)->setProperty(OnDiskProperty, !removed);
    updateTitle(index);
    const QString native = QDir::toNativeSeparators(name);
    emit statusMessage(removed ? tr("%1 was deleted or moved away; saving it asks where to save it.").arg(native)
                               : tr("%1 is back on disk.").arg(native));
}

bool EditorTabs::saveTab(int index, const QString& target)
{
    QPlainTextEdit* e = editor(index);
    if (!e)
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        emit statusMessage(tr("Cannot save %1: %2").arg(QDir::toNativeSeparators(target), file.errorString()));
        return false;
    }
    file.write(e->toPlainText().toUtf8());
    if (!file.commit()) {
        emit statusMessage(tr("Cannot save %1: %2").arg(QDir::toNativeSeparators(target), file.errorString()));
        return false;
    }
    const QString old = fileName(index);
    e->setProperty(OnDiskProperty, true);
    e->setProperty(RemovedProperty, false);
    e->document()->setModified(false);
    if (old != target) {
        m_watcher->unwatch(old);
        followRename(index, target);
    }
    m_watcher->watch(target);
    updateTitle(index);
    emit statusMessage(tr("Saved %1").arg(QDir::toNativeSeparators(target)));
    return true;
}

bool EditorTabs::saveCurrent()
{
    const int index = currentIndex();
    if (index < 0)
        return false;
    QString target = fileName(index);
    // A new file, or one deleted or moved away: where to is the user's choice, never a folder
    // that may itself have gone.
    if (!widget(index)->property(OnDiskProperty).toBool()) {
        target = askSaveName(target);
        if (target.isEmpty())
            return false;
    }
    return saveTab(index, target);
}

QString EditorTabs::askSaveName(const QString& fileName)
{
    const QFileInfo info(fileName);
    QString folder = info.absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/"))
        folder = QFileInfo(folder).absolutePath();
    // A dialog of its own name, so that it can be told apart from the other file dialogs.
    QFileDialog dialog(this, tr("Save As"), folder, tr("Pascal units (*.pas);;All files (*)"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::cleanPath(dialog.selectedFiles().front());
}

bool EditorTabs::closeTab(int index, bool ask)
{
    QWidget* page = widget(index);
    if (!page)
        return false;
    if (ask && modified(index)) {
        setCurrentIndex(index);
        const auto answer = QMessageBox::question(
            this, tr("Close"), tr("Save changes to %1?").arg(QFileInfo(fileName(index)).fileName()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Save && !saveCurrent())
            return false;
        index = indexOf(page);
    }
    const QString path = fileName(index);
    m_watcher->unwatch(path);
    m_ide.closeModule(path.toStdString());
    index = indexOf(page);
    if (index >= 0)
        removeTab(index);
    page->deleteLater();
    return true;
}

int EditorTabs::indexOf(QWidget* page) const
{
    return QTabWidget::indexOf(page);
}

bool EditorTabs::closeAll(bool ask)
{
    while (count() > 0)
        if (!closeTab(count() - 1, ask))
            return false;
    return true;
}

void EditorTabs::activated(int index)
{
    const QString path = fileName(index);
    if (WorkbenchModule* module = m_ide.module(path.toStdString()))
        if (WorkbenchEditor* editor = module->editor())
            editor->activateView();
    emit currentFileChanged(path);
}

} // namespace workbench
