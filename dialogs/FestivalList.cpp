/*
 * Paints a festival row in two steps: the style draws the row without its text, then the name and
 * the memo are drawn over it from the item's roles. The row height is fixed, whatever the font.
 */
#include "dialogs/FestivalList.h"

#include <algorithm>
#include <QApplication>
#include <QPainter>

namespace almanova {

void TFestivalItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The style draws the item's background and selection; the two texts are drawn here, as plain text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption has just filled in the display text, which is the name; left there, the
    // style would draw it a second time under ours.
    background.text.clear();
    const QStyle* style = background.widget ? background.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const QRect area = option.rect.adjusted(6, 0, -6, 0);
    const QRect nameRect(area.left(), area.top(), std::min(NameWidth, area.width()), area.height());
    // QRect::right() is left + width - 1, hence the + 1. In a row 300 wide starting at 0, area
    // runs from 6 to 293 and the memo from 293 - 114 + 1 = 180 to 293. In a narrow row both texts
    // shrink to the area's width and may overlap.
    const QRect memoRect(area.right() - std::min(MemoWidth, area.width()) + 1, area.top(),
                         std::min(MemoWidth, area.width()), area.height());
    const QString name = index.data(FestivalNameRole).toString();
    const QString memo = index.data(FestivalMemoRole).toString();

    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(nameRect, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(memoRect, Qt::AlignTrailing | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(memo, Qt::ElideRight, memoRect.width()));
    painter->restore();
}

QSize TFestivalItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
}

} // namespace almanova
