/*
 * Checks that the picture folder holds a usable PNG for each weather description and for each
 * change from one description to another. Picture loads the file named after the text, ExpectIcon
 * judges the loaded image, and the tests feed them from Descriptions. A text added to that list
 * asks for its own picture and for one in both directions with every other text.
 */
#include <QDir>
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>

namespace almanova {
namespace {

// The descriptions the forecast page uses; every "A转B" of two different ones is used too.
const QStringList Descriptions = {QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("阴"),
    QStringLiteral("阵雨"), QStringLiteral("雷阵雨"), QStringLiteral("雷阵雨伴有冰雹"), QStringLiteral("雨夹雪"),
    QStringLiteral("小雨"), QStringLiteral("中雨"), QStringLiteral("大雨"), QStringLiteral("暴雨"),
    QStringLiteral("大暴雨"), QStringLiteral("特大暴雨"), QStringLiteral("阵雪"), QStringLiteral("小雪"),
    QStringLiteral("中雪"), QStringLiteral("大雪"), QStringLiteral("暴雪"), QStringLiteral("雾"),
    QStringLiteral("冻雨"), QStringLiteral("沙尘暴"), QStringLiteral("小到中雨"), QStringLiteral("中到大雨"),
    QStringLiteral("大到暴雨"), QStringLiteral("暴雨到大暴雨"), QStringLiteral("大暴雨到特大暴雨"),
    QStringLiteral("小到中雪"), QStringLiteral("中到大雪"), QStringLiteral("大到暴雪"), QStringLiteral("浮尘"),
    QStringLiteral("扬沙"), QStringLiteral("强沙尘暴"), QStringLiteral("霾")};

QImage Picture(const QString& description)
{
    return QImage(QDir(QStringLiteral(ALMANOVA_PICTURE_DIR)).filePath(description + QStringLiteral(".png")));
}

// A picture the month view can draw over any background: decodable, square, see-through around
// the drawing, and not empty.
void ExpectIcon(const QString& description)
{
    // The tests call this in loops, so the trace names the description in each failure.
    SCOPED_TRACE(description.toStdString());
    const QImage image = Picture(description);
    // A failed ASSERT leaves only this helper; the loop in the test goes on to the next
    // description.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height());
    EXPECT_GE(image.width(), 34); // sharp at twice the 17 x 17 it is shown at
    ASSERT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    // The division drops the fraction: 34 x 34 is 1156 pixels, the limit is 57, and 58 opaque
    // pixels pass.
    EXPECT_GT(opaque, image.width() * image.height() / 20);
}

TEST(WeatherPictures, EveryDescriptionHasAnIcon)
{
    for (const QString& description : Descriptions)
        ExpectIcon(description);
}

TEST(WeatherPictures, EveryChangeBetweenTwoDescriptionsHasAnIcon)
{
    for (const QString& from : Descriptions)
        for (const QString& to : Descriptions)
            if (from != to)
                ExpectIcon(from + QStringLiteral("转") + to);
}

TEST(WeatherPictures, NoTwoDescriptionsShareAPicture)
{
    // Starting j after i compares each pair once. Two files that both fail to load are equal null
    // images, so they fail here too.
    for (qsizetype i = 0; i < Descriptions.size(); ++i)
        for (qsizetype j = i + 1; j < Descriptions.size(); ++j)
            EXPECT_NE(Picture(Descriptions[i]), Picture(Descriptions[j]))
                << Descriptions[i].toStdString() << " " << Descriptions[j].toStdString();
}

} // namespace
} // namespace almanova
