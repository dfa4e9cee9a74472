// Writes calendar/LunarTables.h: the lunar year table and the solar-term tables (day and minute of each
// term's moment) for 1900 to 2100.
// tyme4ts is the reference; every day of the range is checked against lunar-javascript, and the
// written tables are decoded again the way calendar/ reads them and compared with the reference.
//
//   cd tools/calendar && npm install && node generate.mjs
//
// Exits non-zero, writing nothing, when the libraries disagree or a table cannot hold the data.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { SolarDay, SolarTerm } from 'tyme4ts';
import lunarJavascript from 'lunar-javascript';

const FirstYear = 1900;
const LastYear = 2100;
const SlotCount = 16;
const TermNames = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种', '夏至',
    '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至'];
const Stems = '甲乙丙丁戊己庚辛壬癸';
const Branches = '子丑寅卯辰巳午未申酉戌亥';
const Animals = '鼠牛虎兔龙蛇马羊猴鸡狗猪';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const failures = [];
const fail = (text) => failures.push(text);

const isLeapYear = (y) => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
const daysInYear = (y) => (isLeapYear(y) ? 366 : 365);
const monthLengths = (y) => [31, isLeapYear(y) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
const pack = (month, day, leap) => (leap ? -(month * 100 + day) : month * 100 + day);
const hex = (n) => '0x' + n.toString(16).toUpperCase().padStart(8, '0');

// The day (Beijing time) on which the moment of each solar term of the range falls, "y-m-d" -> name.
// SolarDay.getTermDay() of tyme4ts works from a day-rounded moment and so misplaces terms that fall
// minutes before midnight; the exact moment is taken here.
const termOnDay = new Map();
// The minute of the day (Beijing time, seconds dropped) of each term's moment, by year and term; and
// how many moments lunar-javascript puts in another minute.
const termMinutes = [];
let termMomentsOff = 0;
for (let y = FirstYear; y <= LastYear; ++y) {
    const minutes = [];
    const otherTable = lunarJavascript.Solar.fromYmd(y, 7, 1).getLunar().getJieQiTable();
    TermNames.forEach((name, t) => {
        // tyme4ts counts from the 冬至 of the year before: index 1 is 小寒, and 冬至 is the next year's 0.
        const term = t === 23 ? SolarTerm.fromIndex(y + 1, 0) : SolarTerm.fromIndex(y, t + 1);
        if (term.getName() !== name)
            fail(`${y}: term ${t} is ${term.getName()}, not ${name}`);
        const time = term.getJulianDay().getSolarTime();
        termOnDay.set(`${time.getYear()}-${time.getMonth()}-${time.getDay()}`, name);
        minutes.push(time.getHour() * 60 + time.getMinute());
        const other = otherTable[name === '冬至' ? 'DONG_ZHI' : name];
        if (other.getYear() !== time.getYear() || other.getMonth() !== time.getMonth() || other.getDay() !== time.getDay()
            || other.getHour() * 60 + other.getMinute() !== minutes[t])
            ++termMomentsOff;
    });
    termMinutes.push(minutes);
}

// Every day of the range from both libraries.
const reference = new Map(); // year -> [{month, day, leap, packed, term, ganZhi, zodiac}] by day of year
let compared = 0;
const disagreements = [];
for (let y = FirstYear; y <= LastYear; ++y) {
    const days = [];
    monthLengths(y).forEach((length, m) => {
        for (let d = 1; d <= length; ++d) {
            const solar = SolarDay.fromYmd(y, m + 1, d);
            const lunarDay = solar.getLunarDay();
            const lunarMonth = lunarDay.getLunarMonth();
            const term = termOnDay.get(`${y}-${m + 1}-${d}`) ?? '';
            const lunarYear = lunarMonth.getYear();
            const entry = {
                month: Math.abs(lunarMonth.getMonthWithLeap()), day: lunarDay.getDay(), leap: lunarMonth.isLeap(),
                term, ganZhi: Stems[(lunarYear - 4) % 10] + Branches[(lunarYear - 4) % 12],
                zodiac: Animals[(lunarYear - 4) % 12], monthRun: lunarMonth,
            };
            entry.packed = pack(entry.month, entry.day, entry.leap);

            const other = lunarJavascript.Solar.fromYmd(y, m + 1, d).getLunar();
            const otherPacked = pack(Math.abs(other.getMonth()), other.getDay(), other.getMonth() < 0);
            const otherTerm = TermNames.includes(other.getJieQi()) ? other.getJieQi() : '';
            ++compared;
            const key = `${y}-${String(m + 1).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
            if (otherPacked !== entry.packed || otherTerm !== term || other.getYearInGanZhi() !== entry.ganZhi
                || other.getYearShengXiao() !== entry.zodiac)
                disagreements.push(`${key}: tyme4ts ${entry.packed} ${term} ${entry.ganZhi}${entry.zodiac}, `
                    + `lunar-javascript ${otherPacked} ${otherTerm} ${other.getYearInGanZhi()}${other.getYearShengXiao()}`);
            days.push(entry);
        }
    });
    reference.set(y, days);
}

// One lunar year entry: slot 0 is the lunar month of 1 January, then the 15 months after it.
function lunarEntry(y) {
    const first = reference.get(y)[0];
    if (first.month !== 11 && first.month !== 12)
        fail(`${y}: 1 January lies in lunar month ${first.month}`);
    let mask = 0;
    let leapAfter = 0;
    for (let slot = 0; slot < SlotCount; ++slot) {
        const month = first.monthRun.next(slot);
        const length = month.getDayCount();
        if (length !== 29 && length !== 30)
            fail(`${y}: slot ${slot} has ${length} days`);
        if (length === 30)
            mask |= 1 << (SlotCount - 1 - slot);
        if (slot > 0 && month.isLeap()) {
            if (leapAfter !== 0)
                fail(`${y}: two leap months in one run`);
            leapAfter = Math.abs(month.getMonthWithLeap());
        }
    }
    return ((((first.month === 12 ? 0x80 : 0) | first.day) << 24) | (mask << 8) | leapAfter) >>> 0;
}

// The packed values of a year as calendar/Lunar.cpp decodes an entry; slot 0's leap flag comes from
// 31 December of the year before.
function decodeYear(entry, previousLastPacked) {
    const b0 = entry >>> 24;
    const mask = (entry >>> 8) & 0xFFFF;
    const leapAfter = entry & 0xFF;
    const months = [];
    let month = b0 & 0x80 ? 12 : 11;
    for (let slot = 0; slot < SlotCount; ++slot) {
        months.push(month);
        if (month === leapAfter)
            month = -leapAfter;
        else
            month = Math.abs(month) + 1 > 12 ? 1 : Math.abs(month) + 1;
    }
    const values = [];
    let slot = 0;
    let day = b0 & 0x7F;
    let length = mask & 0x8000 ? 30 : 29;
    for (;;) {
        const leap = months[slot] < 0 || (slot === 0 && previousLastPacked < 0);
        values.push(pack(Math.abs(months[slot]), day, leap));
        if (++day > length) {
            ++slot;
            day = 1;
            length = (mask >> (SlotCount - 1 - slot)) & 1 ? 30 : 29;
        }
        if (values.length === 400)
            return values;
    }
}

const entries = [];
for (let y = FirstYear; y <= LastYear; ++y)
    entries.push(lunarEntry(y));

// The entries checked in now. One that decodes to the same days of its year as the reference is kept
// as it stands: the bits of slots after 31 December are never read, and checked-in rows do not change.
const checkedIn = new Map();
try {
    const text = readFileSync(join(root, 'calendar', 'LunarTables.h'), 'utf8');
    const first = Number(/constexpr int FirstYear = (\d+);/.exec(text)[1]);
    const body = text.slice(text.indexOf('LunarYearTable'), text.indexOf('};', text.indexOf('LunarYearTable')));
    [...body.matchAll(/0x([0-9A-F]{8})/g)].forEach((match, i) => checkedIn.set(first + i, parseInt(match[1], 16)));
} catch {
    // nothing checked in yet
}
const sameDays = (a, b, y, previousLast) => {
    const days = daysInYear(y);
    const x = decodeYear(a, previousLast);
    const z = decodeYear(b, previousLast);
    return x.slice(0, days).every((v, i) => v === z[i]);
};
let kept = 0;
const changed = [];
{
    let previousLast = 0;
    for (let y = FirstYear; y <= LastYear; ++y) {
        const old = checkedIn.get(y);
        if (old !== undefined) {
            if (sameDays(old, entries[y - FirstYear], y, previousLast)) {
                entries[y - FirstYear] = old;
                ++kept;
            } else {
                changed.push(`${y}: checked in ${hex(old)}, reference ${hex(entries[y - FirstYear])}`);
            }
        }
        previousLast = reference.get(y)[daysInYear(y) - 1].packed;
    }
}

let decodedDays = 0;
let previousLast = 0;
entries.forEach((entry, i) => {
    const y = FirstYear + i;
    const days = reference.get(y);
    const decoded = decodeYear(entry, previousLast);
    days.forEach((day, d) => {
        ++decodedDays;
        if (decoded[d] !== day.packed)
            fail(`${y} day ${d + 1}: table gives ${decoded[d]}, reference ${day.packed}`);
    });
    previousLast = days[days.length - 1].packed;
});

// Solar terms: per term the earliest day of the month over the range; per year two bits a term, the
// days after that earliest one. The first term of a month falls before the 15th, the second after.
const termBase = new Array(24).fill(99);
const termDays = [];
for (let y = FirstYear; y <= LastYear; ++y) {
    const year = new Array(24).fill(0);
    let seen = 0;
    let dayOfYear = 0;
    monthLengths(y).forEach((length, m) => {
        for (let d = 1; d <= length; ++d, ++dayOfYear) {
            const name = reference.get(y)[dayOfYear].term;
            if (!name)
                continue;
            const t = TermNames.indexOf(name);
            if (t !== 2 * m + (d >= 15 ? 1 : 0))
                fail(`${y}-${m + 1}-${d}: ${name} is not the term this half month expects`);
            year[t] = d;
            ++seen;
        }
    });
    if (seen !== 24)
        fail(`${y}: ${seen} solar terms`);
    year.forEach((d, t) => { termBase[t] = Math.min(termBase[t], d); });
    termDays.push(year);
}
const termEntries = termDays.map((year, i) => {
    let bits = 0n;
    year.forEach((d, t) => {
        const offset = d - termBase[t];
        if (offset < 0 || offset > 3)
            fail(`${FirstYear + i}: ${TermNames[t]} on day ${d}, more than 3 after ${termBase[t]}`);
        bits |= BigInt(offset) << BigInt(2 * t);
    });
    return bits;
});

console.log(`days compared tyme4ts against lunar-javascript (lunar date, solar term, year name, zodiac): ${compared}`);
console.log(`days that disagree: ${disagreements.length}`);
disagreements.slice(0, 20).forEach((line) => console.log('  ' + line));
console.log(`days decoded from the written lunar table and compared with the reference: ${decodedDays}`);
console.log(`checked-in entries: ${checkedIn.size}, kept: ${kept}, giving other days than the reference: ${changed.length}`);
changed.forEach((line) => console.log('  ' + line));
console.log(`solar-term earliest days: ${termBase.join(' ')}`);
console.log(`solar-term moments in another minute in lunar-javascript: ${termMomentsOff} of ${termMinutes.length * 24}`);
if (disagreements.length || changed.length || failures.length) {
    failures.forEach((line) => console.error(line));
    console.error('nothing written');
    process.exit(1);
}

const rows = (values, perRow, format, label) => {
    const lines = [];
    for (let i = 0; i < values.length; i += perRow) {
        const chunk = values.slice(i, i + perRow);
        lines.push(`    ${chunk.map(format).join(', ')}, // ${label(i, chunk.length)}`);
    }
    return lines.join('\n');
};
const yearLabel = (i, n) => `${FirstYear + i}-${FirstYear + i + n - 1}`;
const header = `// Generated by tools/calendar/generate.mjs from an astronomical calendar library (cross-checked against
// a second one); do not edit by hand.
#pragma once

#include <array>
#include <cstdint>

namespace almanova::tables {

constexpr int FirstYear = ${FirstYear};
constexpr int LastYear = ${LastYear};

// One entry per Gregorian year from ${FirstYear}, written as its four bytes, byte 0 in the high position.
// Each entry covers a run of 16 lunar months ("slots"); slot 0 holds 1 January.
//   byte 0: bit 7 set = slot 0 is month 12, clear = month 11; bits 0-6 = lunar day of 1 January
//   bytes 1-2: one bit per slot, slot 0 in the top bit; set = 30 days, clear = 29
//   byte 3: the month followed by a leap month of the same number, 0 for none
// 1989 and 2013 follow the official calendar: the new moons of 1989-08-02 00:06 and 2013-06-08 23:56
// Beijing time start their months on that day.
constexpr std::array<std::uint32_t, ${entries.length}> LunarYearTable = {
${rows(entries, 10, hex, yearLabel)}
};

// The earliest day of the month of each solar term over the years, 小寒 (January) to 冬至 (December);
// terms 2k and 2k + 1 fall in month k + 1, before and after the 15th.
constexpr std::array<std::uint8_t, 24> SolarTermFirstDay = {
    ${termBase.join(', ')},
};

// One entry per year from ${FirstYear}: two bits per solar term, term t in bits 2t and 2t + 1, the days
// after the term's earliest day. Days in Beijing time (UTC+8).
constexpr std::array<std::uint64_t, ${termEntries.length}> SolarTermTable = {
${rows(termEntries, 6, (b) => '0x' + b.toString(16).toUpperCase().padStart(12, '0'), yearLabel)}
};

// One row per year from ${FirstYear}: the minute of the day (0 to 1439, Beijing time, seconds dropped) of
// each solar term's moment, 小寒 to 冬至; the day is the one SolarTermTable gives.
constexpr std::array<std::array<std::uint16_t, 24>, ${termMinutes.length}> SolarTermMinuteTable = {{
${termMinutes.map((row, i) => `    {${row.join(', ')}}, // ${FirstYear + i}`).join('\n')}
}};

} // namespace almanova::tables
`;
writeFileSync(join(root, 'calendar', 'LunarTables.h'), header);
console.log('written: calendar/LunarTables.h');
