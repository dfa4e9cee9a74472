#include "platform/Controls.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace almanova {
namespace {

// What a user reads in the tooltip: Qt renders it as rich text, so the rendered text must be the
// text given, markup of the user's or of a web page included, line breaks kept.
TEST(PlainToolTip, ShowsTheTextAsItStands)
{
    const QString cases[] = {
        QStringLiteral("2024-05-01 <b>生日</b> 晴"),
        QStringLiteral("<img src=x> & 'quotes' \"too\""),
        QStringLiteral("2026年12月22日 周二\n农历丙午年 冬月十四\n冬至"),
        QStringLiteral("  leading and   inner blanks"),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QString tip = PlainToolTip(text);
        ASSERT_TRUE(Qt::mightBeRichText(tip));
        QTextDocument rendered;
        rendered.setHtml(tip);
        EXPECT_EQ(rendered.toPlainText(), text);
    }
    EXPECT_TRUE(PlainToolTip(QString()).isEmpty()); // no tooltip at all
}

} // namespace
} // namespace almanova
