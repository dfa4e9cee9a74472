// Writes calendar/AlmanacTables.h, the almanac rules of lunar-javascript (宜 and 忌 by the month's branch
// and the day's 干支, 值神, 冲 and 煞), and tests/calendar/data/AlmanacReference.z, that library's
// almanac of every day 1900-2100 (and the moment of each solar term) for a test that needs no network.
//
//   cd tools/calendar && npm ci && node almanac.mjs
//
// 三伏 and 数九 are counted by their rules and compared with lunar-javascript's own counts, 入梅 and
// 出梅 with tyme4ts's (lunar-javascript has none); every day where they differ is printed. Exits
// non-zero, writing nothing, when the rules cannot be written as a table of the month's branch and
// the day's 干支.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { SolarDay } from 'tyme4ts';
import lunarJavascript from 'lunar-javascript';

const { Solar, LunarUtil } = lunarJavascript;
const FirstYear = 1900;
const LastYear = 2100;
const Stems = '甲乙丙丁戊己庚辛壬癸';
const Branches = '子丑寅卯辰巳午未申酉戌亥';
const Numbers = '一二三四五六七八九';
const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const failures = [];
const fail = (text) => failures.push(text);
const cycleIndex = (ganZhi) => LunarUtil.getJiaZiIndex(ganZhi);
const cycleName = (i) => Stems[i % 10] + Branches[i % 12];

// 宜 and 忌 of every month 干支 with every day 干支, straight from the library's rule text. The month
// enters only by its branch; a table by branch is checked to give every one of the 3600 pairs.
const words = [];
const wordIndex = (word) => {
    let i = words.indexOf(word);
    if (i < 0) {
        i = words.length;
        words.push(word);
    }
    return i;
};
const lists = [];
const listKeys = new Map();
const listIndex = (items) => {
    const key = items.map(wordIndex).join(',');
    if (!listKeys.has(key)) {
        listKeys.set(key, lists.length);
        lists.push(items.map(wordIndex));
    }
    return listKeys.get(key);
};
const rules = []; // [branch * 60 + day] -> [yi list, ji list]
for (let month = 0; month < 60; ++month) {
    for (let day = 0; day < 60; ++day) {
        const yi = listIndex(LunarUtil.getDayYi(cycleName(month), cycleName(day)));
        const ji = listIndex(LunarUtil.getDayJi(cycleName(month), cycleName(day)));
        const slot = (month % 12) * 60 + day;
        if (rules[slot] === undefined)
            rules[slot] = [yi, ji];
        else if (rules[slot][0] !== yi || rules[slot][1] !== ji)
            fail(`month ${cycleName(month)}, day ${cycleName(day)}: 宜忌 differ from another month of branch ${Branches[month % 12]}`);
    }
}
if (words.length > 255 || lists.length > 65535)
    fail(`${words.length} words, ${lists.length} lists: too many for the table's types`);

const dutyGods = LunarUtil.TIAN_SHEN.slice(1);
const dutyOffsets = [...Branches].map((b) => LunarUtil.ZHI_TIAN_SHEN_OFFSET[b]);
const clashStems = LunarUtil.CHONG_GAN.join('');
const evilDirections = [...Branches].map((b) => LunarUtil.SHA[b]).join('');
if (dutyGods.length !== 12 || clashStems.length !== 10 || evilDirections.length !== 12)
    fail('值神, 冲 or 煞 tables of an unexpected size');

// The counts by rule, every term day taken from lunar-javascript's table. A period's first day is
// counted among the days "after" its term: a 庚 day of 夏至 is the first 庚 day, a 丙 day of 芒种 is 入梅.
const dayNumber = (solar) => Math.round(solar.getJulianDay());
const termTables = new Map();
const termDay = (year, name) => {
    if (!termTables.has(year))
        termTables.set(year, Solar.fromYmd(year, 7, 1).getLunar().getJieQiTable());
    const s = termTables.get(year)[name];
    return dayNumber(Solar.fromYmd(s.getYear(), s.getMonth(), s.getDay()));
};
const dayCycle = (n) => ((n + 49) % 60 + 60) % 60; // 1900-01-01, day 2415021, is 甲戌 (10)
const firstOnOrAfter = (start, test) => {
    let n = start;
    while (!test(dayCycle(n)))
        ++n;
    return n;
};
function ruleCount(n, year) {
    const xiaZhi = termDay(year, '夏至');
    const chuFu = firstOnOrAfter(xiaZhi, (c) => c % 10 === 6) + 20;
    const moFu = firstOnOrAfter(termDay(year, '立秋'), (c) => c % 10 === 6);
    if (n >= chuFu && n < chuFu + 10)
        return `初伏第${n - chuFu + 1}天`;
    if (n >= chuFu + 10 && n < moFu)
        return `中伏第${n - chuFu - 9}天`;
    if (n >= moFu && n < moFu + 10)
        return `末伏第${n - moFu + 1}天`;
    for (const dongZhi of [termDay(year - 1, 'DONG_ZHI'), termDay(year, 'DONG_ZHI')]) {
        if (n >= dongZhi && n < dongZhi + 81)
            return `${Numbers[Math.floor((n - dongZhi) / 9)]}九第${(n - dongZhi) % 9 + 1}天`;
    }
    return '';
}
function rulePlum(n, year) {
    const start = firstOnOrAfter(termDay(year, '芒种'), (c) => c % 10 === 2);
    const end = firstOnOrAfter(termDay(year, '小暑'), (c) => c % 12 === 7);
    if (n === end)
        return '出梅';
    return n >= start && n < end ? `入梅第${n - start + 1}天` : '';
}

const isLeapYear = (y) => (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
const monthLengths = (y) => [31, isLeapYear(y) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
const lines = [];
const texts = [];
const textNumbers = new Map();
const textNumber = (text) => {
    if (!textNumbers.has(text)) {
        textNumbers.set(text, texts.length);
        texts.push(text);
    }
    return textNumbers.get(text);
};
const countDifferences = [];
const plumDifferences = [];
const summary = new Map(); // year -> {name: first day}
let days = 0;
for (let y = FirstYear; y <= LastYear; ++y) {
    monthLengths(y).forEach((length, m) => {
        for (let d = 1; d <= length; ++d) {
            const solar = Solar.fromYmd(y, m + 1, d);
            const lunar = solar.getLunar();
            const n = dayNumber(solar);
            const key = `${y}-${String(m + 1).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
            const fu = lunar.getFu();
            const jiu = lunar.getShuJiu();
            const libraryCount = fu ? fu.toFullString() : jiu ? jiu.toFullString() : '';
            const plumDay = SolarDay.fromYmd(y, m + 1, d).getPlumRainDay();
            const libraryPlum = plumDay ? plumDay.toString() : '';
            const count = ruleCount(n, y);
            const plum = rulePlum(n, y);
            if (count !== libraryCount)
                countDifferences.push(`${key}: rule ${count || '-'}, lunar-javascript ${libraryCount || '-'}`);
            if (plum !== libraryPlum)
                plumDifferences.push(`${key}: rule ${plum || '-'}, tyme4ts ${libraryPlum || '-'}`);
            for (const text of [count, plum]) {
                if (/第1天$|^出梅$/.test(text)) {
                    if (!summary.has(y))
                        summary.set(y, {});
                    summary.get(y)[text.replace(/第1天$/, '')] = `${m + 1}-${d}`;
                }
            }
            const month = cycleIndex(lunar.getMonthInGanZhi());
            const rule = rules[(month % 12) * 60 + cycleIndex(lunar.getDayInGanZhi())];
            if (lists[rule[0]].map((i) => words[i]).join(',') !== lunar.getDayYi().join(',')
                || lists[rule[1]].map((i) => words[i]).join(',') !== lunar.getDayJi().join(','))
                fail(`${key}: the table's 宜忌 are not the day's`);
            // The moment of the day's solar term, "冬至 04:50" (seconds dropped).
            let moment = '';
            const term = lunar.getJieQi();
            // The table of the day's lunar year holds some terms twice, under the name and a key of the
            // year after: the day's own moment is the one on this day.
            const at = term && Object.values(lunar.getJieQiTable())
                .find((s) => s.getYear() === y && s.getMonth() === m + 1 && s.getDay() === d);
            if (at)
                moment = `${term} ${String(at.getHour()).padStart(2, '0')}:${String(at.getMinute()).padStart(2, '0')}`;
            // One line a day from 1900-01-01: the year (by 立春), month and day 干支, 值神, 冲, 煞,
            // 宜, 忌, the library's count and plum-rain day, the term's moment, each as the number of its text.
            lines.push([lunar.getYearInGanZhiByLiChun(), lunar.getMonthInGanZhi(), lunar.getDayInGanZhi(),
                lunar.getDayTianShen(), lunar.getDayChongDesc(), lunar.getDaySha(), lunar.getDayYi().join(','),
                lunar.getDayJi().join(','), libraryCount, libraryPlum, moment].map(textNumber).join(' '));
            ++days;
        }
    });
}

console.log(`days: ${days}; 宜忌 words: ${words.length}, distinct lists: ${lists.length}`);
console.log(`days where 三伏/数九 by rule and lunar-javascript differ: ${countDifferences.length}`);
countDifferences.forEach((line) => console.log('  ' + line));
console.log(`days where 入梅/出梅 by rule and tyme4ts differ: ${plumDifferences.length}`);
plumDifferences.forEach((line) => console.log('  ' + line));
console.log('first days 2020-2030 by rule (初伏 中伏 末伏 一九 入梅 出梅):');
for (let y = 2020; y <= 2030; ++y) {
    const s = summary.get(y);
    console.log(`  ${y}: ${['初伏', '中伏', '末伏', '一九', '入梅', '出梅'].map((k) => `${k} ${s[k]}`).join(', ')}`);
}
if (failures.length) {
    failures.slice(0, 20).forEach((line) => console.error(line));
    console.error('nothing written');
    process.exit(1);
}

const u16 = (text) => `u"${text}"`;
const rows = (values, perRow, format) => {
    const out = [];
    for (let i = 0; i < values.length; i += perRow)
        out.push('    ' + values.slice(i, i + perRow).map(format).join(', ') + ',');
    return out.join('\n');
};
const flat = [];
const starts = [];
for (const list of lists) {
    starts.push(flat.length);
    flat.push(...list);
}
starts.push(flat.length);
const header = `// Generated by tools/calendar/almanac.mjs from lunar-javascript's almanac rules; do not edit by hand.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace almanova::tables {

// The activities that 宜 and 忌 name; "无" stands alone for a day without any.
constexpr std::array<std::u16string_view, ${words.length}> AlmanacWords = {
${rows(words, 8, u16)}
};

// The lists of activities: list i is AlmanacWords[AlmanacListItems[k]] for k from AlmanacListStart[i]
// up to AlmanacListStart[i + 1].
constexpr std::array<std::uint8_t, ${flat.length}> AlmanacListItems = {
${rows(flat, 24, String)}
};
constexpr std::array<std::uint16_t, ${starts.length}> AlmanacListStart = {
${rows(starts, 16, String)}
};

// The 宜 list and the 忌 list of a day, by the branch of the month's 干支 (子 0 to 亥 11, the month
// starting at its 节) and the day's 干支 (甲子 0 to 癸亥 59): entry branch * 60 + day.
constexpr std::array<std::array<std::uint16_t, 2>, ${rules.length}> AlmanacDayRules = {{
${rows(rules, 8, (r) => `{${r[0]}, ${r[1]}}`)}
}};

// 值神: the twelve gods in turn; the day's is DutyGods[(day branch + DutyGodOffset[month branch]) % 12].
constexpr std::array<std::u16string_view, 12> DutyGods = {
${rows(dutyGods, 12, u16)}
};
constexpr std::array<std::uint8_t, 12> DutyGodOffset = {
${rows(dutyOffsets, 12, String)}
};

// 冲: the stem clashing with the day's stem (by stem 甲 0 to 癸 9; the branch is the opposite one,
// six on); 煞: the direction of the day's 煞 by the day's branch.
constexpr std::u16string_view ClashStems = u"${clashStems}";
constexpr std::u16string_view EvilDirections = u"${evilDirections}";

} // namespace almanova::tables
`;
writeFileSync(join(root, 'calendar', 'AlmanacTables.h'), header);
// The texts, one a line after their count, then the days. Written in the format qUncompress reads: the
// length as four bytes, most significant first, then a zlib stream.
const text = Buffer.from([texts.length, ...texts, ...lines].join('\n') + '\n', 'utf8');
const length = Buffer.alloc(4);
length.writeUInt32BE(text.length);
mkdirSync(join(root, 'tests', 'calendar', 'data'), { recursive: true });
writeFileSync(join(root, 'tests', 'calendar', 'data', 'AlmanacReference.z'),
    Buffer.concat([length, deflateSync(text, { level: 9 })]));
console.log('written: calendar/AlmanacTables.h, tests/calendar/data/AlmanacReference.z');
