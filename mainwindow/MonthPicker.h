#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace almanova {

// Where a typed date leads: "2027-02-06" (also "2027-2-6", "2027/2/6", "2027年2月6日") to that day,
// "2027-2" (also "2027-02", "2027年2月") to that month. Years 1900 to 2100; nothing for any other text.
struct TGoTo {
    QDate Day;       // the day, or the first of the month
    bool WholeMonth; // a month was typed, not a day
    bool operator==(const TGoTo&) const = default;
};
std::optional<TGoTo> ParseGoTo(const QString& text);

// The small picker that goes to any month from 1900 to 2100: a year, a month, "今天", or a date typed.
// It closes as soon as it has been used; Escape or a click elsewhere closes it without going anywhere.
class TMonthPicker : public QDialog {
    Q_OBJECT

public:
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 2100;

    // Opens on the month shown.
    TMonthPicker(const QDate& month, QWidget* parent);

    QLineEdit* Edt_Date = nullptr;
    QSpinBox* Edt_Year = nullptr;
    QComboBox* Cmb_Month = nullptr;
    QPushButton* Btn_Today = nullptr;
    QPushButton* Btn_Go = nullptr;

signals:
    // Show the month holding the day; with a day typed, select that day.
    void MonthRequested(const QDate& month);
    void DayRequested(const QDate& day);

private:
    void Btn_GoClick();
};

} // namespace almanova
