#pragma once
// The view of a string grid: the fixed rows and columns as the table's headers, the other cells
// as its items. A cell the grid lets the user edit opens with the text the grid gives
// (OnGetEditText), and what the user enters is stored through the grid (OnSetEditText). The
// table's current cell is the grid's (Col, Row); keys pressed while no cell's editor is open
// reach OnKeyDown with virtual-key codes, and a key the handler clears goes no further.
#include "ComponentView.h"

#include <QObject>

class QTableWidget;
class QTableWidgetItem;

namespace vcl {
class TStringGrid;
}

namespace workbench {

class GridView : public QObject, public ComponentView {
    Q_OBJECT

public:
    GridView(Renderer& renderer, vcl::TStringGrid& grid, QWidget* parent);

    void changed(std::string_view property) override;
    QTableWidget* table() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void itemChanged(QTableWidgetItem* item);
    void showCurrentCell();
    void currentCellChanged(int row, int column);

    vcl::TStringGrid& m_grid;
    bool m_reloading = false;
};

} // namespace workbench
