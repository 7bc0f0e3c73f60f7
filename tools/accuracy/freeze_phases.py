#!/usr/bin/python3
"""Writes PyEphem's true phase instants (Debian python3-ephem) for a seeded random sample of
dates from 1600 to 2999 as CSV, for the frozen comparison of the astronomy tests. Run by hand:

    /usr/bin/python3 tools/accuracy/freeze_phases.py > tests/astro/data/pyephem_true_phases.csv

Each row is the first phase of a random kind after a random instant: the phase (0 new moon,
1 first quarter, 2 full moon, 3 last quarter), its instant in universal time as a TDateTime
(days since 1899-12-30 00:00) and as a UT clock reading, and PyEphem's delta T in seconds.
"""
import argparse
import random
import sys

import ephem

# TDateTime counts days from 1899-12-30 00:00; ephem.Date counts from 1899-12-31 12:00.
TDT_TO_EPHEM = -1.5

FINDERS = (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
           ephem.next_last_quarter_moon)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--count', type=int, default=240)
    ap.add_argument('--seed', type=int, default=20240329)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    first = float(ephem.Date('1600/1/1'))
    last = float(ephem.Date('2999/12/1'))
    out = sys.stdout
    sys.stderr.write(f'PyEphem {ephem.__version__}, seed {args.seed}\n')
    out.write('phase,ut,clock,delta_t\n')
    for _ in range(args.count):
        start = ephem.Date(rng.uniform(first, last))
        phase = rng.randrange(4)
        t = FINDERS[phase](start)
        y, mo, d, h, mi, s = t.tuple()
        clock = f'{y:04d}-{mo:02d}-{d:02d} {h:02d}:{mi:02d}:{s:06.3f}'
        out.write(f'{phase},{float(t) - TDT_TO_EPHEM:.8f},{clock},{ephem.delta_t(t):.2f}\n')


if __name__ == '__main__':
    main()
