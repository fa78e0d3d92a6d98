#include "GridView.h"

#include "KeyCodes.h"
#include "vcl/TApplication.h"
#include "vcl/TFlagGuard.h"
#include "vcl/TStringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace workbench {

namespace {
// Opens an editor with the text the grid gives for the cell.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(vcl::TStringGrid& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return QStyledItemDelegate::setEditorData(editor, index);
        const int col = index.column() + m_grid.FixedCols();
        const int row = index.row() + m_grid.FixedRows();
        // The text the grid gives (OnGetEditText); the cell's own when its handler fails.
        std::string text = m_grid.Cells(col, row);
        vcl::Application().DeliverEvent([&] { text = m_grid.EditText(col, row); });
        line->setText(QString::fromStdString(text));
    }

protected:
    // Esc in a cell's editor drops the edit and goes on to the form, whose cancel button it
    // presses, as in the class library's grids; a table alone would only end the edit.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            // Ignored by the editor and the table, the key travels up to the form.
            return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    vcl::TStringGrid& m_grid;
};
} // namespace

GridView::GridView(Renderer& renderer, vcl::TStringGrid& grid, QWidget* parent)
    : ComponentView(renderer, grid), m_grid(grid)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromStdString(grid.Name()));
    table->setItemDelegate(new GridDelegate(grid, table));
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(std::max(grid.DefaultRowHeight(), 20));
    QObject::connect(table, &QTableWidget::itemChanged, table, [this](QTableWidgetItem* item) { itemChanged(item); });
    QObject::connect(table, &QTableWidget::currentCellChanged, table,
                     [this](int row, int column) { currentCellChanged(row, column); });
    table->installEventFilter(this);
    setWidget(table);
    reload();
    showCurrentCell();
    applyControlState();
}

QTableWidget* GridView::table() const
{
    return static_cast<QTableWidget*>(widget());
}

void GridView::changed(std::string_view property)
{
    ComponentView::changed(property);
    if (property == "Col" || property == "Row")
        showCurrentCell();
    else if (!m_reloading && property != "Visible" && property != "Enabled" && property != "Hint")
        reload();
}

void GridView::showCurrentCell()
{
    QTableWidget* t = table();
    const QModelIndex index = t->model()->index(m_grid.Row() - m_grid.FixedRows(), m_grid.Col() - m_grid.FixedCols());
    // Only the current cell moves; the cells the user selected stay selected.
    if (index.isValid() && index != t->currentIndex())
        t->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void GridView::currentCellChanged(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    const int col = column + m_grid.FixedCols();
    const int gridRow = row + m_grid.FixedRows();
    vcl::Application().DeliverEvent([&] {
        m_grid.SetCol(col);
        m_grid.SetRow(gridRow);
    });
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    // An open cell editor has the focus and its own keys (Delete deletes text there), also
    // those it passes up to the table.
    if (watched != widget() || event->type() != QEvent::KeyPress || !table()->hasFocus())
        return false;
    return keyTaken(m_grid, widget(), *static_cast<QKeyEvent*>(event));
}

void GridView::reload()
{
    vcl::TFlagGuard guard(m_reloading);
    QTableWidget* t = table();
    const int fixedCols = m_grid.FixedCols();
    const int fixedRows = m_grid.FixedRows();
    const int cols = m_grid.ColCount() - fixedCols;
    const int rows = m_grid.RowCount() - fixedRows;
    t->setColumnCount(std::max(cols, 0));
    t->setRowCount(std::max(rows, 0));
    QStringList headers;
    for (int c = 0; c < cols; ++c) {
        headers << (fixedRows > 0 ? QString::fromStdString(m_grid.Cells(c + fixedCols, 0)) : QString::number(c + 1));
        t->setColumnWidth(c, m_grid.ColWidths(c + fixedCols));
    }
    t->setHorizontalHeaderLabels(headers);
    t->horizontalHeader()->setVisible(fixedRows > 0);
    QStringList rowHeaders;
    for (int r = 0; r < rows; ++r)
        rowHeaders << (fixedCols > 0 ? QString::fromStdString(m_grid.Cells(0, r + fixedRows)) : QString());
    t->setVerticalHeaderLabels(rowHeaders);
    t->verticalHeader()->setVisible(fixedCols > 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QString text = QString::fromStdString(m_grid.Cells(c + fixedCols, r + fixedRows));
            QTableWidgetItem* item = t->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(text);
                t->setItem(r, c, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (m_grid.CanEditCell(c + fixedCols, r + fixedRows))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
        }
}

void GridView::itemChanged(QTableWidgetItem* item)
{
    if (m_reloading)
        return;
    const int col = item->column() + m_grid.FixedCols();
    const int row = item->row() + m_grid.FixedRows();
    vcl::Application().DeliverEvent([&] { m_grid.EditCell(col, row, item->text().toStdString()); });
    // Also after a failure: the table shows what the grid holds.
    reload();
}

} // namespace workbench
