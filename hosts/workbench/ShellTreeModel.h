#pragma once
// An item model over the nodes of a shell tree, made lazily: an index points at a node, rows
// are a node's children as the tree holds them, and nothing is read or built until the view
// asks for it, so a folder of a hundred thousand entries costs the view only the rows it shows.
// The tree tells of a change of its shape (Items) after the fact, so the model is reset then;
// the view's expanded branches and selection are put back from the tree. A folder that could not
// be read has one disabled row saying why (its node's Notice), which points at no node: no item,
// so nothing can select, open or drag it.
#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

namespace host {
struct TShellIconName;
}

namespace shellctrls {
class TShellTreeView;
class TTreeNode;
} // namespace shellctrls

namespace workbench {

class ShellTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit ShellTreeModel(shellctrls::TShellTreeView& tree, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The node of a row; none for the notice row of a folder that could not be read.
    shellctrls::TTreeNode* node(const QModelIndex& index) const;
    // Whether the row is such a notice.
    static bool isNotice(const QModelIndex& index);
    QModelIndex indexOf(const shellctrls::TTreeNode* node) const;
    // The tree's shape changed: every index made before is void.
    void reset();

private:
    // The theme's icon for a name the namespace gave, made once per name; the kind's own icon
    // when it names none the theme has.
    QIcon themedIcon(const host::TShellIconName& name, bool folder) const;

    shellctrls::TShellTreeView& m_tree;
    QIcon m_folderIcon;
    QIcon m_fileIcon;
    mutable QHash<QString, QIcon> m_themedIcons;
    // The icons with a status's badge, by icon name, kind and status.
    mutable QHash<QString, QIcon> m_badgedIcons;
};

} // namespace workbench
