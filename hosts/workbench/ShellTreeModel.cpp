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

namespace {

// A notice row's index holds its folder's node with the lowest bit set (nodes are aligned).
constexpr quintptr NoticeBit = 1;

TTreeNode* noticeFolder(const QModelIndex& index)
{
    return reinterpret_cast<TTreeNode*>(reinterpret_cast<quintptr>(index.internalPointer()) & ~NoticeBit);
}

} // namespace

bool ShellTreeModel::isNotice(const QModelIndex& index)
{
    return index.isValid() && (reinterpret_cast<quintptr>(index.internalPointer()) & NoticeBit) != 0;
}

TTreeNode* ShellTreeModel::node(const QModelIndex& index) const
{
    if (!index.isValid() || isNotice(index))
        return nullptr;
    return static_cast<TTreeNode*>(index.internalPointer());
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
    TTreeNode* folder = node(parent);
    if (!folder)
        return {};
    if (row == 0 && folder->Count() == 0 && !folder->Notice().empty())
        return createIndex(0, 0, reinterpret_cast<void*>(reinterpret_cast<quintptr>(folder) | NoticeBit));
    TTreeNode* child = folder->Item(row);
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex ShellTreeModel::parent(const QModelIndex& child) const
{
    if (isNotice(child))
        return indexOf(noticeFolder(child));
    const TTreeNode* n = node(child);
    return n ? indexOf(n->Parent()) : QModelIndex();
}

int ShellTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_tree.Items().GetFirstNode() ? 1 : 0;
    const TTreeNode* folder = node(parent);
    if (!folder)
        return 0;
    return folder->Count() == 0 && !folder->Notice().empty() ? 1 : folder->Count();
}

int ShellTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool ShellTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_tree.Items().GetFirstNode() != nullptr;
    // A file never holds a notice: of a folder of many files each row costs one question.
    const TTreeNode* folder = node(parent);
    return folder && (folder->HasChildren() || (folder->IsFolder() && !folder->Notice().empty()));
}

QVariant ShellTreeModel::data(const QModelIndex& index, int role) const
{
    if (isNotice(index)) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return QString::fromStdString(noticeFolder(index)->Notice());
        return {};
    }
    const TTreeNode* n = node(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (const std::string_view text = n->TextView(); !text.empty())
            return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
        return QString();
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
    // A notice is shown disabled and cannot be selected.
    if (!index.isValid() || isNotice(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ShellTreeModel::reset()
{
    beginResetModel();
    endResetModel();
}

} // namespace workbench
