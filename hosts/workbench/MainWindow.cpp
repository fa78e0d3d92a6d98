#include "MainWindow.h"

#include "DprojProject.h"
#include "EditorTabs.h"
#include "NativeServices.h"
#include "ProjectView.h"
#include "Renderer.h"
#include "WorkbenchIDE.h"
#include "rtl/Exception.h"
#include "vcl/TAction.h"
#include "vcl/TMenuItem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace workbench {

MainWindow::MainWindow(NativeServices& native, Renderer& renderer) : m_native(native), m_renderer(renderer)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QString::fromLatin1(WorkbenchIDE::ProductName));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    resize(1200, 760);
    m_fileLabel = new QLabel(this);
    m_packageLabel = new QLabel(this);
    statusBar()->addPermanentWidget(m_fileLabel);
    statusBar()->addPermanentWidget(m_packageLabel);
}

MainWindow::~MainWindow() = default;

void MainWindow::attach(WorkbenchIDE& ide)
{
    m_ide = &ide;
    m_tabs = new EditorTabs(ide, this);
    setCentralWidget(m_tabs);
    connect(m_tabs, &EditorTabs::statusMessage, this, [this](const QString& text) { showStatus(text); });
    connect(m_tabs, &EditorTabs::currentFileChanged, this, [this](const QString& file) {
        m_fileLabel->setText(QDir::toNativeSeparators(file));
        updateTitle();
    });
    // Dropped files open as they would from the File menu, projects as the open project; once
    // the drag is over, which may be a drag of the explorer's that is still in its handler.
    connect(m_tabs, &EditorTabs::filesDropped, this, [this](const QStringList& files) {
        for (const QString& file : files)
            openPath(file);
    }, Qt::QueuedConnection);
    ide.openFileHandler = [this](const std::string& fileName) { return m_tabs->openFile(QString::fromStdString(fileName)); };

    m_projectView = new ProjectView(this);
    m_projectDock = new QDockWidget(tr("Project Manager"), this);
    m_projectDock->setObjectName(QStringLiteral("ProjectManager"));
    m_projectDock->setWidget(m_projectView);
    addDockWidget(Qt::RightDockWidgetArea, m_projectDock);
    resizeDocks({m_projectDock}, {240}, Qt::Horizontal);
    connect(m_projectView, &ProjectView::openRequested, this, [this](const QString& path) { m_tabs->openFile(path); });

    addCommands();
    addToolBarCommands();
}

QString MainWindow::startFolder() const
{
    if (m_ide && m_ide->activeProject())
        return m_ide->activeProject()->directory();
    return QDir::currentPath();
}

void MainWindow::addCommands()
{
    using N = NativeServices;
    QStyle* s = style();
    N& n = m_native;
    auto currentEditor = [this]() -> QPlainTextEdit* { return m_tabs->editor(m_tabs->currentIndex()); };

    n.addCommand(N::FileMenu, QStringLiteral("New"), tr("&New"), [this] { m_tabs->newFile(startFolder()); },
                 s->standardIcon(QStyle::SP_FileIcon));
    n.addCommand(N::FileMenu, QStringLiteral("Open"), tr("&Open..."), [this] {
        // A dialog of its own name rather than the static call's, so that it can be told apart.
        QFileDialog dialog(this, tr("Open"), startFolder(),
                           tr("Delphi files (*.pas *.dpr *.dpk *.dfm *.inc);;All files (*)"));
        dialog.setObjectName(QStringLiteral("OpenDialog"));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (dialog.exec() != QDialog::Accepted)
            return;
        for (const QString& file : dialog.selectedFiles())
            m_tabs->openFile(file);
    }, s->standardIcon(QStyle::SP_DialogOpenButton));
    n.addCommand(N::FileMenu, QStringLiteral("OpenProject"), tr("Open &Project..."), [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("Open Project"), startFolder(),
                                                          tr("Delphi projects (*.dproj)"));
        if (!file.isEmpty())
            openProject(file);
    }, s->standardIcon(QStyle::SP_DirOpenIcon));
    n.addCommand(N::FileMenu, QStringLiteral("Save"), tr("&Save"), [this] { m_tabs->saveCurrent(); },
                 s->standardIcon(QStyle::SP_DialogSaveButton));
    n.addCommand(N::FileMenu, QStringLiteral("Close"), tr("&Close"), [this] {
        if (m_tabs->currentIndex() >= 0)
            m_tabs->closeTab(m_tabs->currentIndex());
    });
    n.addSeparator(N::FileMenu);
    n.addCommand(N::FileMenu, QStringLiteral("Exit"), tr("E&xit"), [this] { close(); });

    n.addCommand(N::EditMenu, QStringLiteral("Undo"), tr("&Undo"), [currentEditor] {
        if (QPlainTextEdit* e = currentEditor())
            e->undo();
    });
    n.addCommand(N::EditMenu, QStringLiteral("Redo"), tr("&Redo"), [currentEditor] {
        if (QPlainTextEdit* e = currentEditor())
            e->redo();
    });
    n.addSeparator(N::EditMenu);
    n.addCommand(N::EditMenu, QStringLiteral("Cut"), tr("Cu&t"), [currentEditor] {
        if (QPlainTextEdit* e = currentEditor())
            e->cut();
    });
    n.addCommand(N::EditMenu, QStringLiteral("Copy"), tr("&Copy"), [currentEditor] {
        if (QPlainTextEdit* e = currentEditor())
            e->copy();
    });
    n.addCommand(N::EditMenu, QStringLiteral("Paste"), tr("&Paste"), [currentEditor] {
        if (QPlainTextEdit* e = currentEditor())
            e->paste();
    });
    n.addCommand(N::EditMenu, QStringLiteral("SelectAll"), tr("Select &All"), [currentEditor] {
        if (QPlainTextEdit* e = currentEditor())
            e->selectAll();
    });

    vcl::TAction* projectManager = n.addCommand(N::ViewMenu, QStringLiteral("ProjectManager"), tr("&Project Manager"),
                                                [this] { m_projectDock->setVisible(!m_projectDock->isVisible()); });
    projectManager->OnUpdate = [this, projectManager](vcl::TObject*) { projectManager->SetChecked(m_projectDock->isVisible()); };

    n.addCommand(N::ProjectMenu, QStringLiteral("AddToProject"), tr("&Add to Project..."), [this] { addFileToProject(); });
    vcl::TAction* viewSource = n.addCommand(N::ProjectMenu, QStringLiteral("ViewSource"), tr("&View Source"), [this] {
        if (m_ide->activeProject())
            m_tabs->openFile(m_ide->activeProject()->mainSource());
    });
    auto hasProject = [this](vcl::TAction* a) { a->SetEnabled(m_ide && m_ide->activeProject()); };
    viewSource->OnUpdate = [hasProject, viewSource](vcl::TObject*) { hasProject(viewSource); };

    n.addCommand(N::ToolsMenu, QStringLiteral("Packages"), tr("&Installed Packages..."), [this] {
        QMessageBox::information(this, tr("Installed Packages"), m_packageLabel->toolTip().isEmpty()
                                                                     ? tr("No package is loaded.")
                                                                     : m_packageLabel->toolTip());
    });
    n.addCommand(N::HelpMenu, QStringLiteral("About"), tr("&About %1").arg(QString::fromLatin1(WorkbenchIDE::ProductName)),
                 [this] { showAbout(); });

    // Shortcuts belong to the rendered actions.
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"mnNew", QKeySequence::New},     {"mnOpen", QKeySequence::Open},   {"mnSave", QKeySequence::Save},
        {"mnClose", QKeySequence::Close}, {"mnExit", QKeySequence::Quit},   {"mnUndo", QKeySequence::Undo},
        {"mnRedo", QKeySequence::Redo},   {"mnCut", QKeySequence::Cut},     {"mnCopy", QKeySequence::Copy},
        {"mnPaste", QKeySequence::Paste}, {"mnSelectAll", QKeySequence::SelectAll},
        {"mnOpenProject", QKeySequence(Qt::CTRL | Qt::Key_F11)},
    };
    m_renderer.menus().attachMenuBar(menuBar(), m_native.mainMenu());
    for (const auto& [name, keys] : shortcuts)
        for (int top = 0; top < 6; ++top)
            if (vcl::TMenuItem* parent = n.topMenu(static_cast<N::TopMenu>(top)))
                for (int i = 0; i < parent->Count(); ++i)
                    if (parent->Items(i)->Name() == name)
                        if (QAction* a = m_renderer.menus().action(parent->Items(i)))
                            a->setShortcut(keys);
}

void MainWindow::addToolBarCommands()
{
    auto* bar = addToolBar(tr("Standard"));
    bar->setObjectName(QStringLiteral("StandardToolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    vcl::TMenuItem* file = m_native.topMenu(NativeServices::FileMenu);
    for (int i = 0; i < file->Count(); ++i) {
        const std::string& name = file->Items(i)->Name();
        if (name == "mnNew" || name == "mnOpen" || name == "mnOpenProject" || name == "mnSave")
            if (QAction* a = m_renderer.menus().action(file->Items(i)))
                bar->addAction(a);
    }
}

bool MainWindow::openProject(const QString& fileName)
{
    try {
        host::ComPtr<DprojProject> project = DprojProject::load(fileName);
        project->onChanged = [this] { m_projectView->refresh(); };
        m_ide->setActiveProject(project);
        m_projectView->showProject(project.Get());
        updateTitle();
        showStatus(tr("Opened project %1").arg(QDir::toNativeSeparators(project->fileName())));
        return true;
    } catch (const std::exception& e) {
        showStatus(QString::fromStdString(e.what()));
        return false;
    }
}

bool MainWindow::openPath(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("dproj"), Qt::CaseInsensitive) == 0)
        return openProject(path);
    return m_tabs->openFile(path);
}

void MainWindow::addFileToProject()
{
    DprojProject* project = m_ide->activeProject();
    if (!project) {
        QMessageBox::information(this, tr("Add to Project"), tr("There is no active project."));
        return;
    }
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Add to Project"), project->directory(),
                                                            tr("Pascal units (*.pas);;All files (*)"));
    for (const QString& file : files) {
        try {
            project->AddFile(file.toStdString(), true);
        } catch (const std::exception& e) {
            QMessageBox::warning(this, tr("Add to Project"), QString::fromStdString(e.what()));
        }
    }
}

void MainWindow::showAbout()
{
    QMessageBox::about(this, tr("About %1").arg(QString::fromLatin1(WorkbenchIDE::ProductName)),
                       tr("<b>%1</b><p>A small IDE in which the Kavrin file browser runs: editor tabs, "
                          "projects, docking windows and the package's own menus.</p>")
                           .arg(QString::fromLatin1(WorkbenchIDE::ProductName)));
}

void MainWindow::updateTitle()
{
    // The product's name last: Qt adds the program's name to a title that does not end with it.
    QStringList parts;
    if (m_ide && m_ide->activeProject())
        parts << m_ide->activeProject()->name();
    const int current = m_tabs ? m_tabs->currentIndex() : -1;
    if (current >= 0)
        parts << QLatin1Char('[') + QFileInfo(m_tabs->fileName(current)).fileName() + QLatin1Char(']');
    parts << QString::fromLatin1(WorkbenchIDE::ProductName);
    setWindowTitle(parts.join(QStringLiteral(" - ")));
}

void MainWindow::showStatus(const QString& text, int timeout)
{
    statusBar()->showMessage(text, timeout);
}

void MainWindow::setPackageStatus(const QString& text)
{
    m_packageLabel->setText(text);
    m_packageLabel->setToolTip(text);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A copy: the handler shuts the workbench down, which clears onClose while it runs.
    const auto handler = onClose;
    if (handler && !handler()) {
        event->ignore();
        return;
    }
    event->accept();
}

QMenu* MainWindow::createPopupMenu()
{
    return QMainWindow::createPopupMenu();
}

} // namespace workbench
