/*
 * Checks the trimming of blanks and the splitting and joining of memo lines, each on small tables
 * or lists of input and expected result.
 */
#include "core/Text.h"

#include <gtest/gtest.h>

namespace almanova {
namespace {

struct TrimCase {
    QString Input;
    QString Expected;
};

TEST(TrimTest, RemovesEveryCodeUpTo32AtBothEnds)
{
    // The input with NUL characters passes its length, 3, because fromUtf16 without one stops at
    // the first NUL and would give an empty string.
    const TrimCase cases[] = {
        {QStringLiteral("  a b \t\r\n"), QStringLiteral("a b")},
        {QString::fromUtf16(u"\x01\x1f" u"x\x7f"), QString::fromUtf16(u"x\x7f")}, // 127 is not blank
        {QString::fromUtf16(u"\u3000备忘\u3000"), QString::fromUtf16(u"\u3000备忘\u3000")}, // wide blank stays
        {QString::fromUtf16(u"\0a\0", 3), QStringLiteral("a")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Trim(c.Input), c.Expected) << c.Input.toStdString();
}

struct SplitCase {
    QString Text;
    QStringList Lines;
};

TEST(MemoLinesTest, SplitsAtCrLfCrOrLf)
{
    // CR and LF together count as one break. A break at the end leaves an empty last line, while
    // an empty text has no lines at all.
    const SplitCase cases[] = {
        {QStringLiteral("a\r\nb\rc\nd"), {"a", "b", "c", "d"}},
        {QStringLiteral("a\r\n\r\nb"), {"a", "", "b"}},
        {QStringLiteral("a\n\rb"), {"a", "", "b"}}, // LF then CR is two breaks
        {QStringLiteral("a\r\n"), {"a", ""}},
        {QStringLiteral("one"), {"one"}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitMemoLines(c.Text), c.Lines) << c.Text.toStdString();
}

TEST(MemoLinesTest, JoinUsesCrLfAndSplitsBackToTheSameLines)
{
    // An empty line and blanks around a word must survive the round trip, so neither function may
    // trim or drop lines.
    const QStringList lines{"买菜", "", " 开会 ", "done V"};
    const QString joined = JoinMemoLines(lines);
    EXPECT_EQ(joined, QString::fromUtf16(u"买菜\r\n\r\n 开会 \r\ndone V"));
    EXPECT_EQ(SplitMemoLines(joined), lines);
}

} // namespace
} // namespace almanova
