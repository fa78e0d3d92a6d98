#pragma once
// The project manager: the active project's main source and files as a tree by folder; a
// double click opens a file.
#include <QTreeWidget>

namespace workbench {

class DprojProject;

class ProjectView : public QTreeWidget {
    Q_OBJECT

public:
    explicit ProjectView(QWidget* parent = nullptr);

    void showProject(DprojProject* project);
    void refresh();

signals:
    void openRequested(const QString& fileName);

private:
    DprojProject* m_project = nullptr;
};

} // namespace workbench
