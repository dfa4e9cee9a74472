/*
 * Checks that a list of rectangular cells finds the cell under a point, keeps a single selection
 * and edits its items by index. The fixture gives each test a fresh two by two grid with nothing
 * selected, where positions run from 0 to 3 and ids from 1 to 4. Selection lives in two places, a
 * flag in the cell and an index in the list, and the tests look at both because clearing the list
 * leaves the index as it was.
 */
#include "monthview/CellList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace almanova {
namespace {

AbmCell MakeCell(qint32 id, float left, float top, float right, float bottom)
{
    AbmCell cell;
    cell.ID = id;
    cell.Rect = TRectF{left, top, right, bottom};
    return cell;
}

// Two rows of two cells sharing their edges: ids 1 2 over 3 4, each 10 x 10, from (0, 0).
class CellList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The remainder gives the column and the quotient the row: i = 3 becomes id 4 with its
        // corner at (10, 10).
        for (qint32 i = 0; i < 4; ++i) {
            const float left = 10.0f * static_cast<float>(i % 2);
            const float top = 10.0f * static_cast<float>(i / 2);
            Cells.Append(MakeCell(i + 1, left, top, left + 10, top + 10));
        }
        // A new list starts with SelectIndex 0, which would name the first cell before anything
        // was selected.
        Cells.SelectIndex = -1;
    }

    // Counts the flags themselves, so a flag left on the previous cell gives 2 even when
    // SelectIndex is right.
    int SelectedCount() const
    {
        int n = 0;
        for (const AbmCell& cell : Cells.Items)
            n += cell.Select ? 1 : 0;
        return n;
    }

    TAbmCellList Cells;
};

// Name ends up in the test's name, so it must be unique and valid there; Index is a list position,
// not an id.
struct HitCase {
    std::string Name;
    float X;
    float Y;
    qint32 Index;
};
void PrintTo(const HitCase& c, std::ostream* out) { *out << c.Name; }

class CellHit : public CellList, public ::testing::WithParamInterface<HitCase> {};

// Pins a half-open range, left <= x < right and likewise for y: x = 10 touches both cells of the
// top row and must give index 1, while x = 20 has no cell to its right and gives -1.
TEST_P(CellHit, LeftAndTopEdgesBelongToTheCell)
{
    EXPECT_EQ(Cells.GetIndex(GetParam().X, GetParam().Y), GetParam().Index);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellHit,
                         ::testing::Values(HitCase{"TopLeftCorner", 0, 0, 0}, HitCase{"Inside", 5, 5, 0},
                                           HitCase{"SharedVerticalEdgeGoesRight", 10, 5, 1},
                                           HitCase{"SharedHorizontalEdgeGoesDown", 5, 10, 2},
                                           HitCase{"SharedCornerGoesToTheLowerRight", 10, 10, 3},
                                           HitCase{"JustInsideTheRightEdge", 19.99f, 19.99f, 3},
                                           HitCase{"RightEdgeOfTheGrid", 20, 5, -1},
                                           HitCase{"BottomEdgeOfTheGrid", 5, 20, -1},
                                           HitCase{"LeftOfTheGrid", -0.01f, 5, -1}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CellList, SelectingMovesTheOneSelection)
{
    EXPECT_EQ(Cells.SelectCell(5, 5), 0);
    EXPECT_EQ(Cells.SelectCell(15, 15), 3);
    EXPECT_EQ(Cells.SelectIndex, 3);
    EXPECT_FALSE(Cells.Items.GetItem(0).Select);
    EXPECT_TRUE(Cells.Items.GetItem(3).Select);
    EXPECT_EQ(SelectedCount(), 1);

    // The cell already selected stays selected.
    EXPECT_EQ(Cells.SelectCell(15, 15), 3);
    EXPECT_TRUE(Cells.Items.GetItem(3).Select);
    EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(CellList, SelectingOutsideKeepsTheSelection)
{
    Cells.SelectCell(15, 5);
    EXPECT_EQ(Cells.SelectCell(25, 5), -1);
    EXPECT_EQ(Cells.SelectIndex, 1);
    EXPECT_TRUE(Cells.Items.GetItem(1).Select);
    EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(CellList, SelectingInAnEmptyListFindsNothing)
{
    for (qint32 selectIndex : {-1, 0, 3}) {
        TAbmCellList empty;
        // In an empty list even 0, the value a new list holds, lies past the end.
        empty.SelectIndex = selectIndex;
        EXPECT_EQ(empty.SelectCell(5, 5), -1);
        EXPECT_EQ(empty.SelectIndex, selectIndex);
    }
}

// A selection index left behind by a Delete points past the end; selecting must still work.
TEST_F(CellList, SelectingAfterTheSelectedCellWasDeleted)
{
    Cells.SelectCell(15, 15);
    Cells.Delete(3);
    EXPECT_EQ(Cells.SelectCell(5, 5), 0);
    EXPECT_EQ(SelectedCount(), 1);
}

// An insertion before the end returns the cell's index, but one at or past the end returns the new
// count: with seven items Insert(100) returns 8 while the cell sits at index 7. Append returns the
// new count too.
TEST_F(CellList, InsertClampsAndAppends)
{
    EXPECT_EQ(Cells.Insert(-3, MakeCell(10, 0, 0, 0, 0)), 0);
    EXPECT_EQ(Cells.Items.GetItem(0).ID, 10);
    EXPECT_EQ(Cells.Insert(2, MakeCell(11, 0, 0, 0, 0)), 2);
    EXPECT_EQ(Cells.Items.GetItem(2).ID, 11);
    EXPECT_EQ(Cells.Insert(Cells.Count(), MakeCell(12, 0, 0, 0, 0)), 7);
    EXPECT_EQ(Cells.Insert(100, MakeCell(13, 0, 0, 0, 0)), 8);
    EXPECT_EQ(Cells.Items.GetItem(7).ID, 13);
    EXPECT_EQ(Cells.Append(MakeCell(14, 0, 0, 0, 0)), 9);
}

TEST_F(CellList, DeleteOutsideTheListChangesNothing)
{
    Cells.Delete(-1);
    Cells.Delete(Cells.Count());
    EXPECT_EQ(Cells.Count(), 4);
    Cells.Delete(1);
    ASSERT_EQ(Cells.Count(), 3);
    EXPECT_EQ(Cells.Items.GetItem(1).ID, 3);
}

TEST_F(CellList, ClearKeepsTheSelectionIndex)
{
    Cells.SelectCell(15, 5);
    Cells.Clear();
    EXPECT_EQ(Cells.Count(), 0);
    EXPECT_EQ(Cells.SelectIndex, 1);
    EXPECT_EQ(TAbmCellList().SelectIndex, 0);
}

TEST_F(CellList, CellIDIndexOfFindsTheFirst)
{
    // Id 2 now stands at indices 1 and 4, and the search must stop at the first.
    Cells.Append(MakeCell(2, 0, 0, 0, 0));
    EXPECT_EQ(Cells.CellIDIndexOf(2), 1);
    EXPECT_EQ(Cells.CellIDIndexOf(4), 3);
    EXPECT_EQ(Cells.CellIDIndexOf(5), -1);
}

// Each setter changes its own field and nothing else of the cell, the selection included.
TEST_F(CellList, SettersTouchOneFieldEach)
{
    // Selecting first sets the flag, so a setter that rebuilt the cell would be noticed by losing
    // it.
    Cells.SelectCell(15, 5);
    Cells.SetWeather(1, QStringLiteral("晴"));
    Cells.SetCaption(1, QStringLiteral("生日"));
    Cells.SetHint(1, QStringLiteral("7"));

    AbmCell cell = Cells.Items.GetItem(1);
    EXPECT_EQ(cell.Weather, QStringLiteral("晴"));
    EXPECT_EQ(cell.Caption, QStringLiteral("生日"));
    EXPECT_EQ(cell.Hint, QStringLiteral("7"));
    EXPECT_TRUE(cell.Select);
    EXPECT_EQ(cell.ID, 2);
    EXPECT_EQ(cell.Rect.Left, 10);

    Cells.SetHint(1, QString());
    // The local cell is a copy and has to be fetched again to show the change.
    cell = Cells.Items.GetItem(1);
    EXPECT_TRUE(cell.Hint.isEmpty());
    EXPECT_EQ(cell.Caption, QStringLiteral("生日"));
    EXPECT_EQ(cell.Weather, QStringLiteral("晴"));
    EXPECT_TRUE(cell.Select);

    // The other cells are untouched.
    EXPECT_TRUE(Cells.Items.GetItem(0).Caption.isEmpty());
    EXPECT_TRUE(Cells.Items.GetItem(2).Weather.isEmpty());
}

TEST_F(CellList, SettersIgnoreAnIndexOutsideTheList)
{
    Cells.SetHint(-1, QStringLiteral("1"));
    // With four cells, 4 is the first index past the end.
    Cells.SetCaption(4, QStringLiteral("x"));
    Cells.SetWeather(100, QStringLiteral("x"));
    for (const AbmCell& cell : Cells.Items) {
        EXPECT_TRUE(cell.Hint.isEmpty());
        EXPECT_TRUE(cell.Caption.isEmpty());
        EXPECT_TRUE(cell.Weather.isEmpty());
    }
}

} // namespace
} // namespace almanova
