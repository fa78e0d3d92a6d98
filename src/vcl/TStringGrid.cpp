#include "vcl/TStringGrid.h"

#include "rtl/Exception.h"

#include <algorithm>

namespace vcl {

namespace {
[[noreturn]] void OutOfRange()
{
    throw rtl::Exception("Grid index out of range");
}
} // namespace

TStringGrid::TStringGrid(TComponent* aOwner) : TWinControl(aOwner)
{
    SetBounds(0, 0, 320, 120);
    SetTabStop(true);
    Resize(5, 5);
}

void TStringGrid::Resize(int aCols, int aRows)
{
    FColCount = aCols;
    FRowCount = aRows;
    FColWidths.resize(static_cast<std::size_t>(aCols), FDefaultColWidth);
    FRowHeights.resize(static_cast<std::size_t>(aRows), FDefaultRowHeight);
    FCells.resize(static_cast<std::size_t>(aRows));
    for (auto& row : FCells)
        row.resize(static_cast<std::size_t>(aCols));
    SetField(FCol, std::min(FCol, aCols - 1), "Col");
    SetField(FRow, std::min(FRow, aRows - 1), "Row");
}

void TStringGrid::SetColCount(int aValue)
{
    aValue = std::max(aValue, 1);
    if (aValue == FColCount)
        return;
    Resize(aValue, FRowCount);
    if (FFixedCols >= aValue)
        SetFixedCols(aValue - 1);
    Changed("ColCount");
}

void TStringGrid::SetRowCount(int aValue)
{
    aValue = std::max(aValue, 1);
    if (aValue == FRowCount)
        return;
    Resize(FColCount, aValue);
    if (FFixedRows >= aValue)
        SetFixedRows(aValue - 1);
    Changed("RowCount");
}

void TStringGrid::SetFixedCols(int aValue)
{
    if (aValue < 0)
        OutOfRange();
    if (aValue >= FColCount)
        throw rtl::Exception("Fixed column count must be less than column count");
    if (SetField(FFixedCols, aValue, "FixedCols"))
        MoveToFirstCell();
}

void TStringGrid::SetFixedRows(int aValue)
{
    if (aValue < 0)
        OutOfRange();
    if (aValue >= FRowCount)
        throw rtl::Exception("Fixed row count must be less than row count");
    if (SetField(FFixedRows, aValue, "FixedRows"))
        MoveToFirstCell();
}

void TStringGrid::MoveToFirstCell()
{
    SetField(FCol, FFixedCols, "Col");
    SetField(FRow, FFixedRows, "Row");
}

void TStringGrid::SetCol(int aValue)
{
    if (aValue < FFixedCols || aValue >= FColCount)
        OutOfRange();
    SetField(FCol, aValue, "Col");
}

void TStringGrid::SetRow(int aValue)
{
    if (aValue < FFixedRows || aValue >= FRowCount)
        OutOfRange();
    SetField(FRow, aValue, "Row");
}

void TStringGrid::SetDefaultColWidth(int aValue)
{
    if (aValue == FDefaultColWidth)
        return;
    FDefaultColWidth = aValue;
    std::fill(FColWidths.begin(), FColWidths.end(), aValue);
    Changed("DefaultColWidth");
}

void TStringGrid::SetDefaultRowHeight(int aValue)
{
    if (aValue == FDefaultRowHeight)
        return;
    FDefaultRowHeight = aValue;
    std::fill(FRowHeights.begin(), FRowHeights.end(), aValue);
    Changed("DefaultRowHeight");
}

int TStringGrid::ColWidths(int aCol) const
{
    if (aCol < 0 || aCol >= FColCount)
        OutOfRange();
    return FColWidths[static_cast<std::size_t>(aCol)];
}

void TStringGrid::SetColWidths(int aCol, int aValue)
{
    if (aCol < 0 || aCol >= FColCount)
        OutOfRange();
    SetField(FColWidths[static_cast<std::size_t>(aCol)], aValue, "ColWidths");
}

int TStringGrid::RowHeights(int aRow) const
{
    if (aRow < 0 || aRow >= FRowCount)
        OutOfRange();
    return FRowHeights[static_cast<std::size_t>(aRow)];
}

void TStringGrid::SetRowHeights(int aRow, int aValue)
{
    if (aRow < 0 || aRow >= FRowCount)
        OutOfRange();
    SetField(FRowHeights[static_cast<std::size_t>(aRow)], aValue, "RowHeights");
}

void TStringGrid::SetOptions(TGridOptions aValue)
{
    SetField(FOptions, aValue, "Options");
}

void TStringGrid::CheckCell(int aCol, int aRow) const
{
    if (aCol < 0 || aCol >= FColCount || aRow < 0 || aRow >= FRowCount)
        OutOfRange();
}

const std::string& TStringGrid::Cells(int aCol, int aRow) const
{
    CheckCell(aCol, aRow);
    return FCells[static_cast<std::size_t>(aRow)][static_cast<std::size_t>(aCol)];
}

void TStringGrid::SetCell(int aCol, int aRow, const std::string& aValue)
{
    CheckCell(aCol, aRow);
    SetField(FCells[static_cast<std::size_t>(aRow)][static_cast<std::size_t>(aCol)], aValue, "Cells");
}

std::vector<std::string> TStringGrid::Cols(int aCol) const
{
    CheckCell(aCol, 0);
    std::vector<std::string> result;
    result.reserve(FCells.size());
    for (const auto& row : FCells)
        result.push_back(row[static_cast<std::size_t>(aCol)]);
    return result;
}

void TStringGrid::SetCols(int aCol, const std::vector<std::string>& aValues)
{
    CheckCell(aCol, 0);
    const int count = std::min(FRowCount, static_cast<int>(aValues.size()));
    for (int row = 0; row < count; ++row)
        SetCell(aCol, row, aValues[static_cast<std::size_t>(row)]);
}

bool TStringGrid::CanEditCell(int aCol, int aRow) const
{
    return FOptions.Contains(goEditing) && aCol >= FFixedCols && aCol < FColCount && aRow >= FFixedRows &&
           aRow < FRowCount;
}

std::string TStringGrid::EditText(int aCol, int aRow)
{
    std::string value = Cells(aCol, aRow);
    RaiseEvent(OnGetEditText, this, aCol, aRow, value);
    return value;
}

bool TStringGrid::EditCell(int aCol, int aRow, const std::string& aValue)
{
    if (!CanEditCell(aCol, aRow))
        return false;
    SetCell(aCol, aRow, aValue);
    RaiseEvent(OnSetEditText, this, aCol, aRow, aValue);
    return true;
}

} // namespace vcl
