#pragma once
// A grid of text cells: ColCount columns by RowCount rows, the first FixedCols columns and
// FixedRows rows fixed (headers). With goEditing the host lets the user edit the other cells:
// EditText gives the text an editor starts with (through OnGetEditText), EditCell stores what
// the user typed and raises OnSetEditText. Col and Row are the current cell, which a click moves
// and the keyboard acts on (OnKeyDown).
#include "vcl/TSet.h"
#include "vcl/TWinControl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

enum TGridOption : std::uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking,
};
using TGridOptions = TSet<TGridOption>;

class TStringGrid : public TWinControl {
public:
    VCL_CLASS_NAME(TStringGrid)

    explicit TStringGrid(TComponent* aOwner);

    // Counts below 1 become 1; fixed counts shrink to stay below them. Cells that remain keep
    // their text.
    int ColCount() const { return FColCount; }
    void SetColCount(int aValue);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int aValue);
    // Raise rtl::Exception when not below the column (row) count or negative.
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int aValue);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int aValue);

    // The current cell, never a fixed one: it starts at the first cell below and right of the
    // fixed ones, goes back there when a fixed count changes, and moves in when a count shrinks
    // past it. A fixed or outside cell raises rtl::Exception "Grid index out of range".
    int Col() const { return FCol; }
    void SetCol(int aValue);
    int Row() const { return FRow; }
    void SetRow(int aValue);

    // Setting a default size gives every column (row) that size.
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int aValue);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int aValue);
    int ColWidths(int aCol) const;
    void SetColWidths(int aCol, int aValue);
    int RowHeights(int aRow) const;
    void SetRowHeights(int aRow, int aValue);

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions aValue);

    // Cell access raises rtl::Exception "Grid index out of range" outside the grid.
    const std::string& Cells(int aCol, int aRow) const;
    void SetCell(int aCol, int aRow, const std::string& aValue);
    // A column's cells from row 0 down.
    std::vector<std::string> Cols(int aCol) const;
    // Assigns aValues to the column from row 0 down, only as many as there are rows; the rows
    // below keep their text.
    void SetCols(int aCol, const std::vector<std::string>& aValues);

    // Editing, for the host. A cell is editable with goEditing when it is not fixed.
    bool CanEditCell(int aCol, int aRow) const;
    // The text an editor of the cell starts with: the cell's text, as OnGetEditText leaves it.
    std::string EditText(int aCol, int aRow);
    // Stores the typed text in the cell, then raises OnSetEditText; false (and nothing done)
    // when the cell is not editable.
    bool EditCell(int aCol, int aRow, const std::string& aValue);

    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;

private:
    void CheckCell(int aCol, int aRow) const;
    void MoveToFirstCell();
    void Resize(int aCols, int aRows);

    int FColCount = 0;
    int FRowCount = 0;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FCol = 1;
    int FRow = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    std::vector<std::vector<std::string>> FCells; // by row, then column
};

} // namespace vcl
