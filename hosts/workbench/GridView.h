#pragma once
// The view of a string grid: the fixed rows and columns as the table's headers, the other cells
// as its items. A cell the grid lets the user edit opens with the text the grid gives
// (OnGetEditText), and what the user enters is stored through the grid (OnSetEditText).
#include "ComponentView.h"

class QTableWidget;
class QTableWidgetItem;

namespace vcl {
class TStringGrid;
}

namespace workbench {

class GridView : public ComponentView {
public:
    GridView(Renderer& renderer, vcl::TStringGrid& grid, QWidget* parent);

    void changed(std::string_view property) override;
    QTableWidget* table() const;

private:
    void reload();
    void itemChanged(QTableWidgetItem* item);

    vcl::TStringGrid& m_grid;
    bool m_reloading = false;
};

} // namespace workbench
