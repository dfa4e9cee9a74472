#include "calendar/CalendarText.h"
#include "core/Clock.h"
#include "monthview/QtCanvas.h"
#include "monthview/SongFont.h"
#include "tests/monthview/GridFixture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace almanova::test {
namespace {

using TPixelTest = std::function<bool(QColor)>;

bool IsRed(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
// A blue day number at opacity 0.8 over white is about (51, 51, 255).
bool IsBlue(QColor c) { return c.blue() > 200 && c.red() < 140 && c.green() < 140; }
bool IsGreen(QColor c) { return c.green() > c.red() + 30 && c.green() > c.blue() + 30; }
bool IsDark(QColor c) { return c.red() < 150 && qAbs(c.red() - c.green()) < 20 && qAbs(c.green() - c.blue()) < 20; }
bool IsInk(QColor c) { return c.red() < 250 || c.green() < 250 || c.blue() < 250; }

QRect Whole(const AbmCell& cell)
{
    return QRectF(QPointF(cell.Rect.Left, cell.Rect.Top), QPointF(cell.Rect.Right, cell.Rect.Bottom)).toAlignedRect();
}

int CountPixels(const QImage& image, const QRect& area, const TPixelTest& test)
{
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The rows of the area holding at least one pixel that passes the test, top to bottom.
std::vector<int> RowsWith(const QImage& image, const QRect& area, const TPixelTest& test)
{
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (CountPixels(image, QRect(area.left(), y, area.width(), 1), test) > 0)
            rows.push_back(y);
    return rows;
}

QImage WhiteSurface()
{
    QImage image(280, 250, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// May 2019 painted into an image through the Qt canvas: today the 15th, a memo on the 9th, a user
// festival on the 21st. The month number is left out so that it tints no cell.
class Pixels : public TGridFixture {
protected:
    void SetUp() override
    {
        TGridFixture::SetUp();
        ASSERT_FALSE(InstallSongFont().isEmpty()) << "no Chinese serif font installed";
        AddMemo(3, QStringLiteral("2019-05-09"));
        AddFestival(QStringLiteral("纪念日"), 0, QStringLiteral("05-21"));
        Painted.NLColor = 0xFF008000;
        Painted.GLColor = 0xFF000000;
        Painted.XQColor = 0xFF000000;
        Painted.NLtmd = 1;
        Painted.XQtmd = 1;
        Painted.YFtmd = 0;
        Painted.Init(Day(2019, 5, 1));
        Painted.DrawGrid();
    }

    AbmCell PaintedCell(int day) const { return Painted.Cells.Items.GetItem(day - 1); }

    // What the header text alone looks like in column `column`.
    QImage HeaderAlone(int column, const QString& text)
    {
        QImage image = WhiteSurface();
        TQtCanvas canvas(image);
        canvas.BeginScene();
        canvas.SetFill(Painted.XQColor);
        canvas.SetFont(SongFamily, 13, true);
        canvas.FillText(QRectF(QPointF(20 + 34 * column, 1), QPointF(54 + 34 * column, 36)), text, true, 1,
                        TTextAlign::Center, TTextAlign::Center);
        canvas.EndScene();
        return image;
    }

    TScopedClock Clock{QDateTime(QDate(2019, 5, 15), QTime(10, 30))};
    QImage Image = WhiteSurface();
    TQtCanvas ImageCanvas{Image};
    TDateGrid Painted{ImageCanvas, Db};
};

TEST_F(Pixels, MemoDayShowsARedStarTopRight)
{
    const QRect memo = Whole(PaintedCell(9));
    const QRect topRight(memo.center().x(), memo.top(), memo.width() / 2, memo.height() / 2);
    const int red = CountPixels(Image, topRight, IsRed);
    EXPECT_GT(red, 15);
    EXPECT_EQ(CountPixels(Image, memo, IsRed), red) << "red outside the top-right quarter";
    EXPECT_EQ(CountPixels(Image, Whole(PaintedCell(10)), IsRed), 0);
}

TEST_F(Pixels, FestivalDayNumberIsBlue)
{
    EXPECT_GT(CountPixels(Image, Whole(PaintedCell(21)), IsBlue), 20);
    EXPECT_EQ(CountPixels(Image, Whole(PaintedCell(22)), IsBlue), 0);
}

// Inside the disc, left of the day number and above the lunar text: white darkened by grey at 0.2.
TEST_F(Pixels, TodayHasTheGreyDisc)
{
    const QRect today = Whole(PaintedCell(15));
    const QPoint probe(today.left() + 5, today.center().y() - 2);
    const QColor disc = Image.pixelColor(probe);
    EXPECT_NEAR(disc.red(), 230, 4);
    EXPECT_EQ(disc.red(), disc.green());
    EXPECT_EQ(disc.green(), disc.blue());
    const QRect other = Whole(PaintedCell(16));
    EXPECT_EQ(Image.pixelColor(other.left() + 5, other.center().y() - 2), QColor(Qt::white));
}

TEST_F(Pixels, HeaderReadsSundayToSaturday)
{
    const QRect first(20, 1, 34, 35);
    const QRect last(20 + 34 * 6, 1, 34, 35);
    ASSERT_GT(CountPixels(Image, first, IsInk), 20);
    EXPECT_EQ(Image.copy(first), HeaderAlone(0, QStringLiteral("周日")).copy(first));
    EXPECT_NE(Image.copy(first), HeaderAlone(0, QStringLiteral("周六")).copy(first));
    EXPECT_EQ(Image.copy(last), HeaderAlone(6, QStringLiteral("周六")).copy(last));
}

// The lunar text is painted whole (as where nothing could clip it, centred at the same height) and
// apart from the day number above it.
TEST_F(Pixels, LunarTextIsWholeAndClearOfTheDayNumber)
{
    for (const int day : {2, 19, 31}) {
        const AbmCell cell = PaintedCell(day);
        const TRectF& r = cell.Rect;
        QImage alone = WhiteSurface();
        TQtCanvas canvas(alone);
        canvas.BeginScene();
        canvas.SetFill(Painted.NLColor);
        canvas.SetFont(SongFamily, 10, true);
        canvas.FillText(QRectF(QPointF(r.Left, r.Top + r.Height() * 2 / 3 - 40), QPointF(r.Right, r.Bottom + 40)),
                        LunarCellText(cell.Date), true, 1, TTextAlign::Center, TTextAlign::Center);
        canvas.EndScene();

        const QRect around = Whole(cell).adjusted(0, 0, 0, 3);  // and a little below, where a cut-off text would go
        const std::vector<int> lunarRows = RowsWith(Image, around, IsGreen);
        ASSERT_FALSE(lunarRows.empty()) << "day " << day;
        EXPECT_EQ(lunarRows, RowsWith(alone, around, IsGreen)) << "day " << day;
        EXPECT_EQ(CountPixels(Image, around, IsGreen), CountPixels(alone, around, IsGreen)) << "day " << day;
        const std::vector<int> numberRows = RowsWith(Image, Whole(cell), IsDark);
        ASSERT_FALSE(numberRows.empty()) << "day " << day;
        EXPECT_LT(numberRows.back() + 1, lunarRows.front()) << "day " << day << ": no blank row between them";
        EXPECT_LE(lunarRows.back(), Whole(cell).bottom()) << "day " << day;
    }
}

// The month number with the year line and no cells: two bands of ink, the digits and below them,
// apart, the year line, no taller than its small type.
TEST_F(Pixels, YearLineSitsBelowTheMonthNumber)
{
    QImage image = WhiteSurface();
    TQtCanvas canvas(image);
    TDateGrid grid(canvas, Db);
    grid.YFColor = 0xFF000000;
    grid.YFtmd = 1;
    grid.Init(Day(2026, 12, 1));
    grid.Cells.Clear();
    grid.DrawGrid();

    const std::vector<int> rows = RowsWith(image, QRect(20, 40, 240, 209), IsInk);
    ASSERT_FALSE(rows.empty());
    std::vector<std::pair<int, int>> bands;
    for (const int y : rows) {
        if (bands.empty() || y > bands.back().second + 1)
            bands.emplace_back(y, y);
        else
            bands.back().second = y;
    }
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_GT(bands[0].second - bands[0].first, 60) << "the digits";
    EXPECT_GE(bands[1].first - bands[0].second, 3) << "a gap between digits and year";
    EXPECT_LE(bands[1].second - bands[1].first + 1, 16) << "the year line";
    EXPECT_LT(bands[1].second, 249);
}

// A picture of another aspect ratio is stretched over the whole surface.
TEST_F(Pixels, BackgroundCoversTheSurface)
{
    QImage picture(13, 7, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    const QString path = Dir.File(QStringLiteral("back.png"));
    ASSERT_TRUE(picture.save(path));
    Painted.BackFile = path;
    Painted.DrawGrid();
    for (const QPoint corner : {QPoint(0, 0), QPoint(279, 0), QPoint(0, 249), QPoint(279, 249)})
        EXPECT_EQ(Image.pixelColor(corner), QColor(0, 200, 0)) << corner.x() << "," << corner.y();
}

// Rectangles and sizes no device pixel can be taken from are drawn nowhere.
TEST(QtCanvas, IgnoresWhatLiesOffTheMap)
{
    QImage image = WhiteSurface();
    const QImage before = image;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TQtCanvas canvas(image);
    canvas.BeginScene();
    canvas.SetFill(0xFFFF0000);
    canvas.SetStroke(0xFFFF0000);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e30;
    for (const QRectF& rect : {QRectF(nan, 0, 10, 10), QRectF(0, 0, huge, 10), QRectF(-huge, -huge, 1, 1)}) {
        canvas.SetFont(SongFamily, std::numeric_limits<float>::quiet_NaN(), true);
        canvas.FillText(rect, QStringLiteral("字"), true, 1, TTextAlign::Center, TTextAlign::Center);
        canvas.SetFont(SongFamily, 1e30f, true);
        canvas.DrawEllipse(rect, 1);
        canvas.FillEllipse(rect, 1);
        canvas.DrawBitmap(picture, picture.rect(), rect, 1, false);
        canvas.DrawBitmap(picture, rect, QRectF(0, 0, 10, 10), 1, false);
    }
    canvas.EndScene();
    EXPECT_EQ(image, before);
}

// The family of the month view resolves to the installed Song-style face, with a real bold.
TEST(SongFont, MapsTheFamilyToAnInstalledSerifWithBold)
{
    const QString family = InstallSongFont();
    if (family.isEmpty())
        GTEST_SKIP() << "no Chinese serif font installed";
    QFont font(SongFamily);
    font.setBold(true);
    EXPECT_EQ(QFontInfo(font).family(), family);
    if (family == QStringLiteral("Noto Serif CJK SC")) {
        EXPECT_TRUE(QFontDatabase::styles(family).contains(QStringLiteral("Bold")));
    }
}

} // namespace
} // namespace almanova::test
