#include "storage/NumberText.h"

#include <gtest/gtest.h>

namespace almanova {
namespace {

const QLocale Point = QLocale::c();
const QLocale Comma(QLocale::German, QLocale::Germany);

TEST(NumberTextTest, WritesTheShortestTextOfFifteenDigits)
{
    EXPECT_EQ(FloatToStr(2, Point), QStringLiteral("2"));
    EXPECT_EQ(FloatToStr(6.5, Point), QStringLiteral("6.5"));
    EXPECT_EQ(FloatToStr(static_cast<float>(3.4), Point), QStringLiteral("3.40000009536743"));
    EXPECT_EQ(FloatToStr(6.5, Comma), QStringLiteral("6,5"));
    EXPECT_EQ(FloatToStr(0, Comma), QStringLiteral("0"));
}

TEST(NumberTextTest, ReadsOnlyTheLocalesSeparator)
{
    EXPECT_EQ(StrToFloat("3,5", Comma), 3.5);
    EXPECT_EQ(StrToFloat("3,5", Point), std::nullopt);
    EXPECT_EQ(StrToFloat("3.5", Comma), std::nullopt);
    EXPECT_EQ(StrToFloat("3.5", Point), 3.5);
    EXPECT_EQ(StrToFloat(" 10 ", Point), 10.0);
    EXPECT_EQ(StrToFloat(FloatToStr(static_cast<float>(3.4), Comma), Comma), 3.40000009536743);
}

TEST(NumberTextTest, RejectsWhatIsNoNumber)
{
    for (const char* text : {"", "abc", "1,000.5", "nan", "inf", "1e999", "2x", "--1", "."})
        EXPECT_EQ(StrToFloat(QString::fromLatin1(text), Point), std::nullopt) << text;
}

} // namespace
} // namespace almanova
