#include "ShellTreeWidget.h"
#include "QtCompat.h"

#include "BranchStyle.h"
#include "KeyCodes.h"
#include "ShellTreeModel.h"
#include "shellctrls/TShellContextMenu.h"
#include "shellctrls/TShellTreeView.h"
#include "shellctrls/TTreeNode.h"
#include "vcl/TApplication.h"
#include "vcl/TFlagGuard.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <utility>

namespace workbench {

using shellctrls::TTreeNode;

namespace {
QPointer<ShellTreeWidget>& pressedWidget()
{
    static QPointer<ShellTreeWidget> widget;
    return widget;
}
} // namespace

ShellTreeWidget* ShellTreeWidget::lastPressed()
{
    return pressedWidget();
}

ShellTreeWidget::ShellTreeWidget(shellctrls::TShellTreeView& tree, QWidget* parent)
    : QTreeView(parent), m_tree(tree), m_model(new ShellTreeModel(tree, this)), m_branchStyle(new BranchStyle)
{
    m_branchStyle->setParent(this);
    setStyle(m_branchStyle);
    setModel(m_model);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    // The component decides what is selected; the view only shows it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAnimated(false);
    setMouseTracking(false);
    header()->setStretchLastSection(true);
    // A deep root (the folder's path) keeps its own name in sight; the row's tool tip is the
    // whole path.
    setTextElideMode(Qt::ElideMiddle);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { expandedByUser(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { expandedByUser(index, false); });
}

void ShellTreeWidget::expandedByUser(const QModelIndex& index, bool expanded)
{
    if (m_syncing)
        return;
    // Carried out once the view is done with its own handling: reading the folder resets the
    // model, which the view must not see in the middle of an expansion.
    const QPersistentModelIndex target(index);
    QTimer::singleShot(0, this, [this, target, expanded] {
        if (!target.isValid())
            return;
        TTreeNode* node = m_model->node(target);
        // Opening a folder reads it, asking the package about every item.
        const QPointer<ShellTreeWidget> alive(this);
        vcl::Application().DeliverEvent([node, expanded] {
            if (expanded && !node->Expanded())
                node->Expand(false);
            else if (!expanded && node->Expanded())
                node->Collapse(false);
        });
        // Also after a failure: the view shows what the tree holds.
        if (alive)
            syncExpanded();
    });
}

void ShellTreeWidget::resetModel()
{
    vcl::TFlagGuard guard(m_syncing);
    // A folder filled or emptied under the same root keeps the view where the user left it; a
    // new root starts at the top with its selection in view.
    const TTreeNode* root = m_tree.Items().GetFirstNode();
    const bool sameRoot = root != nullptr && root == m_shownRoot;
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    m_model->reset();
    m_shownRoot = root;
    syncExpanded();
    syncSelection(!sameRoot);
    if (sameRoot) {
        verticalScrollBar()->setValue(vertical);
        horizontalScrollBar()->setValue(horizontal);
    }
}

void ShellTreeWidget::syncExpanded()
{
    vcl::TFlagGuard guard(m_syncing);
    TTreeNode* root = m_tree.Items().GetFirstNode();
    if (!root)
        return;
    // Only expanded branches are walked, and of their children only the folders, which can
    // open: the children are met one after another (sibling to sibling), and a file costs a
    // look at its kind.
    std::vector<TTreeNode*> pending{root};
    while (!pending.empty()) {
        TTreeNode* node = pending.back();
        pending.pop_back();
        const QModelIndex index = m_model->indexOf(node);
        if (isExpanded(index) != node->Expanded())
            setExpanded(index, node->Expanded());
        if (!node->Expanded())
            continue;
        for (TTreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!child->IsFolder())
                continue;
            if (child->Expanded())
                pending.push_back(child);
            else if (child->Count() > 0 && isExpanded(m_model->indexOf(child)))
                setExpanded(m_model->indexOf(child), false);
        }
    }
}

void ShellTreeWidget::syncSelection(bool scrollToCurrent)
{
    vcl::TFlagGuard guard(m_syncing);
    QItemSelection selection;
    for (int i = 0; i < m_tree.SelectionCount(); ++i) {
        const QModelIndex index = m_model->indexOf(m_tree.Selections(i));
        selection.select(index, index);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const QModelIndex current = m_model->indexOf(m_tree.Selected());
    if (current.isValid()) {
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        if (scrollToCurrent) {
            // Scrolling to a node under closed branches opens them in the view, as a native
            // tree does when it selects such a node; the tree hears of it as of branches the
            // user opened.
            std::vector<const TTreeNode*> closed;
            for (const TTreeNode* n = m_tree.Selected()->Parent(); n; n = n->Parent())
                if (!n->Expanded())
                    closed.push_back(n);
            scrollTo(current);
            if (!closed.empty())
                openInTree(std::move(closed));
        }
    }
}

void ShellTreeWidget::openInTree(std::vector<const TTreeNode*> branches)
{
    std::vector<QPersistentModelIndex> targets;
    for (auto it = branches.rbegin(); it != branches.rend(); ++it)
        targets.emplace_back(m_model->indexOf(*it));
    // Not from inside the change that asked for the scroll: the tree is still busy with it.
    QTimer::singleShot(0, this, [this, targets = std::move(targets)] {
        const QPointer<ShellTreeWidget> alive(this);
        vcl::Application().DeliverEvent([this, &targets] {
            for (const QPersistentModelIndex& target : targets)
                if (target.isValid())
                    if (TTreeNode* node = m_model->node(target); !node->Expanded())
                        node->Expand(false);
        });
        if (alive)
            syncExpanded();
    });
}

bool ShellTreeWidget::onBranchIndicator(const QModelIndex& index, const QPoint& point) const
{
    return index.isValid() && point.x() < visualRect(index).left();
}

void ShellTreeWidget::setBranches(bool showRoot, bool showLines, bool showButtons)
{
    // Without ShowRoot the root node, the one top-level item, has no line or button of its own.
    setRootIsDecorated(showRoot);
    if (m_branchStyle->showLines() == showLines && m_branchStyle->showButtons() == showButtons)
        return;
    m_branchStyle->setShowLines(showLines);
    m_branchStyle->setShowButtons(showButtons);
    viewport()->update();
}

void ShellTreeWidget::mousePressEvent(QMouseEvent* event)
{
    pressedWidget() = this;
    const QPoint point = mousePoint(event);
    const QModelIndex index = indexAt(point);
    const QPointer<ShellTreeWidget> alive(this);
    QTreeView::mousePressEvent(event);
    if (!alive)
        return;
    const vcl::TShiftState shift = shiftState(event->modifiers(), event->buttons());
    m_pendingClick = QPersistentModelIndex();
    // A folder's notice row is no node: pressing it clicks nothing.
    const bool click = event->button() == Qt::LeftButton && m_model->node(index) && !onBranchIndicator(index, point);
    // A press on a selected node keeps the selection, which a drag from here carries whole; the
    // click is made when the button is released without a drag, as file managers do.
    const bool deferred = click && m_model->node(index)->Selected();
    if (deferred) {
        m_pendingClick = index;
        m_pendingShift = shift;
        // The view moved its current row to the press; the tree's selected node stays.
        syncSelection(false);
    }
    // One event: a click handler that fails ends it before the mouse-down handler.
    vcl::Application().DeliverEvent([&] {
        if (click && !deferred)
            m_tree.ClickNode(m_model->node(index), shift);
        if (alive)
            m_tree.MouseDown(mouseButton(event->button()), shift, point.x(), point.y());
    });
}

void ShellTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = mousePoint(event);
    // The component may start a drag here, which runs until the drop.
    const QPointer<ShellTreeWidget> alive(this);
    vcl::Application().DeliverEvent(
        [&] { m_tree.MouseMove(shiftState(event->modifiers(), event->buttons()), point.x(), point.y()); });
    // A drag ends the tree's press (it is told of the button's release first): the press made
    // no click.
    if (alive && !m_tree.LeftButtonDown())
        m_pendingClick = QPersistentModelIndex();
}

void ShellTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = mousePoint(event);
    const QPointer<ShellTreeWidget> alive(this);
    QTreeView::mouseReleaseEvent(event);
    if (!alive)
        return;
    const QPersistentModelIndex pending = std::exchange(m_pendingClick, QPersistentModelIndex());
    const bool click = event->button() == Qt::LeftButton && pending.isValid() && m_tree.LeftButtonDown();
    vcl::Application().DeliverEvent([&] {
        if (click)
            m_tree.ClickNode(m_model->node(pending), m_pendingShift);
        if (alive)
            m_tree.MouseUp(mouseButton(event->button()), shiftState(event->modifiers(), event->buttons()), point.x(),
                           point.y());
    });
}

void ShellTreeWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointer<ShellTreeWidget> alive(this);
    QTreeView::mouseDoubleClickEvent(event);
    if (alive && event->button() == Qt::LeftButton && m_model->node(indexAt(mousePoint(event))))
        vcl::Application().DeliverEvent([this] { m_tree.DblClick(); });
}

void ShellTreeWidget::keyPressEvent(QKeyEvent* event)
{
    std::uint16_t key = virtualKey(event->key());
    if (key != 0) {
        const QPointer<ShellTreeWidget> alive(this);
        const bool ran = vcl::Application().DeliverEvent([&] { m_tree.KeyDown(key, shiftState(event->modifiers())); });
        if (!alive)
            return;
        // A key the handler took (cleared) or failed on goes no further.
        if (!ran || key == 0) {
            event->accept();
            return;
        }
    }
    // Shift+F10 opens the context menu as the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        event->accept();
        popupSelectedMenu();
        return;
    }
    const QModelIndex before = currentIndex();
    QTreeView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    // Moving through the tree with the keys selects, with Shift extending the selection.
    if (m_model->node(after) && after != before) {
        vcl::TShiftState shift;
        if (event->modifiers() & Qt::ShiftModifier)
            shift.Include(vcl::ssShift);
        vcl::Application().DeliverEvent([&] { m_tree.ClickNode(m_model->node(after), shift); });
    }
}

void ShellTreeWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard)
        popupSelectedMenu();
    else
        popupMenu(indexAt(event->pos()), event->globalPos());
}

void ShellTreeWidget::popupSelectedMenu()
{
    // The selected node's menu, below the start of its row.
    const QModelIndex index = m_model->indexOf(m_tree.Selected());
    if (!index.isValid())
        return;
    scrollTo(index);
    const QRect row = visualRect(index);
    popupMenu(index, viewport()->mapToGlobal(QPoint(row.left() + row.height(), row.bottom())));
}

void ShellTreeWidget::popupMenu(const QModelIndex& index, const QPoint& globalPos)
{
    if (!m_model->node(index))
        return;
    vcl::Application().Idle();
    shellctrls::TShellContextMenu* items = nullptr;
    const QPointer<ShellTreeWidget> alive(this);
    vcl::Application().DeliverEvent([&] { items = m_tree.ContextPopup(m_model->node(index)); });
    if (!alive || !items)
        return;
    // No parent: a command may take the tree down while the menu runs, and the menu on the
    // stack must not be deleted by it.
    QMenu menu;
    menu.setObjectName(QStringLiteral("ShellContextMenu"));
    for (int i = 0; i < items->Count(); ++i) {
        const shellctrls::TShellMenuItem& item = items->Items(i);
        if (item.IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.Caption).remove(QLatin1Char('&')));
        action->setData(item.ID);
        action->setEnabled(item.IsEnabled());
        if (item.Default) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
    }
    QAction* chosen = menu.exec(globalPos);
    const int command = chosen ? chosen->data().toInt() : 0;
    if (alive)
        vcl::Application().DeliverEvent([this, command] { m_tree.ChooseContextCommand(command); });
}

} // namespace workbench
