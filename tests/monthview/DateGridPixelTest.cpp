#include "calendar/CalendarText.h"
#include "core/Clock.h"
#include "monthview/QtCanvas.h"
#include "monthview/SongFont.h"
#include "tests/monthview/GridFixture.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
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

// 280 x 250 units at a device pixel ratio.
QImage WhiteSurface(qreal ratio = 1)
{
    QImage image(QSize(280, 250) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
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
        Show(Painted, Day(2019, 5, 1));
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
    TDateGrid Painted{ImageCanvas};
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

// The month number with the year line and no cells: two bands of ink, the digits and, apart below
// them, the year line, no taller than its small type, inside the free part of the last week row.
TEST_F(Pixels, YearLineStandsApartBelowTheMonthNumber)
{
    QImage image = WhiteSurface();
    TQtCanvas canvas(image);
    TDateGrid grid(canvas);
    grid.YFColor = grid.NLColor = 0xFF000000;
    grid.YFtmd = grid.NLtmd = 1;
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
    EXPECT_GE(bands[1].first, 211);
    EXPECT_LT(bands[1].second, 246);
    EXPECT_EQ(CountPixels(image, QRect(20, bands[1].first, 66, bands[1].second - bands[1].first + 1), IsInk), 0)
        << "the year line reaches into the first two columns";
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

// A month painted at a device pixel ratio, as on a high-density screen: a four-coloured background
// and six weather pictures, with every text and mark made invisible so that only the pictures show.
class Density : public TGridFixture, public ::testing::WithParamInterface<qreal> {
protected:
    static constexpr QRgb Quarters[4] = {qRgb(220, 40, 40), qRgb(40, 170, 40), qRgb(40, 40, 220), qRgb(230, 200, 20)};
    static constexpr QRgb Icon = qRgb(255, 0, 255);

    void SetUp() override
    {
        TGridFixture::SetUp();
        // Twice the size it covers, so that its quarters meet sharply at every density.
        QImage back(610, 550, QImage::Format_RGB32);
        QPainter painter(&back);
        for (int quarter = 0; quarter < 4; ++quarter)
            painter.fillRect(305 * (quarter % 2), 275 * (quarter / 2), 305, 275, QColor::fromRgb(Quarters[quarter]));
        painter.end();
        ASSERT_TRUE(back.save(Dir.File(QStringLiteral("back.png"))));
        ASSERT_TRUE(QDir(Dir.Path()).mkpath(QStringLiteral("pic")));
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(Icon);
        for (const QString& weather : Weathers)
            ASSERT_TRUE(icon.save(Dir.File(QStringLiteral("pic/") + weather + QStringLiteral(".png"))));

        Painted.GLColor = Painted.NLColor = Painted.XQColor = Painted.YFColor = 0x00000000;
        Painted.BackFile = Dir.File(QStringLiteral("back.png"));
        Painted.Init(Day(2019, 5, 1));
        for (int i = 0; i < Weathers.size(); ++i)
            Painted.Cells.SetWeather(FirstDay - 1 + i, Weathers[i]);
        Painted.DrawGrid();
    }

    // The colour at a point of the surface, in its units.
    QRgb At(QPointF point) const { return Image.pixel((point * GetParam()).toPoint()); }
    // Whether every device pixel of the area, in the surface's units, has the colour.
    bool Covered(const QRectF& area, QRgb colour) const
    {
        const qreal ratio = GetParam();
        const QRect pixels(QPoint(qCeil(area.left() * ratio), qCeil(area.top() * ratio)),
                           QPoint(qFloor(area.right() * ratio) - 1, qFloor(area.bottom() * ratio) - 1));
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                if (Image.pixel(x, y) != colour)
                    return false;
        return !pixels.isEmpty();
    }

    const QStringList Weathers{QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("阴"),
                               QStringLiteral("小雨"), QStringLiteral("中雨"), QStringLiteral("大雨")};
    static constexpr int FirstDay = 8;  // the six pictures go on 8 to 13 May
    TScopedClock Clock{QDateTime(QDate(2020, 1, 1), QTime(10, 0))};  // no today disc, no ring
    QImage Image = WhiteSurface(GetParam());
    TQtCanvas ImageCanvas{Image};
    TDateGrid Painted{ImageCanvas};
};

// Each weather picture fills its square in the middle of the band above the day number, as high as
// the band (two sevenths of the cell), and stays out of the rest of the cell.
TEST_P(Density, WeatherPicturesCoverTheSameArea)
{
    for (int day = FirstDay; day < FirstDay + 6; ++day) {
        const TRectF r = Painted.Cells.Items.GetItem(day - 1).Rect;
        const qreal band = r.Height() * 2 / 7;
        const QRectF place(r.Left + r.Width() / 2 - band / 2, r.Top, band, band);
        EXPECT_TRUE(Covered(place.adjusted(0.5, 0.5, -0.5, -0.5), Icon)) << "day " << day;
        for (const QPointF outside : {QPointF(place.right() + 1, place.center().y()),
                                      QPointF(place.left() - 1, place.center().y()),
                                      QPointF(place.center().x(), place.bottom() + 1),
                                      QPointF(r.Left + r.Width() * 0.75, r.Top + r.Height() * 0.75)})
            EXPECT_NE(At(outside), Icon) << "day " << day << " at " << outside.x() << "," << outside.y();
    }
}

// The background is stretched over the surface plus its overhang, from (-5, -5) to (300, 270): its
// quarters meet at (147.5, 132.5) whatever the density.
TEST_P(Density, BackgroundCoversTheSameArea)
{
    // Where no picture lies over it: the header row, the empty sixth week and the side margins.
    const QRectF top(0, 0, 280, 36);
    const QRectF bottom(0, 212, 280, 38);
    const QRectF left(0, 0, 17, 250);
    const QRectF right(257, 0, 23, 250);
    const QRectF quarters[4] = {QRectF(0, 0, 146.5, 131.5), QRectF(148.5, 0, 131.5, 131.5),
                                QRectF(0, 133.5, 146.5, 116.5), QRectF(148.5, 133.5, 131.5, 116.5)};
    for (int quarter = 0; quarter < 4; ++quarter)
        for (const QRectF& free : {top, bottom, left, right}) {
            const QRectF area = quarters[quarter].intersected(free);
            if (!area.isEmpty()) {
                EXPECT_TRUE(Covered(area, Quarters[quarter]))
                    << "quarter " << quarter << " in " << free.x() << "," << free.y();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Ratios, Density, ::testing::Values(1.0, 1.5, 2.0));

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
