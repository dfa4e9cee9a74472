/*
 * Presents the painted calendar to assistive technology as a table of day cells and announces
 * changes of month, selection and focus. When Qt asks for a widget's interface, MakeAccess looks
 * for a TCalendarAccess child, which marks the widget as the calendar, and builds a TGridAccess on
 * it. The table makes its cells on demand, and table and cells read the live grid through
 * TCalendarAccess, so no day data is kept here. Update() compares the grid with the month and
 * selection it saw last and sends the events; a FocusIn on the calendar reaches SayFocus() through
 * the event filter.
 */
#include "mainwindow/CalendarAccess.h"

#include "core/DateTime.h"
#include "monthview/DateGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <vector>

namespace almanova {
namespace {

constexpr int Columns = 7;

class TGridAccess;

// One day cell. It holds its index only and reads the cell from the grid whenever asked, so it stays
// right across months; it is valid while the month has that many days.
class TCellAccess : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TCellAccess(TGridAccess& table, int index)
        : FTable(table)
        , FIndex(index)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must name the interface: with two base classes the table-cell part lies at
        // another address than this, and a void* cannot be adjusted later.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    const TDateGrid* Grid() const;
    // The cell's place in the calendar's coordinates.
    QRectF Place() const;

    // The table's destructor deletes the cells it made, so this reference holds for a cell's whole
    // life.
    TGridAccess& FTable;
    int FIndex;
};

// The calendar as a table of the days of the month shown. The cells' interfaces are made when first
// asked for and kept (one a day of the longest month) until the calendar goes.
class TGridAccess : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    TGridAccess(QWidget* calendar, TCalendarAccess& source)
        : QAccessibleWidget(calendar, QAccessible::Table)
        , FSource(&source)
    {
    }
    ~TGridAccess() override
    {
        // Slots may be null: asking for cell 9 first makes ten slots and fills the last one.
        // Deletion goes through Qt's id, so the cache drops its entry together with the cell.
        for (TCellAccess* cell : FCells) {
            if (cell)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
        }
    }

    // Null once the source is gone or while no month is shown. Count() is then 0, which makes the
    // cells invalid and lets Cell() return null.
    const TDateGrid* Grid() const { return FSource ? FSource->Grid() : nullptr; }
    QWidget* Calendar() const { return widget(); }
    int Count() const { return Grid() ? Grid()->Cells.Count() : 0; }
    int Selected() const
    {
        const int i = Grid() ? Grid()->Cells.SelectIndex : -1;
        // An index past the month's last day counts as no selection, so callers can pass the
        // result straight to Cell(), which answers null for -1.
        return i < Count() ? i : -1;
    }

    TCellAccess* Cell(int index) const
    {
        // Checked against the month on show, not against FCells: after a 31-day month, cell 30
        // still exists during a 30-day one but is not handed out.
        if (index < 0 || index >= Count())
            return nullptr;
        if (static_cast<size_t>(index) >= FCells.size())
            FCells.resize(index + 1, nullptr);
        if (!FCells[index]) {
            // The method is const because Qt's const queries end here; the cell wants a plain
            // reference, hence the cast and the mutable FCells.
            FCells[index] = new TCellAccess(const_cast<TGridAccess&>(*this), index);
            // A cell has no QObject behind it, so it is registered by hand. That gives it the id
            // the destructor deletes it by.
            QAccessible::registerAccessibleInterface(FCells[index]);
        }
        return FCells[index];
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !Grid())
            return QAccessibleWidget::text(t);
        const QDate month = DateOf(Grid()->Date);
        return QStringLiteral("月历 %1年%2月").arg(month.year()).arg(month.month());
    }
    int childCount() const override { return Count(); }
    QAccessibleInterface* child(int index) const override { return Cell(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches the cells already made and makes none. A kept cell beyond the current month's
        // last day is not found and gives -1.
        for (int i = 0; i < Count(); ++i) {
            if (i < static_cast<int>(FCells.size()) && FCells[i] == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!Grid())
            return nullptr;
        // Qt passes screen coordinates while the grid's cells lie in the calendar's own. Where
        // GetIndex gives no index of the month, Cell() returns null.
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        return Cell(Grid()->Cells.GetIndex(local.x(), local.y()));
    }
    QAccessibleInterface* focusChild() const override
    {
        return widget()->hasFocus() ? Cell(Selected()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Searched by place, since the column of the first day differs from month to month. Places
        // before the first or after the last day match nothing and give null.
        for (int i = 0; i < Count(); ++i) {
            const TCellAccess* cell = Cell(i);
            if (cell->rowIndex() == row && cell->columnIndex() == column)
                return Cell(i);
        }
        return nullptr;
    }
    int columnCount() const override { return Columns; }
    // The last day stands in the lowest row in use: if its row index is 4, the table has 5 rows,
    // even though the grid has room for six.
    int rowCount() const override { return Count() > 0 ? Cell(Count() - 1)->rowIndex() + 1 : 0; }
    int selectedCellCount() const override { return Selected() >= 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        if (Selected() < 0)
            return {};
        return {Cell(Selected())};
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Days are chosen with the keyboard or the mouse, as a sighted user does.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt passes the reset sent by Update() on to this method. Nothing needs refreshing, as cells
    // are found by index and read the grid at each call.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Goes with the calendar's children, a moment before the calendar and its interface.
    QPointer<TCalendarAccess> FSource;
    mutable std::vector<TCellAccess*> FCells; // owned by QAccessible's cache once registered
};

// These bodies stand below TGridAccess because they need its full definition.
const TDateGrid* TCellAccess::Grid() const { return FTable.Grid(); }
bool TCellAccess::isValid() const { return FIndex < FTable.Count(); }
QWindow* TCellAccess::window() const { return FTable.window(); }
QAccessibleInterface* TCellAccess::parent() const { return &FTable; }
QAccessibleInterface* TCellAccess::table() const { return &FTable; }

QRectF TCellAccess::Place() const
{
    // An invalid cell gets an empty rectangle, so GetItem is not asked for a day the month lacks.
    if (!isValid())
        return {};
    const TRectF r = Grid()->Cells.Items.GetItem(FIndex).Rect;
    return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom));
}

QString TCellAccess::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return {};
    return Grid()->DaySpokenNameOf(FIndex);
}

QRect TCellAccess::rect() const
{
    const QRect place = Place().toRect();
    return place.translated(FTable.Calendar()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State TCellAccess::state() const
{
    QAccessible::State state;
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    // Focus is derived, not stored: the selected day has it while the calendar widget has the
    // keyboard focus.
    state.focused = state.selected && FTable.Calendar()->hasFocus();
    if (!isValid())
        state.invisible = true;
    return state;
}

bool TCellAccess::isSelected() const { return isValid() && FTable.Selected() == FIndex; }

int TCellAccess::columnIndex() const
{
    if (!isValid())
        return -1;
    const TRectF days = Grid()->DaysArea();
    // The cell's left edge is measured in column widths and rounded, so a small offset or float
    // error does not shift it. With days 210 wide, an edge at 59.9 gives 1.997 and so column 2,
    // where cutting off would give 1.
    return static_cast<int>(std::lround((Place().left() - days.Left) * Columns / days.Width()));
}

int TCellAccess::rowIndex() const
{
    if (!isValid())
        return -1;
    const TRectF days = Grid()->DaysArea();
    const float rowHeight = days.Height() / 6; // six week rows
    // Same rounding downwards: with an area 180 high a row is 30, and a top 90 below the area's
    // top gives row 3.
    return static_cast<int>(std::lround((Place().top() - days.Top) / rowHeight));
}

// Qt's factory callback, asked about objects of other kinds too; null leaves those to Qt's other
// factories.
QAccessibleInterface* MakeAccess(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Direct children only: the window around the calendar also has the TCalendarAccess below it
    // and would otherwise be taken for the table.
    auto* source = object->findChild<TCalendarAccess*>(QString(), Qt::FindDirectChildrenOnly);
    return source ? new TGridAccess(static_cast<QWidget*>(object), *source) : nullptr;
}

} // namespace

TCalendarAccess::TCalendarAccess(QWidget& calendar, std::function<const TDateGrid*()> grid)
    : QObject(&calendar)
    , FCalendar(calendar)
    , FGrid(std::move(grid))
{
    // The factory serves the whole process, so the static installs it once however many calendars
    // are made. Qt keeps the first interface it makes for an object, so this must run before the
    // calendar's is asked for.
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccess);
        return true;
    }();
    Q_UNUSED(installed);
    calendar.installEventFilter(this);
}

bool TCalendarAccess::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar has the focus: the day it stands on has it too.
    if (watched == &FCalendar && event->type() == QEvent::FocusIn)
        SayFocus();
    // The filter just listens; the calendar still handles the event.
    return false;
}

void TCalendarAccess::SayFocus()
{
    if (!FCalendar.hasFocus())
        return;
    // The cast gives null if Qt has no interface for the calendar or one of another class; then
    // nothing is said.
    auto* table = dynamic_cast<TGridAccess*>(QAccessible::queryAccessibleInterface(&FCalendar));
    if (QAccessibleInterface* cell = table ? table->Cell(table->Selected()) : nullptr) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void TCalendarAccess::Update()
{
    const TDateGrid* grid = Grid();
    const QDate month = grid ? DateOf(grid->Date) : QDate();
    const int selected = grid ? grid->Cells.SelectIndex : -1;
    const bool newMonth = month != FMonth;
    // A new month counts as a new selection even at the same index: index 4 is now another day.
    const bool newSelection = newMonth || selected != FSelected;
    // Remembered before the early returns below, so a listener that starts later hears of changes
    // from then on, not of old ones.
    FMonth = month;
    FSelected = selected;
    if (!QAccessible::isActive()) // no assistive technology listens
        return;
    auto* table = dynamic_cast<TGridAccess*>(QAccessible::queryAccessibleInterface(&FCalendar));
    if (!table)
        return;
    if (newMonth) {
        // The reset goes out before the selection and focus events, which refer to cells of the
        // new month.
        QAccessibleTableModelChangeEvent reset(&FCalendar, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
        QAccessibleEvent name(&FCalendar, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
    }
    if (!newSelection)
        return;
    // With no day selected there is no cell to name, so neither event is sent.
    if (QAccessibleInterface* cell = table->Cell(table->Selected())) {
        QAccessibleEvent selection(cell, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
        SayFocus();
    }
}

} // namespace almanova
