#include "calendar/CalendarText.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "monthview/DayText.h"
#include "monthview/SongFont.h"
#include "tests/monthview/GridFixture.h"
#include "storage/Settings.h"
#include "tests/monthview/InkCanvas.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace almanova::test {
namespace {

QString Box(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRectF Whole(const AbmCell& cell)
{
    return QRectF(QPointF(cell.Rect.Left, cell.Rect.Top), QPointF(cell.Rect.Right, cell.Rect.Bottom));
}

// Where the marks crowd the texts most: five and six week rows, the last row's Saturday carrying a
// festival name (31 October 2026, 万圣节), 29 August, 31 January 2026, days off and working weekends
// (October, January), each with the week from Sunday and from Monday, at device pixel ratios 1 and 2.
// Every day carries every mark: a weather picture that is ink to its edges, a memo star, and the
// holiday badge where the day has one.
class MarkPlaces : public TGridFixture, public ::testing::WithParamInterface<std::tuple<qreal, int>> {
protected:
    void SetUp() override
    {
        TGridFixture::SetUp();
        ASSERT_FALSE(InstallSongFont().isEmpty()) << "no Chinese serif font installed";
        ASSERT_TRUE(QDir(Dir.Path()).mkpath(QStringLiteral("pic")));
        QImage picture(48, 48, QImage::Format_ARGB32);
        picture.fill(QColor(0, 120, 255));
        ASSERT_TRUE(picture.save(Dir.File(QStringLiteral("pic/晴.png"))));
        Marked.GLColor = Marked.NLColor = Marked.XQColor = 0xFF000000;
        Marked.NLtmd = Marked.XQtmd = 1;
        Marked.YFtmd = 0;
        Marked.Holidays = &Store;
        Marked.SetFirstDay(std::get<1>(GetParam()));
    }

    void Show(int year, int month)
    {
        Marked.Init(Day(year, month, 1));
        for (qint32 i = 0; i < Marked.Cells.Count(); ++i) {
            Marked.Cells.SetWeather(i, QStringLiteral("晴"));
            Marked.Cells.SetHint(i, QStringLiteral("1"));
        }
    }

    // The ink of one cell painted alone.
    QList<TInkCanvas::TInk> CellInks(const AbmCell& cell)
    {
        Ink.Inks.clear();
        Marked.DrawCell(cell);
        return Ink.Inks;
    }

    static std::string Name(const AbmCell& cell) { return DayKey(DateOf(cell.Date)).toStdString(); }

    TScopedClock Clock{QDateTime(QDate(2020, 1, 1), QTime(10, 0))};  // no today disc, no ring
    THolidayStore Store{Dir.Path()};
    TInkCanvas Ink{std::get<0>(GetParam())};
    TDateGrid Marked{Ink};
};

const QDate WorstMonths[] = {QDate(2026, 10, 1), QDate(2026, 8, 1), QDate(2026, 1, 1)};

// The picture, the star and the badge each keep out of the day number and the lunar text, and out of
// the neighbouring cells.
TEST_P(MarkPlaces, NoMarkLiesOnADayNumberOrALunarText)
{
    for (const QDate& month : WorstMonths) {
        Show(month.year(), month.month());
        int badges = 0;
        for (const AbmCell& cell : Marked.Cells.Items) {
            const auto inks = CellInks(cell);
            const QRectF number = Ink.TextBox(QString::number(cell.ID));
            const QRectF lunar = Ink.TextBox(LunarCellText(cell.Date));
            ASSERT_FALSE(number.isEmpty()) << Name(cell);
            ASSERT_FALSE(lunar.isEmpty()) << Name(cell);
            int marks = 0;
            for (const TInkCanvas::TInk& ink : inks) {
                if (ink.Kind == TInkCanvas::TKind::Text && (ink.Text == QString::number(cell.ID)
                                                            || ink.Text == LunarCellText(cell.Date)))
                    continue;
                ++marks;
                badges += ink.Kind == TInkCanvas::TKind::Disc ? 1 : 0;
                const std::string what = Name(cell) + " " + ink.Text.toStdString() + " at " + Box(ink.Box).toStdString();
                EXPECT_FALSE(ink.Box.intersects(number)) << what << " on the number " << Box(number).toStdString();
                EXPECT_FALSE(ink.Box.intersects(lunar)) << what << " on the lunar text " << Box(lunar).toStdString();
                EXPECT_TRUE(Whole(cell).contains(ink.Box)) << what << " outside the cell";
            }
            EXPECT_GE(marks, 2) << Name(cell) << ": the picture and the star";
        }
        if (month.month() != 8) {
            EXPECT_GT(badges, 0) << "no holiday badge in " << month.month();
        }
    }
}

// The year line stands clear of every day's number and lunar text.
TEST_P(MarkPlaces, TheYearLineTouchesNoDay)
{
    for (const QDate& month : WorstMonths) {
        Show(month.year(), month.month());
        Ink.Inks.clear();
        Marked.DrawGrid();
        const QRectF year = Ink.TextBox(YearLine(Marked.Date));
        ASSERT_FALSE(year.isEmpty()) << month.month();
        for (const AbmCell& cell : Marked.Cells.Items) {
            CellInks(cell);
            for (const QString& text : {QString::number(cell.ID), LunarCellText(cell.Date)})
                EXPECT_FALSE(year.intersects(Ink.TextBox(text)))
                    << Name(cell) << " " << text.toStdString() << " " << Box(Ink.TextBox(text)).toStdString()
                    << " under the year line " << Box(year).toStdString();
        }
    }
}

// The selection ring of any day stays inside its cell, so it reaches nothing beside the grid.
TEST_P(MarkPlaces, TheRingStaysInsideItsCell)
{
    for (const QDate& month : WorstMonths) {
        Show(month.year(), month.month());
        Marked.DrawGrid();  // which sets the ring's stroke
        for (qint32 i = 0; i < Marked.Cells.Count(); ++i) {
            const AbmCell before = Marked.Cells.Items.GetItem(i);
            Marked.Cells.SelectCell((before.Rect.Left + before.Rect.Right) / 2, (before.Rect.Top + before.Rect.Bottom) / 2);
            const AbmCell cell = Marked.Cells.Items.GetItem(i);
            ASSERT_TRUE(cell.Select) << Name(cell);
            QRectF ring;
            for (const TInkCanvas::TInk& ink : CellInks(cell))
                if (ink.Kind == TInkCanvas::TKind::Outline)
                    ring = ink.Box;
            ASSERT_FALSE(ring.isEmpty()) << Name(cell);
            EXPECT_TRUE(Whole(cell).contains(ring)) << Name(cell) << ": ring " << Box(ring).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RatiosAndFirstDays, MarkPlaces,
                         testing::Combine(testing::Values(1.0, 2.0), testing::Values(0, 1)),
                         [](const testing::TestParamInfo<std::tuple<qreal, int>>& info) {
                             return std::string(std::get<0>(info.param) == 1.0 ? "Ratio1" : "Ratio2")
                                 + (std::get<1>(info.param) == 1 ? "MondayFirst" : "SundayFirst");
                         });

// Relative luminance and contrast ratio of colours, as the accessibility guidelines define them.
double Luminance(QColor c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double ContrastOnWhite(TAlphaColor colour, float opacity)
{
    const QColor ink = QColor::fromRgba(colour);
    const double a = ink.alphaF() * opacity;
    const QColor shown = QColor::fromRgbF(static_cast<float>(1 - a + a * ink.redF()),
                                          static_cast<float>(1 - a + a * ink.greenF()),
                                          static_cast<float>(1 - a + a * ink.blueF()));
    return 1.05 / (Luminance(shown) + 0.05);
}

// On the look a first start has, the year line stands out from the calendar's white at least as much
// as the lunar texts do.
class YearLineLook : public TGridFixture {
protected:
    TInkCanvas Ink{1};
    TDateGrid Looked{Ink};
};

TEST_F(YearLineLook, ReadsAtLeastAsClearlyAsTheLunarTexts)
{
    Looked.NLColor = settings::NLColor.Default;
    Looked.GLColor = settings::GLColor.Default;
    Looked.XQColor = settings::XQColor.Default;
    Looked.YFColor = settings::YFColor.Default;
    Looked.NLtmd = static_cast<float>(settings::NLTenths.Default / 10);
    Looked.XQtmd = static_cast<float>(settings::XQTenths.Default / 10);
    Looked.YFtmd = static_cast<float>(settings::YFTenths.Default / 10);
    Looked.Init(Day(2026, 10, 1));
    Looked.DrawGrid();

    const TInkCanvas::TInk* year = Ink.Text(YearLine(Looked.Date));
    const TInkCanvas::TInk* lunar = Ink.Text(LunarCellText(Day(2026, 10, 2)));
    ASSERT_TRUE(year && lunar);
    EXPECT_GE(ContrastOnWhite(year->Colour, year->Opacity), ContrastOnWhite(lunar->Colour, lunar->Opacity))
        << "year line " << QString::number(year->Colour, 16).toStdString() << " at " << year->Opacity;
}

} // namespace
} // namespace almanova::test
