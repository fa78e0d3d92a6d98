#include "ShellTreeModel.h"

#include "Images.h"
#include "host/IShellNamespace.h"
#include "shellctrls/TShellFolder.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QStyle>

namespace workbench {

using shellctrls::TTreeNode;

ShellTreeModel::ShellTreeModel(shellctrls::TShellTreeView& tree, QObject* parent)
    : QAbstractItemModel(parent), m_tree(tree)
{
    // Each row shows the theme's icon of its item's type, named by the namespace from the name
    // alone when the row is painted; these stand in where the theme has none.
    useDesktopIconTheme();
    const QFileIconProvider provider;
    m_folderIcon = provider.icon(QFileIconProvider::Folder);
    m_fileIcon = provider.icon(QFileIconProvider::File);
    if (m_folderIcon.isNull())
        m_folderIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    if (m_fileIcon.isNull())
        m_fileIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

TTreeNode* ShellTreeModel::node(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex ShellTreeModel::indexOf(const TTreeNode* node) const
{
    if (!node)
        return {};
    return createIndex(node->Index(), 0, const_cast<TTreeNode*>(node));
}

QModelIndex ShellTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid()) {
        TTreeNode* root = m_tree.Items().GetFirstNode();
        return row == 0 && root ? createIndex(0, 0, root) : QModelIndex();
    }
    TTreeNode* child = node(parent)->Item(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex ShellTreeModel::parent(const QModelIndex& child) const
{
    const TTreeNode* n = node(child);
    return n ? indexOf(n->Parent()) : QModelIndex();
}

int ShellTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_tree.Items().GetFirstNode() ? 1 : 0;
    return node(parent)->Count();
}

int ShellTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool ShellTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_tree.Items().GetFirstNode() != nullptr;
    return node(parent)->HasChildren();
}

QVariant ShellTreeModel::data(const QModelIndex& index, int role) const
{
    const TTreeNode* n = node(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(n->Text());
    case Qt::DecorationRole: {
        if (!m_tree.UseShellImages())
            return {};
        const host::TShellIconName name = m_tree.IconName(*n);
        const QIcon icon = themedIcon(name, n->IsFolder());
        // The version-control status as a badge on the icon, as the shell's overlay; the plain
        // icon until the status arrives.
        const host::TItemStatus status = m_tree.ItemStatus(*n).Status;
        if (status == host::TItemStatus::None)
            return icon;
        const QString key = QString::fromStdString(name.Name) + QLatin1Char('/') + QString::number(n->IsFolder()) +
                            QLatin1Char('/') + QString::number(static_cast<int>(status));
        if (const auto known = m_badgedIcons.constFind(key); known != m_badgedIcons.cend())
            return *known;
        const QIcon badged = badgedIcon(icon, status);
        m_badgedIcons.insert(key, badged);
        return badged;
    }
    case Qt::ToolTipRole: {
        if (!m_tree.ShowHint() || !n->Data())
            return {};
        QString tip = QString::fromStdString(n->Data()->PathName());
        if (const QString status = statusText(m_tree.ItemStatus(*n).Status); !status.isEmpty())
            tip += QLatin1Char('\n') + status;
        return tip;
    }
    default:
        return {};
    }
}

QIcon ShellTreeModel::themedIcon(const host::TShellIconName& name, bool folder) const
{
    const QIcon& kind = folder ? m_folderIcon : m_fileIcon;
    if (name.Name.empty())
        return kind;
    const QString key = QString::fromStdString(name.Name);
    if (const auto known = m_themedIcons.constFind(key); known != m_themedIcons.cend())
        return *known;
    const QIcon icon = workbench::themedIcon(key, QString::fromStdString(name.Generic), kind);
    m_themedIcons.insert(key, icon);
    return icon;
}

Qt::ItemFlags ShellTreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ShellTreeModel::reset()
{
    beginResetModel();
    endResetModel();
}

} // namespace workbench
