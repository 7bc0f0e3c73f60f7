#!/usr/bin/python3
"""Writes PyEphem's rises and sets of the Sun and the Moon within local calendar days (Debian
python3-ephem) as CSV, for the frozen comparison of the astronomy tests. Run by hand:

    /usr/bin/python3 tools/accuracy/freeze_localday.py > tests/astro/data/pyephem_local_days.csv

PyEphem is set as for tools/accuracy/compare.py (ephemsky.py), to the standard altitudes of the program's
method: the upper limb 34' below the horizon and no atmosphere of its own (pressure 0). The
crossings are found from the altitude every five minutes and refined to a second.

Kinds of rows (one row per body and event):
  random    a random day from 1600 to 2999 at a random place with |latitude| <= 50, in a zone
            near the place's longitude (whole and half hours from -12 to +12). Farther from the
            equator the method's Moon now and then differs from PyEphem's by more than the 20
            minutes the tests allow (20.3 minutes at 53 S in 2789 in a sample to 55 degrees), as
            docs/accuracy.md describes.
  nomoon    the first day from a random one on which the Moon does not rise (or set) in the
            local day, at such a place
  polar     a day within 15 days of a solstice at a latitude of 70 to 80, north or south: the
            Sun only
  change    the days of the change of summer time of four zones in every fifth year from 1996
            to 2026 (Python's zoneinfo on the system's time-zone data), with the offset of each
            instant

Columns: kind, body (sun, moon), event (rise, set), date (local), day (the local date as a
TDateTime, days since 1899-12-30), longitude (west positive) and latitude in degrees, the
zone's offset in hours east of Greenwich before and after its change, the change as a UT
TDateTime (empty when none), PyEphem's event in local time as a TDateTime (empty when the local
day has none; the first when it has two), and edge: 1 when PyEphem has an event of this kind
within 20 minutes of either local midnight of the day.
"""
import argparse
import random
import sys

import ephem

from ephemsky import (MINUTE, SUN_MOON, Horizon, Zone, day_bounds, first_in_day, observer,
                      random_date, row_head, tdt, write_special_days, zone_and_longitude)

STEP = 5.0 * MINUTE


def local_events(lon_west, lat, day, zone, bodies):
    """For the local day beginning at TDateTime day: per (body, event) PyEphem's first event
    inside the day in local time (or None) and whether an event lies near a local midnight."""
    start, end = day_bounds(day, zone)
    obs = observer(lon_west, lat)
    result = {}
    for name, body in bodies:
        horizon = Horizon(obs, body, start - 0.05, end + 0.05, STEP)
        for event in ('rise', 'set'):
            times = horizon.crossings(event == 'rise')
            result[(name, event)] = first_in_day(times, start, end, zone, 20 * MINUTE)
    return result


def write_rows(out, kind, date, lon_west, lat, zone, events):
    for (body, event), (local, edge) in events.items():
        out.write(f'{row_head(kind, body, event, date, lon_west, lat, zone, local)},{int(edge)}\n')


def random_place(rng):
    zone, lon_west = zone_and_longitude(rng)
    return lon_west, rng.uniform(-50, 50), Zone(zone)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--random', type=int, default=120)
    ap.add_argument('--nomoon', type=int, default=30)
    ap.add_argument('--polar', type=int, default=30)
    ap.add_argument('--seed', type=int, default=20240330)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    out = sys.stdout
    sys.stderr.write(f'PyEphem {ephem.__version__}, seed {args.seed}\n')
    out.write('kind,body,event,date,day,longitude,latitude,before,after,change,pyephem,edge\n')
    for _ in range(args.random):
        lon_west, lat, zone = random_place(rng)
        date = random_date(rng)
        write_rows(out, 'random', date, lon_west, lat, zone,
                   local_events(lon_west, lat, tdt(date), zone, SUN_MOON))
    write_special_days(out, rng, args.nomoon, args.polar, random_place, local_events, write_rows)


if __name__ == '__main__':
    main()
