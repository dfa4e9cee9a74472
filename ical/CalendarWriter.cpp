/*
 * Builds the iCalendar text for memos, festivals and year plans with libical. CalendarText goes
 * through the three lists in turn, cleans each text with WithoutControls and passes it to
 * TCalendarWriter, which collects the events in one component tree. Gregorian festivals become a
 * single repeating event, while lunar ones are gathered first and then matched against each day of
 * the range. Rows that yield no event are recorded in the notes along the way, and the tree is
 * turned into text once at the end.
 */
#include "ical/CalendarWriter.h"

#include "core/Product.h"
#include "calendar/UserFestival.h"
#include "core/DateFormat.h"
#include "core/Text.h"

#include <QDate>

#include <libical/ical.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace almanova {
namespace {

// Freeing a component also frees the properties and components added to it, so the calendar's
// pointer alone owns the whole tree.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// Starting from the null date marks the value as a date without a time, which is what makes an
// event last all day.
icaltimetype IcalDate(const QDate& day)
{
    icaltimetype date = icaltime_null_date();
    date.year = day.year();
    date.month = day.month();
    date.day = day.day();
    return date;
}

// iCalendar text holds no control character but tab and the line breaks it escapes: the others (a NUL
// would also end the C string libical is given) become U+FFFD. Counts the text when it changed.
QString WithoutControls(const QString& text, int& replacedTexts)
{
    QString clean = text;
    bool replaced = false;
    for (QChar& c : clean) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\t' && code != u'\r' && code != u'\n') || code == 0x7F) {
            c = QChar::ReplacementCharacter;
            replaced = true;
        }
    }
    // Adds one per text, however many characters were replaced: a memo with three NULs counts
    // once.
    replacedTexts += replaced;
    return clean;
}

// The memo's lines, joined as iCalendar text joins them.
QString Description(const QString& memo) { return SplitMemoLines(memo).join(u'\n'); }

// An empty list of lines is handled apart because front() needs at least one element.
QString FirstLine(const QString& memo)
{
    const QStringList lines = SplitMemoLines(memo);
    return lines.isEmpty() ? QString() : lines.front();
}

class TCalendarWriter {
public:
    // The stamp is converted once to UTC in whole seconds and then shared by the events of this
    // calendar.
    explicit TCalendarWriter(const QDateTime& stamp)
        : FCalendar(icalcomponent_new_vcalendar())
        , FStamp(icaltime_from_timet_with_zone(static_cast<time_t>(stamp.toSecsSinceEpoch()), 0,
                                               icaltimezone_get_utc_timezone()))
    {
        const QByteArray prodid = (QStringLiteral("-//") + QString::fromUtf16(product::Company) + QStringLiteral("//")
                                   + QString::fromUtf16(product::Name) + u' ' + QString::fromLatin1(product::Version)
                                   + QStringLiteral("//ZH"))
                                      .toUtf8();
        icalcomponent_add_property(FCalendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(FCalendar.get(), icalproperty_new_prodid(prodid.constData()));
        icalcomponent_add_property(FCalendar.get(), icalproperty_new_calscale("GREGORIAN"));
    }

    // An all-day event; a null description adds none.
    void AddEvent(const QString& uid, const QDate& day, const QString& summary, const QString& description,
                  bool yearly = false)
    {
        // The event takes over each property added to it, and the calendar takes over the event in
        // the last step, so nothing is freed here.
        icalcomponent* event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(FStamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(IcalDate(day)));
        // DTEND is exclusive: an event on 2026-10-01 ends on 2026-10-02.
        icalcomponent_add_property(event, icalproperty_new_dtend(IcalDate(day.addDays(1))));
        icalcomponent_add_property(event, icalproperty_new_summary(summary.toUtf8().constData()));
        // Null and empty differ here: a default QString() leaves the property out, while an empty
        // but non-null text would still write it.
        if (!description.isNull())
            icalcomponent_add_property(event, icalproperty_new_description(description.toUtf8().constData()));
        // Transparent events do not mark the day as busy in the user's calendar.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        if (yearly) {
            icalrecurrencetype rule;
            // The structure starts uninitialised, so it must be cleared before the frequency is
            // set. With no end or count given, the event repeats without limit.
            icalrecurrencetype_clear(&rule);
            rule.freq = ICAL_YEARLY_RECURRENCE;
            icalcomponent_add_property(event, icalproperty_new_rrule(rule));
        }
        icalcomponent_add_component(FCalendar.get(), event);
    }

    QByteArray Text() const
    {
        // The _r variant returns a buffer that the caller must free; QByteArray copies it first.
        char* text = icalcomponent_as_ical_string_r(FCalendar.get());
        const QByteArray bytes(text);
        std::free(text);
        return bytes;
    }

private:
    ComponentPtr FCalendar;
    icaltimetype FStamp;
};

// The first day of a Gregorian festival in firstYear or a later year: 02-29 waits for a leap year.
std::optional<QDate> FirstGregorianDay(const QString& monthDay, int firstYear)
{
    // Eight years cover the longest gap between leap days: from 2097 the search runs to 2104,
    // passing 2100, which has no 02-29.
    for (int year = firstYear; year < firstYear + 8; ++year) {
        const TFestivalRule rule = FestivalRule(QStringLiteral("0"), monthDay, year);
        if (rule.GregorianDay)
            return DateOf(*rule.GregorianDay);
    }
    return std::nullopt;
}

} // namespace

TCalendarFile CalendarText(const TCalendarContent& content, int firstYear, int lastYear, const QDateTime& stamp)
{
    TCalendarWriter writer(stamp);
    TExportNotes notes;

    // Each row is compared only with the last memo written, so rows of one day must be adjacent to
    // be numbered. Days A, A, B count 1, 2, 1, and only the second A gets the suffix "-2".
    QString previousDay;
    int sameDay = 0;
    for (const TCalendarContent::TMemo& memo : content.Memos) {
        const auto day = StrToDateTime(memo.Day);
        if (!day || std::floor(*day) != *day || memo.Text.isEmpty()) { // the grid shows no memo with a time
            notes.LeftOutMemos.append(memo.Day);
            continue;
        }
        const QDate date = DateOf(*day);
        // A second row of the same day (none is made by the program) gets its own UID.
        sameDay = memo.Day == previousDay ? sameDay + 1 : 1;
        previousDay = memo.Day;
        QString uid = QStringLiteral("memo-") + DayKey(date);
        if (sameDay > 1)
            uid += QStringLiteral("-%1").arg(sameDay);
        // Cleaning comes after the test for left-out rows, so ReplacedTexts counts written memos
        // only. It comes before the split, so summary and description show the same replacements.
        const QString text = WithoutControls(memo.Text, notes.ReplacedTexts);
        writer.AddEvent(uid + QStringLiteral("@almanova"), date, FirstLine(text), Description(text));
    }

    // Festival points into content.Festivals, which outlives this list. Name holds the cleaned
    // text, while the row keeps the name as stored for the notes.
    struct TLunarFestival {
        const TCalendarContent::TFestival* Festival;
        TFestivalRule Rule;
        QString Name;
        int Replaced = 0; // counted once the festival is written
        int Days = 0;
    };
    QList<TLunarFestival> lunar;
    // A name of one line needs no description.
    const auto description = [](const QString& name) {
        return SplitMemoLines(name).size() > 1 ? Description(name) : QString();
    };
    for (const TCalendarContent::TFestival& festival : content.Festivals) {
        const TFestivalRule rule = FestivalRule(festival.Type, festival.MonthDay, firstYear);
        if (rule.Lunar) {
            // Counted apart from the notes, because it is not yet known whether this festival
            // falls on any day in the range.
            int replaced = 0;
            const QString text = WithoutControls(festival.Name, replaced);
            lunar.append({&festival, rule, text, replaced, 0});
        } else if (const auto day = FirstGregorianDay(festival.MonthDay, firstYear)) {
            const QString text = WithoutControls(festival.Name, notes.ReplacedTexts);
            writer.AddEvent(QStringLiteral("festival-%1@almanova").arg(festival.Id), *day, FirstLine(text),
                            description(text), true);
        } else {
            notes.LeftOutFestivals.append(festival.Name);
        }
    }
    // The lunar calendar cannot be repeated by an iCalendar rule: one event for every day it falls on.
    if (!lunar.isEmpty()) {
        // Both ends are included. If firstYear lies after lastYear, the loop makes no pass and
        // each lunar festival ends up in the left-out list.
        const QDate last(lastYear, 12, 31);
        for (QDate day(firstYear, 1, 1); day <= last; day = day.addDays(1)) {
            const TDateTime value = EncodeDate(day);
            // Worked out once per day and shared by the festivals, rather than once for each pair
            // of day and festival.
            const QString key = LunarKey(value);
            for (TLunarFestival& festival : lunar) {
                if (!FallsOn(festival.Rule, value, key))
                    continue;
                // The day is part of the UID because one festival gives many events: festival 7 on
                // 2026-02-17 becomes "festival-7-20260217@almanova".
                writer.AddEvent(
                    QStringLiteral("festival-%1-%2@almanova").arg(festival.Festival->Id, day.toString(u"yyyyMMdd")),
                    day, FirstLine(festival.Name), description(festival.Name));
                ++festival.Days;
            }
        }
    }
    // A festival is either reported as left out or adds its replacement to the count, never both.
    for (const TLunarFestival& festival : lunar) {
        if (festival.Days == 0)
            notes.LeftOutFestivals.append(festival.Festival->Name);
        else
            notes.ReplacedTexts += festival.Replaced;
    }

    for (const TCalendarContent::TYearPlan& plan : content.Plans) {
        bool ok = false;
        const int year = plan.Year.toInt(&ok);
        // The length test refuses "26" and "12345", and the lower bound refuses "0000", which
        // parses but names no year QDate can hold.
        if (!ok || plan.Year.size() != 4 || year < 1 || plan.Text.isEmpty()) {
            notes.LeftOutPlans.append(plan.Year);
            continue;
        }
        const QString text = WithoutControls(plan.Text, notes.ReplacedTexts);
        writer.AddEvent(QStringLiteral("yearplan-%1@almanova").arg(plan.Year), QDate(year, 1, 1), FirstLine(text),
                        Description(text));
    }
    // The text is taken last, once all events have been added to the calendar.
    return {writer.Text(), notes};
}

} // namespace almanova
