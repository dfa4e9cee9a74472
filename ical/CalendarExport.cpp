/*
 * Runs a calendar export from the open database to the written file and words its outcome for the
 * user. ExportCalendar gathers the rows with ReadCalendarContent, has the program module turn them
 * into text and notes, and then passes the text to ReplaceFile. ExportMessage works from the
 * TExportResult alone, so it needs neither the database nor the file.
 */
#include "ical/CalendarExport.h"

#include "core/Clock.h"
#include "core/PrivateFile.h"
#include "core/ProgramModule.h"
#include "core/Text.h"
#include "ical/CalendarWriter.h"
#include "storage/FestivalStore.h"
#include "storage/MemoStore.h"

#include <algorithm>

namespace almanova {
namespace {

// A few of the rows' keys, each on one line and cut short: they are whatever the database holds.
QString Examples(const QStringList& keys)
{
    constexpr qsizetype Shown = 3;
    constexpr qsizetype MaxLength = 20;
    QStringList shown;
    // first() must not be asked for more keys than there are, hence the minimum. With five keys,
    // three are shown and the closing " 等" tells that more follow.
    for (const QString& key : keys.first(std::min(keys.size(), Shown))) {
        const QString line = SplitMemoLines(key).join(u' ');
        if (line.isEmpty())
            shown.append(QStringLiteral("空"));
        else
            shown.append(line.size() > MaxLength ? line.left(MaxLength) + u'…' : line);
    }
    return shown.join(u'、') + (keys.size() > Shown ? QStringLiteral(" 等") : QString());
}

} // namespace

TCalendarContent ReadCalendarContent(TSqlLiteDB& db)
{
    TCalendarContent content;
    for (const TKeyedMemo& memo : AllMemos(db, TMemoKind::Day))
        content.Memos.append({memo.Key, memo.Text});
    content.Festivals = FestivalsInIdOrder(db);
    for (const TKeyedMemo& plan : AllMemos(db, TMemoKind::YearPlan))
        content.Plans.append({plan.Key, plan.Text});
    return content;
}

TExportResult ExportCalendar(TSqlLiteDB& db, const QString& path)
{
    // Ok stays false until the last step, so each early return needs to set only Error.
    TExportResult result;
    if (!db.Connected()) {
        result.Error = QStringLiteral("the database is not open");
        return result;
    }
    QString problem;
    // The module is obtained before any row is read, so a failure to load it leaves the file at
    // path untouched.
    TOnlineModule* module = ProgramModule(problem);
    if (!module) {
        result.Error = QStringLiteral("the calendar writer cannot be loaded: ") + problem;
        return result;
    }
    const TCalendarFile file
        = module->CalendarText(ReadCalendarContent(db), CurrentDate().year(), LastExportYear, CurrentDateTime());
    // The text is complete in memory by now; the notes are passed on only once it has been
    // written.
    if (!ReplaceFile(path, file.Text)) {
        result.Error = QStringLiteral("the file cannot be written");
        return result;
    }
    result.Ok = true;
    result.Notes = file.Notes;
    return result;
}

QString ExportMessage(const QString& path, const TExportResult& result)
{
    if (!result.Ok)
        return QStringLiteral("导出失败：") + path + QStringLiteral("：") + result.Error;
    QStringList lines{QStringLiteral("日历已导出到 ") + path};
    const TExportNotes& notes = result.Notes;
    QStringList leftOut;
    // Adds one phrase per kind of row and nothing for an empty list. The unit and the examples go
    // into a single arg call, so a "%1" inside a database key is not taken for a placeholder.
    const auto count = [&leftOut](const QStringList& keys, const QString& unit) {
        if (!keys.isEmpty())
            leftOut.append(QStringLiteral("%1 %2（%3）").arg(keys.size()).arg(unit, Examples(keys)));
    };
    count(notes.LeftOutMemos, QStringLiteral("条记事"));
    count(notes.LeftOutPlans, QStringLiteral("条年度计划"));
    count(notes.LeftOutFestivals, QStringLiteral("个节日"));
    if (!leftOut.isEmpty())
        lines.append(QStringLiteral("未导出：") + leftOut.join(u'、') + QStringLiteral("，没有可写出的日子或内容"));
    if (notes.ReplacedTexts > 0)
        lines.append(QStringLiteral("已替换：%1 条内容中的控制字符（如空字符）写作 \uFFFD").arg(notes.ReplacedTexts));
    return lines.join(u'\n');
}

} // namespace almanova
