/*
 * Turns the bytes of a yearly holiday document into a THolidayYear, or into a reason for refusing
 * it. ReadHolidayFile opens the file and hands its bounded content to ParseHolidayYear, which
 * checks size, JSON, year and arrays before going through the entries. ReadDate, BelongsToYear and
 * NameProblem judge the single values. The first problem ends the parse and the partly filled
 * result is dropped, so callers get a complete year or none.
 */
#include "holidays/HolidayYear.h"

#include "core/RegularFile.h"
#include "core/Text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace almanova {
namespace {

// The day's date may lie in the year itself, or in the neighbouring December or January that the
// year's New Year break reaches into.
bool BelongsToYear(QDate date, int year)
{
    // For 2026 this accepts the unbroken range from 2025-12-01 to 2027-01-31.
    return date.year() == year || (date.year() == year - 1 && date.month() == 12)
        || (date.year() == year + 1 && date.month() == 1);
}

std::optional<QDate> ReadDate(const QString& text)
{
    // The pattern fixes the shape and QDate checks the calendar: "2026-2-5" fails here, while
    // "2026-02-30" matches and is then refused as an invalid date.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// A name is shown as it stands in tooltips and bars, so it must be short plain text.
QString NameProblem(const QString& name)
{
    // Length is counted in code points, so a character that takes two UTF-16 units counts once.
    // The name is measured untrimmed: spaces around it count towards the limit although they are
    // not stored.
    const QList<uint> codes = name.toUcs4();
    if (Trim(name).isEmpty())
        return QStringLiteral("empty name");
    if (codes.size() > kMaxHolidayNameLength)
        return QStringLiteral("name of %1 characters").arg(codes.size());
    for (const uint code : codes) {
        if (code == u'<' || code == u'>' || code == u'&')
            return QStringLiteral("markup in a name");
        switch (QChar::category(char32_t(code))) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            // The code is padded to four hexadecimal digits, so a tab reads U+0009.
            return QStringLiteral("control character U+%1 in a name").arg(code, 4, 16, QLatin1Char('0'));
        default:
            break;
        }
    }
    // An empty result means the name is acceptable; the caller tests for just that.
    return {};
}

} // namespace

std::optional<THolidayYear> ParseHolidayYear(const QByteArray& document, int year, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<THolidayYear> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // Checked before parsing, so that the size limit also bounds the parser's work. A document of
    // exactly the limit passes.
    if (document.size() > kMaxHolidayFileBytes)
        return fail(QStringLiteral("%1 bytes, more than %2").arg(document.size()).arg(kMaxHolidayFileBytes));

    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("not JSON: ") + parseError.errorString());
    if (!json.isObject())
        return fail(QStringLiteral("not a JSON object"));
    const QJsonObject root = json.object();

    const QJsonValue yearValue = root.value(QLatin1String("year"));
    if (!yearValue.isDouble())
        return fail(QStringLiteral("no numeric \"year\""));
    // Compared as a double, without rounding: 2026.5 does not pass for 2026.
    if (yearValue.toDouble() != year)
        return fail(QStringLiteral("\"year\" is %1, not %2").arg(yearValue.toDouble()).arg(year));

    const QJsonValue papers = root.value(QLatin1String("papers"));
    const QJsonValue days = root.value(QLatin1String("days"));
    if (!papers.isArray() || !days.isArray())
        return fail(QStringLiteral("\"papers\" or \"days\" is not an array"));

    // Empty arrays pass the checks, so a valid year may have no papers and no days.
    THolidayYear result;
    result.Year = year;
    for (const QJsonValue paper : papers.toArray()) {
        if (!paper.isString())
            return fail(QStringLiteral("a paper that is not a text"));
        result.Papers.append(paper.toString());
    }
    for (const QJsonValue entry : days.toArray()) {
        // An entry that is no object becomes an empty one here, which makes these lookups
        // harmless; the combined test below then refuses it.
        const QJsonObject day = entry.toObject();
        const QJsonValue name = day.value(QLatin1String("name"));
        const QJsonValue date = day.value(QLatin1String("date"));
        const QJsonValue isOffDay = day.value(QLatin1String("isOffDay"));
        if (!entry.isObject() || !name.isString() || !date.isString() || !isOffDay.isBool())
            return fail(QStringLiteral("a day without a text \"name\", a text \"date\" and a true/false \"isOffDay\""));

        const std::optional<QDate> when = ReadDate(date.toString());
        // The text has not passed any check on its length yet, so only its first 16 characters go
        // into the reason. Later messages can quote it whole.
        if (!when)
            return fail(QStringLiteral("\"%1\" is no date").arg(date.toString().left(16)));
        if (!BelongsToYear(*when, year))
            return fail(QStringLiteral("%1 lies outside %2").arg(date.toString()).arg(year));
        const QString problem = NameProblem(name.toString());
        if (!problem.isEmpty())
            return fail(problem + QStringLiteral(" on ") + date.toString());
        result.Days.append({*when, Trim(name.toString()), isOffDay.toBool()});
    }
    return result;
}

std::optional<THolidayYear> ReadHolidayFile(const QString& path, int year, QString* error)
{
    QFile file(path);
    QString reason;
    std::optional<THolidayYear> document;
    // A built-in year is a resource; a cached one is the program's own file, which a FIFO or a link in
    // its place must not stand for.
    const bool opened = path.startsWith(u':') ? file.open(QIODevice::ReadOnly)
                                              : OpenRegularFile(file, path, TLinks::Refuse, reason);
    // A reason given by OpenRegularFile is kept; the file's own error text fills in when there is
    // none, as for a resource that did not open.
    if (!opened)
        reason = reason.isEmpty() ? file.errorString() : reason;
    else  // one byte more than allowed is enough to refuse an oversized file without reading all of it
        document = ParseHolidayYear(file.read(kMaxHolidayFileBytes + 1), year, &reason);
    // On success *error stays untouched, so a caller must go by the returned optional and not by
    // the text.
    if (!document && error)
        *error = path + QStringLiteral(": ") + reason;
    return document;
}

} // namespace almanova
