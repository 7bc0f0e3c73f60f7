// Writes the public holidays of Germany and of each German state, 1990 to 2060, as the npm
// package date-holidays gives them, into tests/calendar/data/date_holidays_de.csv. The calendar
// tests compare the holiday rules by year with this file; it is run by hand, never by a test:
//
//   cd tools/holidays && npm ci && node freeze.mjs
//
// Only holidays of type "public" count: date-holidays also knows observances, bank and school
// holidays and holidays of single regions or towns, none of which is a state's public holiday.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import Holidays from 'date-holidays';

const Here = dirname(fileURLToPath(import.meta.url));
const Output = join(Here, '..', '..', 'tests', 'calendar', 'data', 'date_holidays_de.csv');
const Version = JSON.parse(
  readFileSync(join(Here, 'node_modules', 'date-holidays', 'package.json'), 'utf8')).version;

// The country as a whole (no state), then the states in the order of the calendar's states.
const States = ['DE', 'BW', 'BY', 'BE', 'BB', 'HB', 'HH', 'HE', 'MV', 'NI', 'NW', 'RP', 'SL',
  'SN', 'ST', 'SH', 'TH'];
const FirstYear = 1990;
const LastYear = 2060;

const Lines = [
  `# Public holidays of Germany (DE) and its states, ${FirstYear}-${LastYear}, from date-holidays ${Version}.`,
  '# Written by tools/holidays/freeze.mjs; do not edit. days: the public holidays as MMDD.',
  'state,year,days',
];
for (const State of States) {
  const Source = State === 'DE' ? new Holidays('DE') : new Holidays('DE', State);
  for (let Year = FirstYear; Year <= LastYear; ++Year) {
    const Days = new Set();
    for (const H of Source.getHolidays(Year)) {
      if (H.type !== 'public')
        continue;
      // "2024-10-31 00:00:00": the local date of the holiday's start.
      const [Y, M, D] = H.date.slice(0, 10).split('-');
      if (Number(Y) !== Year)
        throw new Error(`${State} ${Year}: holiday outside its year: ${H.date} ${H.name}`);
      Days.add(M + D);
    }
    Lines.push(`${State},${Year},${[...Days].sort().join(' ')}`);
  }
}
writeFileSync(Output, Lines.join('\n') + '\n');
console.log(`${Output}: ${Lines.length - 3} rows from date-holidays ${Version}`);
