// Writes the built-in yearly holiday files (holidays/data/<year>.json) and the per-day marks table the
// test suite walks (tests/holidays/expected-marks.txt), both from the `chinese-days` package, and
// cross-checks every day against `chinese-workday` where that package has data.
//
//   cd tools/holidays && npm ci && node generate.mjs
//
// Never run by the build or the suite; the written files are checked in.

import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as workday from 'chinese-workday';

const FIRST_YEAR = 2007;
const LAST_YEAR = 2026;

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const require = createRequire(import.meta.url);
const days = require('chinese-days/dist/chinese-days.json');

// The package's short festival names, spelt as the community's yearly files spell them.
const NAMES = {
  元旦: '元旦',
  春节: '春节',
  清明: '清明节',
  劳动节: '劳动节',
  端午: '端午节',
  中秋: '中秋节',
  国庆节: '国庆节',
  中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日: '中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日',
};

// "National Day,国庆节,3" -> "国庆节"
function nameOf(entry, date) {
  const short = entry.split(',')[1];
  const name = NAMES[short];
  if (!name) throw new Error(`${date}: unknown festival "${entry}"`);
  return name;
}

// A notice covers its own year; the New Year's break it arranges may reach back into late December.
function noticeYear(date, name) {
  const year = Number(date.slice(0, 4));
  if (date.slice(5, 7) !== '12') return year;
  if (name !== '元旦') throw new Error(`${date}: a December day of "${name}" fits no notice`);
  return year + 1;
}

// Notice addresses from the comment above each year's arrangement in the package's source.
function papersByYear() {
  const source = readFileSync(require.resolve('chinese-days/src/holidays/generate.ts'), 'utf8');
  const papers = {};
  for (const block of source.split('/**').slice(1)) {
    const comment = block.split('*/')[0];
    const year = comment.match(/^\s*\*\s*(\d{4})\s*$/m);
    if (year) papers[Number(year[1])] = comment.match(/https?:\/\/\S+/g) ?? [];
  }
  return papers;
}

const isoDate = (d) => d.toISOString().slice(0, 10);
function* daysOf(year) {
  for (let d = new Date(Date.UTC(year, 0, 1)); d.getUTCFullYear() === year; d.setUTCDate(d.getUTCDate() + 1))
    yield isoDate(d);
}

// --- yearly files ---------------------------------------------------------------------------------
const byYear = new Map();
const add = (date, entry, isOffDay) => {
  const name = nameOf(entry, date);
  const year = noticeYear(date, name);
  if (year < FIRST_YEAR || year > LAST_YEAR) return;
  if (!byYear.has(year)) byYear.set(year, []);
  byYear.get(year).push({ name, date, isOffDay });
};
for (const [date, entry] of Object.entries(days.holidays)) add(date, entry, true);
for (const [date, entry] of Object.entries(days.workdays)) {
  if (days.holidays[date]) throw new Error(`${date} is both a day off and a working day`);
  const weekday = new Date(date + 'T00:00:00Z').getUTCDay();
  if (weekday !== 0 && weekday !== 6) throw new Error(`${date}: a moved working day on a weekday`);
  add(date, entry, false);
}

const papers = papersByYear();
const dataDir = join(root, 'holidays', 'data');
mkdirSync(dataDir, { recursive: true });
for (let year = FIRST_YEAR; year <= LAST_YEAR; ++year) {
  const list = (byYear.get(year) ?? []).sort((a, b) => a.date.localeCompare(b.date));
  if (list.length === 0) throw new Error(`no holidays for ${year}`);
  const doc = { year, papers: papers[year] ?? [], days: list };
  writeFileSync(join(dataDir, `${year}.json`), JSON.stringify(doc, null, 2) + '\n');
}

// --- expected marks: one line per year, one character per day ---------------------------------
// 'O' a day off, 'W' a working weekend, '.' neither; straight from the package's own answers.
const lines = [
  '# Expected holiday marks per day, one line per year: the year, a blank, then one character per day',
  "# from 1 January on: 'O' a day off, 'W' a working weekend, '.' neither. Written by tools/holidays.",
];
for (let year = FIRST_YEAR; year <= LAST_YEAR; ++year) {
  let marks = '';
  for (const date of daysOf(year)) marks += days.holidays[date] ? 'O' : days.workdays[date] ? 'W' : '.';
  lines.push(`${year} ${marks}`);
}
writeFileSync(join(root, 'tests', 'holidays', 'expected-marks.txt'), lines.join('\n') + '\n');

// --- cross-check against the second package ------------------------------------------------------
// chinese-workday covers 2011 onward; for each day compare: day off, working weekend, or neither.
let compared = 0;
const disagreements = [];
for (let year = 2011; year <= LAST_YEAR; ++year) {
  for (const date of daysOf(year)) {
    const ours = days.holidays[date] ? 'O' : days.workdays[date] ? 'W' : '.';
    const festival = workday.getFestival(date);
    const theirs = workday.isAddtionalWorkday(date) ? 'W' : festival !== '工作日' && festival !== '周末' ? 'O' : '.';
    ++compared;
    if (ours === theirs) continue;
    const weekday = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'][new Date(date + 'T00:00:00Z').getUTCDay()];
    disagreements.push(`${date} ${weekday}: chinese-days ${ours}, chinese-workday ${theirs} (${festival})`);
  }
}
console.log(`wrote ${LAST_YEAR - FIRST_YEAR + 1} yearly files to ${dataDir}`);
console.log(`cross-check 2011-${LAST_YEAR}: ${compared} days compared, ${disagreements.length} disagreements`);
for (const line of disagreements) console.log('  ' + line);
