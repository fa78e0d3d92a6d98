#include "ProjectView.h"

#include "DprojProject.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <QStyle>

namespace workbench {

ProjectView::ProjectView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ProjectView"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString path = item->data(0, Qt::UserRole).toString();
        if (!path.isEmpty())
            emit openRequested(path);
    });
}

void ProjectView::showProject(DprojProject* project)
{
    m_project = project;
    refresh();
}

void ProjectView::refresh()
{
    clear();
    if (!m_project)
        return;
    const QFileIconProvider icons;
    auto* root = new QTreeWidgetItem(this, {QFileInfo(m_project->fileName()).fileName()});
    root->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon));
    root->setData(0, Qt::UserRole, QString());
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    const QDir dir(m_project->directory());
    auto addFile = [&](QTreeWidgetItem* parent, const QString& path) {
        auto* item = new QTreeWidgetItem(parent, {QFileInfo(path).fileName()});
        item->setIcon(0, icons.icon(QFileIconProvider::File));
        item->setData(0, Qt::UserRole, path);
        item->setToolTip(0, QDir::toNativeSeparators(path));
        // A unit's form description sits beside it.
        const QString form = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                             QStringLiteral(".dfm");
        if (QFileInfo::exists(form) && form != path) {
            auto* child = new QTreeWidgetItem(item, {QFileInfo(form).fileName()});
            child->setIcon(0, icons.icon(QFileIconProvider::File));
            child->setData(0, Qt::UserRole, form);
        }
    };
    if (const QString main = m_project->mainSource(); !main.isEmpty())
        addFile(root, main);
    QMap<QString, QTreeWidgetItem*> folders;
    for (const QString& path : m_project->files()) {
        const QString folder = dir.relativeFilePath(QFileInfo(path).path());
        QTreeWidgetItem* parent = root;
        if (folder != QLatin1String(".")) {
            QTreeWidgetItem*& item = folders[folder];
            if (!item) {
                item = new QTreeWidgetItem(root, {QDir::toNativeSeparators(folder)});
                item->setIcon(0, icons.icon(QFileIconProvider::Folder));
                item->setData(0, Qt::UserRole, QString());
            }
            parent = item;
        }
        addFile(parent, path);
    }
    root->setExpanded(true);
    for (QTreeWidgetItem* item : std::as_const(folders))
        item->setExpanded(true);
}

} // namespace workbench
