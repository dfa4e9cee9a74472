/*
 * Keeps the day cells in order, finds them by point or by day number, and edits them in place.
 * Selection and the text setters all go through ChangeCell, which ignores an index outside the
 * list.
 */
#include "monthview/CellList.h"

namespace almanova {

template <typename Change>
void TAbmCellList::ChangeCell(qint32 i, Change change)
{
    if (i < 0 || i >= Count())
        return;
    // GetItem hands out a copy, so the change is lost unless SetItem writes it back.
    AbmCell cell = Items.GetItem(i);
    change(cell);
    Items.SetItem(i, cell);
}

qint32 TAbmCellList::Append(const AbmCell& Item)
{
    Items.Append(Item);
    return Count();
}

qint32 TAbmCellList::Insert(qint32 index, const AbmCell& Item)
{
    // A negative index inserts at the front.
    const qint32 at = qMax(index, 0);
    if (at >= Count())
        return Append(Item);
    Items.Insert(at, Item);
    return at;
}

void TAbmCellList::Delete(qint32 index)
{
    if (index >= 0 && index < Count())
        Items.Delete(index);
}

qint32 TAbmCellList::GetIndex(float X, float Y) const
{
    qint32 i = 0;
    for (const AbmCell& cell : Items) {
        // A point on an edge shared by two cells matches the right or lower one.
        if (cell.Rect.Contains(X, Y))
            return i;
        ++i;
    }
    return -1;
}

qint32 TAbmCellList::SelectCell(float X, float Y)
{
    const qint32 hit = GetIndex(X, Y);
    if (hit < 0)
        return -1;
    // Clearing comes before setting, so clicking the selected cell again leaves it selected.
    ChangeCell(SelectIndex, [](AbmCell& cell) { cell.Select = false; });
    ChangeCell(hit, [](AbmCell& cell) { cell.Select = true; });
    SelectIndex = hit;
    return hit;
}

qint32 TAbmCellList::CellIDIndexOf(qint32 ID) const
{
    qint32 i = 0;
    for (const AbmCell& cell : Items) {
        if (cell.ID == ID)
            return i;
        ++i;
    }
    return -1;
}

void TAbmCellList::SetWeather(qint32 i, const QString& S)
{
    ChangeCell(i, [&S](AbmCell& cell) { cell.Weather = S; });
}

void TAbmCellList::SetCaption(qint32 i, const QString& S)
{
    ChangeCell(i, [&S](AbmCell& cell) { cell.Caption = S; });
}

void TAbmCellList::SetHint(qint32 i, const QString& S)
{
    ChangeCell(i, [&S](AbmCell& cell) { cell.Hint = S; });
}

} // namespace almanova
