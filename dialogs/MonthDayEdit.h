#pragma once

#include <QAbstractSpinBox>
#include <QString>

namespace almanova {

// The festival dialog's date field: a month and a day "MM-DD", without a year. A lunar month-day may be
// any 01-01 to 12-30 (every lunar month may have a 30th); a Gregorian one any day a month has in some
// year (02-29 too). Typed digits overwrite the digits under the cursor and skip the hyphen; a click
// puts the cursor at the start of the month or the day under the pointer, a click behind the text at
// the month. Up and down keys and the wheel step the month or the day under the cursor. When the
// editing ends, a day the month lacks becomes the month's last day, and Corrected says so.
class TMonthDayEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit TMonthDayEdit(QWidget* parent = nullptr);

    // The month-day the field holds, "MM-DD": what is typed, a day out of range taken as the nearest one.
    QString MonthDay() const;
    // Shows a month-day of the field's kind; false for any other text, which changes nothing.
    bool SetMonthDay(const QString& monthDay);
    void SetMonthDay(int month, int day);

    bool Lunar() const { return FLunar; }
    // A change of kind takes the day into the new kind's range (a lunar 02-30 becomes the Gregorian 02-29).
    void SetLunar(bool lunar);

    // The last day a month may have in this kind.
    int LastDay(int month) const;

signals:
    // The month-day changed, by typing, stepping or setting.
    void MonthDayChanged(const QString& monthDay);
    // The typed text named no day of this kind and the field now shows the nearest one.
    void Corrected(const QString& typed, const QString& shown);

protected:
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TMonthDay {
        int Month;
        int Day;
    };
    // The text read as a month-day, each number taken into its range.
    TMonthDay Interpreted() const;
    void Show(TMonthDay value, int cursor);
    // Shows what the typing meant once it ends, and says so when that is not what was typed.
    void FinishEditing();
    void TextChanged();

    bool FLunar = false;
    QString FLastMonthDay;
};

} // namespace almanova
