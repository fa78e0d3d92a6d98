#include "vcl/TStringGrid.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

TStringGrid& TwoColumns(TStringGrid& aGrid, int aRows)
{
    aGrid.SetColCount(2);
    aGrid.SetRowCount(aRows);
    aGrid.SetFixedCols(0);
    return aGrid;
}

struct TColsCase {
    const char* What;
    std::vector<std::string> Assigned;
    std::vector<std::string> Column;
};

// SetCols fills a column from row 0 down, as far as the rows go, leaving the rows below as they were.
TEST(TStringGrid, ColsAssignFromTheTopAndLeaveTheRest)
{
    const TColsCase cases[] = {
        {"fewer than the rows", {"Name", "a"}, {"Name", "a", "old2", "old3"}},
        {"as many as the rows", {"Name", "a", "b", "c"}, {"Name", "a", "b", "c"}},
        {"more than the rows", {"Name", "a", "b", "c", "d"}, {"Name", "a", "b", "c"}},
        {"none", {}, {"old0", "old1", "old2", "old3"}},
    };
    for (const TColsCase& c : cases) {
        SCOPED_TRACE(c.What);
        TStringGrid grid(nullptr);
        TwoColumns(grid, 4);
        for (int row = 0; row < 4; ++row)
            grid.SetCell(1, row, "old" + std::to_string(row));
        grid.SetCols(1, c.Assigned);
        EXPECT_EQ(grid.Cols(1), c.Column);
        EXPECT_EQ(grid.Cols(0), std::vector<std::string>(4));
    }
}

// Resizing keeps remaining cells, fixed counts stay below the counts, and outside cells are errors.
TEST(TStringGrid, SizeAndFixedCounts)
{
    TStringGrid grid(nullptr);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    grid.SetCell(1, 1, "kept");
    grid.SetCell(4, 4, "lost");
    grid.SetRowCount(3);
    grid.SetColCount(2);
    grid.SetRowCount(6);
    EXPECT_EQ(grid.Cells(1, 1), "kept");
    EXPECT_EQ(grid.Cells(1, 4), "");
    EXPECT_THROW(grid.Cells(2, 0), rtl::Exception);
    EXPECT_THROW(grid.SetCell(0, 6, "x"), rtl::Exception);
    EXPECT_THROW(grid.SetFixedRows(6), rtl::Exception);
    EXPECT_THROW(grid.SetFixedCols(-1), rtl::Exception);

    grid.SetColCount(0);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);

    grid.SetDefaultRowHeight(18);
    EXPECT_EQ(grid.RowHeights(5), 18);
    grid.SetRowCount(7);
    EXPECT_EQ(grid.RowHeights(6), 18);
}

// Editing stores the text then raises OnSetEditText, only for editable cells; OnGetEditText shapes the editor's text.
TEST(TStringGrid, EditingStoresTheTextAndRaisesTheEvent)
{
    TStringGrid grid(nullptr);
    TwoColumns(grid, 3);
    std::vector<std::string> log;
    grid.OnSetEditText = [&](TObject*, int ACol, int ARow, const std::string& Value) {
        log.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + " " + Value + " " + grid.Cells(ACol, ARow));
    };
    EXPECT_FALSE(grid.EditCell(0, 1, "x")) << "no goEditing";
    grid.SetOptions(grid.Options() + TGridOptions{goEditing});
    EXPECT_FALSE(grid.EditCell(0, 0, "x")) << "fixed row";
    EXPECT_FALSE(grid.EditCell(2, 1, "x")) << "outside";
    EXPECT_TRUE(grid.EditCell(0, 1, "*.pas"));
    EXPECT_EQ(log, std::vector<std::string>{"0,1 *.pas *.pas"});

    EXPECT_EQ(grid.EditText(0, 1), "*.pas");
    grid.OnGetEditText = [](TObject*, int, int, std::string& Value) { Value += "!"; };
    EXPECT_EQ(grid.EditText(0, 1), "*.pas!");
    EXPECT_EQ(grid.Cells(0, 1), "*.pas");
}

// The current cell is never a fixed one: it starts below and right of the fixed cells, goes back
// there when the fixed counts change, moves in when the counts shrink past it, and a fixed or
// outside cell is refused.
TEST(TStringGrid, CurrentCellStaysAmongTheOtherCells)
{
    TStringGrid grid(nullptr);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
    grid.SetCol(3);
    grid.SetRow(4);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 4);
    grid.SetRowCount(3);
    grid.SetColCount(3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    grid.SetFixedCols(0);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_THROW(grid.SetRow(0), rtl::Exception) << "fixed";
    EXPECT_THROW(grid.SetRow(3), rtl::Exception);
    EXPECT_THROW(grid.SetCol(-1), rtl::Exception);
    EXPECT_EQ(grid.Row(), 1);
}

} // namespace
