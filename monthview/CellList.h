#pragma once

#include "monthview/AbmCell.h"
#include "monthview/ArrayEx.h"

#include <QString>
#include <QtGlobal>

namespace almanova {

// The day cells of the month shown, in day order, with hit-testing and the one selected day.
//
// Invariant kept by SelectCell (and by the month grid when it fills the list): at most one cell is
// selected, and SelectIndex is its index, or -1 when none is. A new list starts at 0 with no cell, so
// the invariant holds only once the grid has filled it. Append, Insert, Delete and Clear leave
// SelectIndex and the flags alone; whoever uses them keeps the invariant.
class TAbmCellList {
public:
    qint32 SelectIndex = 0;
    TArrayEx<AbmCell> Items;

    qint32 Count() const { return static_cast<qint32>(Items.Count()); }
    // Returns the number of cells after the addition.
    qint32 Append(const AbmCell& Item);
    // An index of 0 or less counts as 0; an index at or beyond the end appends (and returns what
    // Append returns); otherwise the cell goes in before the one at index, which is returned.
    qint32 Insert(qint32 index, const AbmCell& Item);
    // An index outside the list changes nothing.
    void Delete(qint32 index);
    void Clear() { Items.Clear(); }

    // Index of the first cell holding the point, -1 when none does.
    qint32 GetIndex(float X, float Y) const;
    // Selects the cell under the point and returns its index; -1 (and the selection as it was) when
    // no cell is there.
    qint32 SelectCell(float X, float Y);
    // Index of the first cell for the day ID, -1 when none.
    qint32 CellIDIndexOf(qint32 ID) const;

    // Each changes that one field of cell i; an index outside the list changes nothing.
    void SetWeather(qint32 i, const QString& S);
    void SetCaption(qint32 i, const QString& S);
    void SetHint(qint32 i, const QString& S);

private:
    template <typename Change>
    void ChangeCell(qint32 i, Change change);
};

} // namespace almanova
