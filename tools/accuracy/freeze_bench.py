#!/usr/bin/python3
"""Writes PyEphem's reference for the rise, transit and set benchmark against libnova (Debian
python3-ephem), as two CSV files in bench/astro/data. Run by hand:

    /usr/bin/python3 tools/accuracy/freeze_bench.py bench/astro/data

pyephem_berlin_events.csv: every rise, upper transit and set of the Sun and the Moon at 52.5 N
13.4 E from 2023-12-31 to 2027-01-06 (the upper limb 34' below the horizon, no atmosphere, as in
ephemsky.py), found every five minutes and refined to a second. Columns: body, event, the instant
in UT as a TDateTime.

pyephem_moon_places.csv: the Moon's geocentric right ascension and declination in degrees at
500 random instants of 2024 to 2026 (seed 20261222), apparent (of the equator and equinox of the
date) and astrometric (of J2000), with the instant in UT as a TDateTime and PyEphem's delta T in
seconds.
"""
import math
import os
import random
import sys

import ephem

from ephemsky import TDT_TO_EPHEM, Horizon, MINUTE, observer
from freeze_converged import transits

LONGITUDE_WEST, LATITUDE = -13.4, 52.5
FIRST, LAST = 45291.0, 46393.0  # 2023-12-31, 2027-01-06
STEP = 5.0 * MINUTE


def events(out):
    obs = observer(LONGITUDE_WEST, LATITUDE)
    out.write('body,event,ut\n')
    for name, body in (('sun', ephem.Sun), ('moon', ephem.Moon)):
        found = []
        horizon = Horizon(obs, body, FIRST, LAST, STEP)
        found += [('rise', t) for t in horizon.crossings(True)]
        found += [('set', t) for t in horizon.crossings(False)]
        found += [('transit', t) for t in transits(obs, body, FIRST, LAST)]
        for event, t in sorted(found, key=lambda e: e[1]):
            out.write(f'{name},{event},{t:.8f}\n')


def places(out):
    rng = random.Random(20261222)
    out.write('ut,delta_t,ra,dec,ra_j2000,dec_j2000\n')
    moon = ephem.Moon()
    for _ in range(500):
        t = rng.uniform(45292.0, 46387.0)
        d = ephem.Date(t + TDT_TO_EPHEM)
        moon.compute(d)
        out.write(f'{t:.8f},{ephem.delta_t(d):.3f},{math.degrees(moon.g_ra):.7f},'
                  f'{math.degrees(moon.g_dec):.7f},{math.degrees(moon.a_ra):.7f},'
                  f'{math.degrees(moon.a_dec):.7f}\n')


def main():
    folder = sys.argv[1]
    sys.stderr.write(f'PyEphem {ephem.__version__}\n')
    with open(os.path.join(folder, 'pyephem_berlin_events.csv'), 'w') as f:
        events(f)
    with open(os.path.join(folder, 'pyephem_moon_places.csv'), 'w') as f:
        places(f)


if __name__ == '__main__':
    main()
