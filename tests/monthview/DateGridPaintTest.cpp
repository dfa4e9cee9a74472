/*
 * Checks what the month grid paints by comparing text records of its canvas calls, in order,
 * instead of pixels. A test prepares files, festivals or memos, builds a month, and then asks for
 * the calls of one cell or of the whole grid; both helpers empty the record first, so the result
 * holds that painting alone. Expected rectangles go through the recorder's own formatter, and the
 * clock stands at 15 May 2019, which decides where the disc and the first ring appear.
 */
#include "calendar/CalendarText.h"
#include "core/Clock.h"
#include "monthview/SongFont.h"
#include "tests/monthview/GridFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace almanova::test {
namespace {

// Takes edges, whereas QRectF's constructor from four numbers takes a width and a height; hence
// the two corner points.
QString R(float left, float top, float right, float bottom)
{
    return TRecordingCanvas::Rect(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

// The format is named, so the file name's ending does not matter. A failed ASSERT leaves only this
// helper, not the test that called it. The folder must exist already, since QImage::save creates
// none.
void WritePicture(const QString& path, int width, int height, QColor color)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(path, "PNG"));
}

// May 2019 on the 280 x 250 surface, today the 15th (a Wednesday in week row 3, so its cell spans
// x 120 to 154 and y 106 to 141).
class Paint : public TGridFixture {
protected:
    void SetUp() override
    {
        TGridFixture::SetUp();
        ASSERT_TRUE(QDir(Dir.Path()).mkdir(QStringLiteral("pic")));
        // Each colour and opacity is different, so a record tells which setting was used. In turn
        // the colours show up on the lunar text, the day numbers, the weekday header and the month
        // number; the opacities belong to the lunar text, the header and the month number.
        Grid.NLColor = 0xFF00AA00;
        Grid.GLColor = 0xFF000000;
        Grid.XQColor = 0xFFFF0000;
        Grid.YFColor = 0xFF808080;
        Grid.NLtmd = 0.6f;
        Grid.XQtmd = 0.5f;
        Grid.YFtmd = 0.3f;
    }

    QStringList CellCalls(int day)
    {
        Canvas.Calls.clear();
        Grid.DrawCell(Cell(day));
        return Canvas.Calls;
    }

    // Pictures is emptied together with Calls, so its first entry afterwards comes from this
    // painting.
    QStringList GridCalls()
    {
        Canvas.Calls.clear();
        Canvas.Pictures.clear();
        Grid.DrawGrid();
        return Canvas.Calls;
    }

    // Matches the start of a call, so a bare name counts every such call wherever it draws, and a
    // longer prefix such as "DrawBitmap 8x8" narrows it to one picture size.
    int Count(const QStringList& calls, const QString& prefix) const
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&prefix](const QString& call) { return call.startsWith(prefix); }));
    }

    TScopedClock Clock{QDateTime(QDate(2019, 5, 15), QTime(10, 30))};
};

// Every mark at once on today's cell, layered ring, icon, disc, number, lunar text, star; the marks in
// the band above the number: the picture in its middle, the star at its right.
TEST_F(Paint, CellWithEveryMark)
{
    WritePicture(Dir.File(QStringLiteral("pic/小雨.png")), 20, 16, Qt::cyan);
    AddFestival(QStringLiteral("生日"), 0, QStringLiteral("05-15"));
    AddMemo(7, QStringLiteral("2019-05-15"));
    Show(Day(2019, 5, 1));
    // Cells are in day order from 0, so index 14 is the 15th. Nothing is selected by hand: the
    // month comes up with today selected, hence the ring below.
    Grid.Cells.SetWeather(14, QStringLiteral("小雨"));

    // The cell is 34 wide and 35 high. The band above the number is two sevenths of the height, 10
    // units, and the picture is squeezed into a 10 x 10 square around the middle, x = 137, so from
    // 132 to 142. The lunar text takes the lowest third, from 106 + 23.33. The star takes the last
    // third of the width, from 142.67, half a unit lower than the band.
    const float top = 106;
    const float bottom = 141;
    const float third = 34.0f / 3;
    const QString whole = R(120, top, 154, bottom);
    const QStringList expected{
        QStringLiteral("DrawEllipse %1 1").arg(R(120.5f, top + 0.5f, 153.5f, bottom - 0.5f)),
        QStringLiteral("DrawBitmap 20x16 from (0,0)-(20,16) to %1 1 smooth").arg(R(132, top, 142, top + 10)),
        QStringLiteral("SetFill FF808080"),
        QStringLiteral("FillEllipse %1 0.2").arg(whole),
        QStringLiteral("SetFill FF0000FF"),
        QStringLiteral("SetFont 宋体 16 bold"),
        QStringLiteral("FillText %1 \"15\" wrap 0.8 center center").arg(R(120, top + 10, 154, bottom - 10)),
        QStringLiteral("SetFill FF00AA00"),
        QStringLiteral("SetFont 宋体 10 bold"),
        QStringLiteral("FillText %1 \"%2\" wrap 0.6 center center")
            .arg(R(120, top + 35.0f * 2 / 3, 154, bottom), LunarCellText(Day(2019, 5, 15))),
        QStringLiteral("SetFill FFFF0000"),
        QStringLiteral("SetFont 宋体 10 bold"),
        QStringLiteral("FillText %1 \"★\" wrap 1 center center").arg(R(120 + 2 * third, top + 0.5f, 154, top + 10.5f)),
    };
    EXPECT_EQ(CellCalls(15), expected);
}

TEST_F(Paint, PlainCellHasNumberAndLunarTextOnly)
{
    Grid.Init(Day(2019, 5, 1));
    const QStringList calls = CellCalls(2);  // Thursday, week row 1
    // Thursday is column 4, so the cell runs from 20 + 136 - 2 = 154 to 188. The number keeps 10
    // units off the top and bottom: 36 to 71 becomes 46 to 61.
    const QStringList expected{
        QStringLiteral("SetFill FF000000"),
        QStringLiteral("SetFont 宋体 16 bold"),
        QStringLiteral("FillText %1 \"2\" wrap 0.8 center center").arg(R(20 + 34 * 4 - 2, 46, 20 + 34 * 5 - 2, 61)),
        QStringLiteral("SetFill FF00AA00"),
        QStringLiteral("SetFont 宋体 10 bold"),
        QStringLiteral("FillText %1 \"%2\" wrap 0.6 center center")
            .arg(R(20 + 34 * 4 - 2, 36 + 35.0f * 2 / 3, 20 + 34 * 5 - 2, 71), LunarCellText(Day(2019, 5, 2))),
    };
    EXPECT_EQ(calls, expected);
}

// The ring follows the selection; the disc stays on today.
TEST_F(Paint, RingMovesAndTodayKeepsItsDisc)
{
    Grid.Init(Day(2019, 5, 1));
    // One unit in from the corner is clearly inside the cell. Selecting the 3rd takes the ring
    // away from the 15th, which had it since the month was built.
    Grid.Cells.SelectCell(Cell(3).Rect.Left + 1, Cell(3).Rect.Top + 1);
    const QStringList today = CellCalls(15);
    EXPECT_EQ(Count(today, QStringLiteral("DrawEllipse")), 0);
    EXPECT_EQ(Count(today, QStringLiteral("FillEllipse")), 1);
    const QStringList selected = CellCalls(3);
    EXPECT_EQ(Count(selected, QStringLiteral("DrawEllipse")), 1);
    EXPECT_EQ(Count(selected, QStringLiteral("FillEllipse")), 0);
}

TEST_F(Paint, GridLayersBackgroundHeaderMonthNumberThenCells)
{
    const QString back = Dir.File(QStringLiteral("back.png"));
    WritePicture(back, 40, 30, Qt::yellow);
    Grid.BackFile = back;
    Grid.Init(Day(2019, 5, 1));
    const QStringList calls = GridCalls();

    QStringList expected{
        QStringLiteral("SetStroke FF0000FF"),
        QStringLiteral("BeginScene"),
        QStringLiteral("DrawBitmap 40x30 from (0,0)-(40,30) to (-5,-5)-(300,270) 1 smooth"),
    };
    const QStringList weekdays{QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"),
                               QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"),
                               QStringLiteral("周六")};
    // Header columns start at 20 + 34 * i, two units to the right of the day cells below: Monday's
    // header begins at 54, its days at 52.
    for (int i = 0; i < 7; ++i)
        expected << QStringLiteral("SetFill FFFF0000") << QStringLiteral("SetFont 宋体 13 bold")
                 << QStringLiteral("FillText %1 \"%2\" wrap 0.5 center center")
                        .arg(R(20 + 34 * i, 1, 54 + 34 * i, 36), weekdays[i]);
    expected << QStringLiteral("SetFill FF808080") << QStringLiteral("SetFont 宋体 140 bold")
             << QStringLiteral("FillText (20,1)-(260,249) \"5\" wrap 0.3 center center");
    // The list stops at the month number; the year line that follows has its own test. Without
    // this check a short record would only show up as an unequal list.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(calls.mid(0, expected.size()), expected);

    // Then every cell in day order, and the scene ends.
    QStringList numbers;
    // Opacity 0.8 picks out the day numbers, as the header has 0.5, the month number 0.3 and the
    // lunar texts 0.6. The section between the first two quotes is the painted text, so "15"
    // yields 15.
    for (const QString& call : calls.mid(expected.size()))
        if (call.contains(QStringLiteral(" wrap 0.8 ")))
            numbers << call.section(u'"', 1, 1);
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d);
    EXPECT_EQ(numbers, days);
    EXPECT_EQ(calls.back(), QStringLiteral("EndScene"));
}

TEST_F(Paint, MonthNumberHasNoLeadingZero)
{
    Grid.Init(Day(2019, 12, 1));
    EXPECT_TRUE(GridCalls().contains(QStringLiteral("FillText (20,1)-(260,249) \"12\" wrap 0.3 center center")));
    Grid.Init(Day(2019, 1, 1));
    EXPECT_TRUE(GridCalls().contains(QStringLiteral("FillText (20,1)-(260,249) \"1\" wrap 0.3 center center")));
}

// Right after the month number, in the lunar texts' colour and opacity: the year in small type in the
// last week row, from its third column to its sixth, where no day ever stands.
TEST_F(Paint, YearLineStandsInTheLastRowsFreePlace)
{
    struct TCase {
        TDateTime Month;
        QString Line;
    };
    // January and December 2026 carry the same name, so it follows the calendar year and does not
    // wait for the lunar new year in February. For 2101, past the lunar tables, the year stands
    // alone.
    for (const TCase& c : {TCase{Day(2026, 12, 1), QStringLiteral("2026 丙午马年")},
                           TCase{Day(2026, 1, 1), QStringLiteral("2026 丙午马年")},
                           TCase{Day(2101, 1, 1), QStringLiteral("2101")}}) {
        Grid.Init(c.Month);
        const QStringList calls = GridCalls();
        const QString number = QStringLiteral("FillText (20,1)-(260,249) \"%1\" wrap 0.3 center center")
                                   .arg(DateOf(c.Month).month());
        const qsizetype at = calls.indexOf(number);
        // Must stop here when nothing is found: with at = -1 the comparison below would read from
        // the first call.
        ASSERT_GE(at, 0) << c.Line.toStdString();
        // Week row 6 spans 1 + 35 * 6 = 211 to 246, and the third to sixth columns 18 + 34 * 2 =
        // 86 to 222. A month of 31 days starting on a Saturday ends at place 6 + 30 = 36, the
        // second column of that row, so days never reach the third.
        EXPECT_EQ(calls.mid(at + 1, 3),
                  QStringList({QStringLiteral("SetFill FF00AA00"), QStringLiteral("SetFont 宋体 12 bold"),
                               QStringLiteral("FillText (86,211)-(222,246) \"%1\" 0.6 center center").arg(c.Line)}))
            << c.Line.toStdString();
    }
}

TEST_F(Paint, FestivalDayNumberIsBlueWhateverTheDayNumberColour)
{
    // The date is computed from 20 May 2019 in the lunar calendar, so kind 1 is matched by lunar
    // month and day, unlike the "05-15" of kind 0 above.
    AddFestival(QStringLiteral("生日"), 1, LunarMonthNum(Day(2019, 5, 20)) + u'-' + LunarDayNum(Day(2019, 5, 20)));
    Grid.GLColor = 0xFF00FF00;
    Grid.Init(Day(2019, 5, 1));
    // Neither day is today, selected or given weather, so the first call sets the colour of the
    // number.
    EXPECT_EQ(CellCalls(20).at(0), QStringLiteral("SetFill FF0000FF"));
    EXPECT_EQ(CellCalls(21).at(0), QStringLiteral("SetFill FF00FF00"));
    // The caption itself is never painted.
    EXPECT_FALSE(GridCalls().join(u'\n').contains(QStringLiteral("生日")));
}

// A picture that is missing, unreadable or no picture at all paints nothing; the rest is painted.
struct PictureCase {
    std::string Name;
    QString File;      // relative to the program directory; empty: not set
    QByteArray Bytes;  // written there unless empty
};
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.Name; }

class MissingBackground : public Paint, public ::testing::WithParamInterface<PictureCase> {};

// With no bitmap the header's colour follows directly after SetStroke and BeginScene, at index 2.
// The texts add up to 7 + 2 + 62 = 71, so nothing else was dropped.
TEST_P(MissingBackground, PaintsTheRestWithoutIt)
{
    const PictureCase& c = GetParam();
    if (!c.Bytes.isEmpty())
        Dir.Write(c.File, c.Bytes);
    if (!c.File.isEmpty())
        Grid.BackFile = Dir.File(c.File);
    Grid.Init(Day(2019, 5, 1));
    const QStringList calls = GridCalls();
    EXPECT_EQ(Count(calls, QStringLiteral("DrawBitmap")), 0);
    EXPECT_EQ(calls.at(2), QStringLiteral("SetFill FFFF0000"));
    EXPECT_EQ(Count(calls, QStringLiteral("FillText")), 7 + 2 + 31 * 2);  // header, month and year, cells
}

// The truncated file gives its length, 16, because the bytes contain zeros at which a plain string
// would end. The directory case needs no bytes: SetUp has already made "pic".
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingBackground,
    ::testing::Values(PictureCase{"NotSet", QString(), {}}, PictureCase{"NoSuchFile", QStringLiteral("gone.png"), {}},
                      PictureCase{"NotAPicture", QStringLiteral("text.png"), "this is no picture"},
                      PictureCase{"TruncatedPng", QStringLiteral("cut.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                      PictureCase{"Directory", QStringLiteral("pic"), {}}),
    [](const auto& info) { return info.param.Name; });

// Icons are looked up by the exact weather text, inside "pic" only.
TEST_F(Paint, WeatherIconOnlyWhenItsFileIsThere)
{
    WritePicture(Dir.File(QStringLiteral("pic/晴.png")), 8, 8, Qt::yellow);
    WritePicture(Dir.File(QStringLiteral("outside.png")), 8, 8, Qt::red);
    Dir.Write(QStringLiteral("pic/坏.png"), "no picture");
    Grid.Init(Day(2019, 5, 1));
    Grid.Cells.SetWeather(0, QStringLiteral("晴"));
    Grid.Cells.SetWeather(1, QStringLiteral("晴 "));
    // Joined to the folder as it stands, this text would lead to the outside.png written above, so
    // a missing icon shows that the lookup stays within "pic".
    Grid.Cells.SetWeather(2, QStringLiteral("../outside"));
    Grid.Cells.SetWeather(3, QStringLiteral("坏"));
    Grid.Cells.SetWeather(4, QStringLiteral("多云"));
    EXPECT_EQ(Count(CellCalls(1), QStringLiteral("DrawBitmap 8x8")), 1);
    for (int day = 2; day <= 5; ++day)
        EXPECT_EQ(Count(CellCalls(day), QStringLiteral("DrawBitmap")), 0) << "day " << day;
}

// The picture shown is always the one the file holds now, though it is decoded only when it changed.
TEST_F(Paint, BackgroundFollowsTheFile)
{
    const QString back = Dir.File(QStringLiteral("back.png"));
    Grid.BackFile = back;
    Grid.Init(Day(2019, 5, 1));
    // No weather is set here, so the first picture recorded is the background; a null image means
    // that none was painted.
    const auto shown = [this]() -> QImage {
        GridCalls();
        return Canvas.Pictures.isEmpty() ? QImage() : Canvas.Pictures.front();
    };

    WritePicture(back, 40, 30, Qt::red);
    const QImage first = shown();
    EXPECT_EQ(first.size(), QSize(40, 30));
    // Copies of a QImage share its cache key while a newly decoded one gets another, so equal keys
    // prove that the picture was reused.
    EXPECT_EQ(shown().cacheKey(), first.cacheKey()) << "decoded again though unchanged";

    WritePicture(back, 50, 20, Qt::green);
    EXPECT_EQ(shown().size(), QSize(50, 20));

    // Same size, other pixels, another modification time.
    WritePicture(back, 50, 20, Qt::blue);
    QFile file(back);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The time is set by hand because two quick writes can carry the same timestamp, and with
    // equal dimensions too the change might go unnoticed. Qt needs the file open for this.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2030, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(shown().pixelColor(0, 0), QColor(Qt::blue));

    // Removal must drop the remembered picture, and a file that comes back must be read again.
    ASSERT_TRUE(QFile::remove(back));
    EXPECT_TRUE(shown().isNull());
    WritePicture(back, 10, 10, Qt::red);
    EXPECT_EQ(shown().size(), QSize(10, 10));
}

// Outside 1900 to 2100 the month builds and paints, its lunar texts empty.
TEST_F(Paint, MonthsOutsideTheLunarTablesPaint)
{
    for (const TDateTime month : {Day(1850, 3, 1), Day(2101, 1, 1)}) {
        Grid.Init(month);
        const QStringList calls = GridCalls();
        EXPECT_EQ(calls.back(), QStringLiteral("EndScene"));
        // In a cell without a star the lunar text is the last call; it is still made when the text
        // is empty.
        const QString lunarOfDay2 = CellCalls(2).back();
        EXPECT_TRUE(lunarOfDay2.contains(QStringLiteral("\"\" wrap 0.6"))) << lunarOfDay2.toStdString();
    }
}

} // namespace
} // namespace almanova::test
