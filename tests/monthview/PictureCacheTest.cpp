#include "monthview/PictureCache.h"

#include "tests/support/SpecialFiles.h"
#include "tests/support/TempAppDir.h"

#include <gtest/gtest.h>

namespace almanova {
namespace {

// A FIFO, a device or a folder chosen as the background picture (or lying among the weather pictures):
// the paint never waits on it, and it is refused with one log line, not one per paint.
TEST(PictureCacheTest, WhatIsNoRegularFileIsRefusedOnceWithoutWaiting)
{
    for (const auto& c : test::SpecialCases) {
        SCOPED_TRACE(c.Name);
        test::TTempAppDir dir;
        const QString path = dir.File(QStringLiteral("back.png"));
        const QString fifo = test::MakeSpecial(path, c.Kind);
        TPictureCache pictures;
        QImage first, second;
        EXPECT_TRUE(test::FinishesWithoutWaiting([&] { first = pictures.Load(path); }, fifo));
        EXPECT_TRUE(test::FinishesWithoutWaiting([&] { second = pictures.Load(path); }, fifo));
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(second.isNull());
        const QStringList lines = QString::fromUtf8(dir.Read(QStringLiteral("Log.txt"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(path)) << lines[0].toStdString();
    }
}

TEST(PictureCacheTest, APictureBehindALinkIsShownAndAMissingOneIsNotLogged)
{
    test::TTempAppDir dir;
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.File(QStringLiteral("red.png"))));
    ASSERT_TRUE(QFile::link(dir.File(QStringLiteral("red.png")), dir.File(QStringLiteral("link.png"))));
    TPictureCache pictures;
    EXPECT_EQ(pictures.Load(dir.File(QStringLiteral("link.png"))).pixel(1, 1), QColor(Qt::red).rgba());
    EXPECT_TRUE(pictures.Load(dir.File(QStringLiteral("missing.png"))).isNull());
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("Log.txt"))));
}

} // namespace
} // namespace almanova
