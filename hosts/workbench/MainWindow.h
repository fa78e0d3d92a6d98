#pragma once
// The workbench's main window: the main menu built from the workbench's components (and
// whatever packages add to them), a tool bar of the common commands, the editor tabs in the
// middle, the project manager on the right, the docks of package windows, and a status bar.
#include <QMainWindow>

class QLabel;

namespace vcl {
class TAction;
}

namespace workbench {

class DprojProject;
class EditorTabs;
class NativeServices;
class ProjectView;
class Renderer;
class WorkbenchIDE;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(NativeServices& native, Renderer& renderer);
    ~MainWindow() override;

    // Completes the window once the IDE services exist: tabs, project manager, commands.
    void attach(WorkbenchIDE& ide);

    EditorTabs& tabs() const { return *m_tabs; }
    ProjectView& projectView() const { return *m_projectView; }

    // Opens a project (.dproj) or a file; false with the reason on the status bar.
    bool openPath(const QString& path);
    bool openProject(const QString& fileName);
    // On the status bar for a while (milliseconds; 0: until the next message).
    void showStatus(const QString& text, int timeout = 5000);
    void setPackageStatus(const QString& text);

    // Asked before the window closes (the workbench saves and unloads then).
    std::function<bool()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void addCommands();
    void addToolBarCommands();
    void updateTitle();
    QString startFolder() const;
    void addFileToProject();
    void showAbout();

    NativeServices& m_native;
    Renderer& m_renderer;
    WorkbenchIDE* m_ide = nullptr;
    EditorTabs* m_tabs = nullptr;
    ProjectView* m_projectView = nullptr;
    QDockWidget* m_projectDock = nullptr;
    QLabel* m_packageLabel = nullptr;
    QLabel* m_fileLabel = nullptr;
};

} // namespace workbench
