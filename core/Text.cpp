/*
 * Trims text and converts memos between a single string and a list of lines, accepting more kinds
 * of line break when splitting than it writes when joining.
 */
#include "core/Text.h"

namespace almanova {
namespace {
bool IsBlank(QChar c) { return c.unicode() <= 32; }
} // namespace

QString Trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

QString JoinMemoLines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

QStringList SplitMemoLines(const QString& text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break: "a\r\n\nb" gives "a", "" and "b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The rest after the last break is a line even when empty, so "a\r\n" gives "a" and "".
    lines.append(text.mid(start));
    return lines;
}

} // namespace almanova
