/*
 * Lets the user pick a month or a day and reports the choice by signal. Btn_GoClick first looks at
 * the typed text, which ParseGoTo turns into a day or a whole month; only with that field empty do
 * the year and month fields count. The signal goes out before accept(), since closing also
 * schedules the dialog for deletion.
 */
#include "mainwindow/MonthPicker.h"

#include "core/Clock.h"
#include "core/Text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>

namespace almanova {

// The pattern checks only the shape of the text; QDate then decides whether the day exists. So
// "2027-02-29" has the right shape but gives nothing, as 2027 is no leap year.
std::optional<TGoTo> ParseGoTo(const QString& text)
{
    // The third group stays empty for a month alone: "2027-2" ends after the second group, and
    // "2027年2月" takes the last branch with the bare 月. The two separators need not be alike, so
    // "2027-2/6" matches too.
    static const QRegularExpression form(QStringLiteral(R"(^(\d{4})(?:[-/.]|年)(\d{1,2})(?:(?:[-/.]|月)(\d{1,2})日?|月)?$)"));
    QString compact = text;
    // Whitespace goes from the middle as well, so "2027 年 2 月" reads like "2027年2月".
    compact.remove(QRegularExpression(QStringLiteral(R"(\s)")));
    const QRegularExpressionMatch match = form.match(compact);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const bool wholeMonth = match.captured(3).isEmpty();
    const QDate day(year, month, wholeMonth ? 1 : match.captured(3).toInt());
    if (!day.isValid() || year < TMonthPicker::FirstYear || year > TMonthPicker::LastYear)
        return std::nullopt;
    return TGoTo{day, wholeMonth};
}

TMonthPicker::TMonthPicker(const QDate& month, QWidget* parent)
    : QDialog(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("Frm_Month"));
    // accept() therefore ends the object's life once the event loop runs again, so the picker must
    // be created with new and not used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QStringLiteral("转到月份"));

    Edt_Date = new QLineEdit(this);
    Edt_Date->setObjectName(QStringLiteral("Edt_Date"));
    Edt_Date->setPlaceholderText(QStringLiteral("2027-02-06 或 2027-2"));
    Edt_Date->setAccessibleName(QStringLiteral("输入日期"));
    Edt_Year = new QSpinBox(this);
    Edt_Year->setObjectName(QStringLiteral("Edt_Year"));
    Edt_Year->setRange(FirstYear, LastYear);
    Edt_Year->setSuffix(QStringLiteral("年"));
    Edt_Year->setAccessibleName(QStringLiteral("年"));
    // An invalid date has year 0, which is clamped to 1900; the month box then falls back to its
    // first entry.
    Edt_Year->setValue(std::clamp(month.year(), FirstYear, LastYear));
    Cmb_Month = new QComboBox(this);
    Cmb_Month->setObjectName(QStringLiteral("Cmb_Month"));
    // Month m stands at index m - 1; Btn_GoClick adds the 1 back.
    for (int m = 1; m <= 12; ++m)
        Cmb_Month->addItem(QStringLiteral("%1月").arg(m));
    Cmb_Month->setCurrentIndex(month.isValid() ? month.month() - 1 : 0);
    Cmb_Month->setAccessibleName(QStringLiteral("月"));
    Btn_Today = new QPushButton(QStringLiteral("今天"), this);
    Btn_Today->setObjectName(QStringLiteral("Btn_Today"));
    // As an auto-default button it would become the default while it has the focus, and Enter
    // would no longer mean Btn_Go.
    Btn_Today->setAutoDefault(false);
    Btn_Go = new QPushButton(QStringLiteral("转到"), this);
    Btn_Go->setObjectName(QStringLiteral("Btn_Go"));
    Btn_Go->setDefault(true); // Enter in any field goes

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(Edt_Date, 0, 0, 1, 2);
    grid->addWidget(Edt_Year, 1, 0);
    grid->addWidget(Cmb_Month, 1, 1);
    grid->addWidget(Btn_Today, 2, 0);
    grid->addWidget(Btn_Go, 2, 1);
    setTabOrder(Edt_Date, Edt_Year);
    setTabOrder(Edt_Year, Cmb_Month);
    setTabOrder(Cmb_Month, Btn_Today);
    setTabOrder(Btn_Today, Btn_Go);

    connect(Btn_Today, &QPushButton::clicked, this, [this] {
        emit DayRequested(CurrentDate());
        accept();
    });
    connect(Btn_Go, &QPushButton::clicked, this, &TMonthPicker::Btn_GoClick);
    Edt_Date->setFocus(); // a date typed and Enter: there
}

void TMonthPicker::Btn_GoClick()
{
    // A typed date wins over the year and month fields, even if those were changed afterwards.
    const QString typed = Trim(Edt_Date->text());
    if (typed.isEmpty()) {
        emit MonthRequested(QDate(Edt_Year->value(), Cmb_Month->currentIndex() + 1, 1));
        accept();
        return;
    }
    const std::optional<TGoTo> to = ParseGoTo(typed);
    if (!to) {
        Edt_Date->selectAll(); // no date: the text stays to be mended
        Edt_Date->setFocus();
        return;
    }
    // For a whole month Day is the first of that month, the same form the year and month fields
    // send above.
    if (to->WholeMonth)
        emit MonthRequested(to->Day);
    else
        emit DayRequested(to->Day);
    accept();
}

} // namespace almanova
