/*
 * Looks up a day's almanac in fixed tables and turns it into Chinese text. AlmanacOf reduces a
 * date to two cycle indexes and two list numbers, and the text functions work from those without
 * seeing the date again. Joined lists and names are built on first use and kept in function
 * statics, so later calls only index them; AlmanacListWords builds a new list each time.
 */
#include "calendar/Almanac.h"

#include "calendar/AlmanacTables.h"
#include "calendar/GanZhi.h"

#include <array>
#include <vector>

namespace almanova {
namespace {

using namespace tables;

constexpr QStringView EarthlyBranches = u"子丑寅卯辰巳午未申酉戌亥";
constexpr QStringView Zodiac = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";

// One row per pair of month branch (12) and day index (60), the layout AlmanacOf's index relies
// on.
static_assert(AlmanacDayRules.size() == 12 * 60);
static_assert(ClashStems.size() == 10 && EvilDirections.size() == 12);

QStringView View(std::u16string_view text)
{
    return QStringView(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsList(int list)
{
    // A list ends where the next one starts, so the last entry of AlmanacListStart is only an end
    // mark and no list number.
    return list >= 0 && list + 1 < static_cast<int>(AlmanacListStart.size());
}

constexpr int WordsPerLine = 8;

// Every list joined once, at the first call, so that a tooltip takes its lines without building them.
const std::vector<QString>& ListTexts()
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> all;
        all.reserve(AlmanacListStart.size() - 1);
        for (int list = 0; IsList(list); ++list) {
            const QStringList words = AlmanacListWords(list);
            QString text;
            for (qsizetype i = 0; i < words.size(); ++i) {
                // The separator goes before a word, so none trails: word 8 (the ninth) starts the
                // second line.
                if (i > 0)
                    text += i % WordsPerLine == 0 ? u'\n' : u' ';
                text += words[i];
            }
            all.push_back(text);
        }
        return all;
    }();
    return texts;
}

} // namespace

std::optional<TAlmanacDay> AlmanacOf(TDateTime date)
{
    const int month = MonthGanZhi(date);
    const int day = DayGanZhi(date);
    // A negative index means the date has no 干支 and must not reach the table.
    if (month < 0 || day < 0)
        return std::nullopt;
    // Rows are grouped by month branch: month 14 and day 5 give 2 * 60 + 5 = 125.
    const auto& rule = AlmanacDayRules[static_cast<std::size_t>((month % 12) * 60 + day)];
    return TAlmanacDay{month, day, rule[0], rule[1]};
}

QStringList AlmanacListWords(int list)
{
    if (!IsList(list))
        return {};
    QStringList words;
    const auto first = AlmanacListStart[static_cast<std::size_t>(list)];
    const auto last = AlmanacListStart[static_cast<std::size_t>(list) + 1];
    // The range is half-open; equal starts give an empty list.
    for (std::size_t i = first; i < last; ++i)
        words << View(AlmanacWords[AlmanacListItems[i]]).toString();
    return words;
}

QString AlmanacListText(int list)
{
    return IsList(list) ? ListTexts()[static_cast<std::size_t>(list)] : QString();
}

QString DutyGodName(const TAlmanacDay& day)
{
    static const std::array<QString, 12> names = [] {
        std::array<QString, 12> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = View(DutyGods[i]).toString();
        return all;
    }();
    const int offset = DutyGodOffset[static_cast<std::size_t>(day.MonthGanZhi % 12)];
    return names[static_cast<std::size_t>((day.DayGanZhi % 12 + offset) % 12)];
}

QString ClashText(const TAlmanacDay& day)
{
    // By the day's 干支, built once.
    static const std::array<QString, 60> texts = [] {
        std::array<QString, 60> all;
        for (int i = 0; i < 60; ++i) {
            // Six branches on is the opposite one: day 4 (辰) gives 10, 戌 and 狗.
            const int branch = (i % 12 + 6) % 12;
            const QChar text[6] = {u'冲', Zodiac[branch], u'(', QChar(ClashStems[static_cast<std::size_t>(i % 10)]),
                                   EarthlyBranches[branch], u')'};
            all[static_cast<std::size_t>(i)] = QString(text, 6);
        }
        return all;
    }();
    // Indexed without a check, so DayGanZhi must be 0 to 59.
    return texts[static_cast<std::size_t>(day.DayGanZhi)];
}

QString EvilText(const TAlmanacDay& day)
{
    static const std::array<QString, 12> texts = [] {
        std::array<QString, 12> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const QChar text[2] = {u'煞', QChar(EvilDirections[i])};
            all[i] = QString(text, 2);
        }
        return all;
    }();
    return texts[static_cast<std::size_t>(day.DayGanZhi % 12)];
}

} // namespace almanova
