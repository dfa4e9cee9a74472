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

// A settings file written under one locale is read under any other: every locale's decimal separator
// counts, whichever locale reads.
TEST(NumberTextTest, ReadsTheSeparatorOfEveryLocale)
{
    const struct {
        QString Text;
        double Value;
    } cases[] = {
        {"3,5", 3.5},
        {"3.5", 3.5},
        {QStringLiteral("3\u066B5"), 3.5},
        {" 10 ", 10.0},
        {"1,000", 1.0}, // never a group separator: no opacity reaches a thousand
        {",5", 0.5},
        {FloatToStr(static_cast<float>(3.4), Comma), 3.40000009536743},
        {FloatToStr(static_cast<float>(3.4), Point), 3.40000009536743},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToFloat(c.Text), c.Value) << c.Text.toStdString();
}

TEST(NumberTextTest, RejectsWhatIsNoNumber)
{
    for (const char* text : {"", "abc", "1,000.5", "3,5,0", "1 000", ",", "nan", "inf", "1e999", "2x", "--1", "."})
        EXPECT_EQ(StrToFloat(QString::fromLatin1(text)), std::nullopt) << text;
}

} // namespace
} // namespace almanova
