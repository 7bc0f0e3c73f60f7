#!/usr/bin/python3
"""Writes PyEphem's rises, transits and sets of the Sun and the Moon within local calendar days
(Debian python3-ephem) as CSV, for the frozen comparison of the converged events in the astronomy
tests. Run by hand:

    /usr/bin/python3 tools/accuracy/freeze_converged.py > tests/astro/data/pyephem_converged_days.csv

PyEphem is set as for tools/accuracy/compare.py (ephemsky.py): the upper limb 34' below the
horizon and no atmosphere of its own (pressure 0). Crossings of the horizon and of the meridian
are found every five minutes and refined to a second.

Kinds of rows (one row per body and event):
  random    a random day from 1600 to 2999 at a random place with |latitude| <= 65, in a zone
            near the place's longitude (whole and half hours from -12 to +12)
  high      the same with a latitude of 65 to 80, north or south
  nomoon    the first day from a random one on which the Moon does not rise (or set) in the
            local day, at a place with |latitude| <= 65
  polar     a day within 15 days of a solstice at a latitude of 70 to 80, north or south: the
            Sun only
  change    the days of the change of summer time of four zones in every fifth year from 1996
            to 2026, with the offset of each instant

Columns: kind, body (sun, moon), event (rise, set, transit), date (local), day (the local date as
a TDateTime), longitude (west positive) and latitude in degrees, the zone's offset in hours east
of Greenwich before and after its change, the change as a UT TDateTime (empty when none),
PyEphem's event in local time as a TDateTime (empty when the local day has none; the first when
it has two), PyEphem's delta T in seconds at the day, edge: 1 when PyEphem has an event of this
kind within 2 minutes of either local midnight of the day, and graze: 1 for a rise or set when
the upper limb's height above the standard horizon turns (a highest or a lowest point) within
3 arcminutes of it, between an hour before the day and an hour after it.
"""
import argparse
import math
import random
import sys

import ephem

from ephemsky import (MINUTE, SUN_MOON, TDT_TO_EPHEM, Horizon, Zone, day_bounds, first_in_day,
                      observer, random_date, row_head, tdt, write_special_days,
                      zone_and_longitude)

STEP = 5.0 * MINUTE
EDGE = 2 * MINUTE
GRAZE = math.radians(3.0 / 60.0)
HOUR = 1.0 / 24


def transits(obs, body_type, start, end):
    """The upper transits between start and end (TDateTime, UT): the topocentric hour angle
    crossing 0 upwards, refined to a second."""
    body = body_type()

    def hour_angle(t):
        obs.date = ephem.Date(t + TDT_TO_EPHEM)
        body.compute(obs)
        return math.remainder(float(body.ha), 2 * math.pi)

    n = int(math.ceil((end - start) / STEP - 1e-9))
    samples = [hour_angle(start + i * STEP) for i in range(n + 1)]
    found = []
    for i in range(n):
        a, b = samples[i], samples[i + 1]
        if a < 0 <= b and a > -1 and b < 1:
            lo, hi = start + i * STEP, start + (i + 1) * STEP
            while hi - lo > 1.0 / 86400.0:
                mid = (lo + hi) / 2
                if hour_angle(mid) >= 0:
                    hi = mid
                else:
                    lo = mid
            found.append((lo + hi) / 2)
    return found


def grazes(horizon, start, end):
    """Whether the sampled height turns within GRAZE of the horizon between start and end."""
    s = horizon.samples
    for i in range(1, len(s) - 1):
        t = horizon.start + i * horizon.step
        if start <= t <= end and (s[i] - s[i - 1]) * (s[i + 1] - s[i]) <= 0 and abs(s[i]) < GRAZE:
            return True
    return False


def local_events(lon_west, lat, day, zone, bodies):
    """For the local day beginning at TDateTime day: per (body, event) PyEphem's first event
    inside the day in local time (or None), whether an event lies near a local midnight, and
    whether the body grazes the horizon."""
    start, end = day_bounds(day, zone)
    obs = observer(lon_west, lat)
    result = {}
    for name, body in bodies:
        horizon = Horizon(obs, body, start - 0.1, end + 0.1, STEP)
        graze = grazes(horizon, start - HOUR, end + HOUR)
        for event in ('rise', 'set', 'transit'):
            if event == 'transit':
                times = transits(obs, body, start - 0.1, end + 0.1)
            else:
                times = horizon.crossings(event == 'rise')
            local, edge = first_in_day(times, start, end, zone, EDGE)
            result[(name, event)] = (local, edge, graze and event != 'transit')
    return result


def write_rows(out, kind, date, lon_west, lat, zone, events):
    delta_t = ephem.delta_t(ephem.Date(tdt(date) + 0.5 + TDT_TO_EPHEM))
    for (body, event), (local, edge, graze) in events.items():
        out.write(f'{row_head(kind, body, event, date, lon_west, lat, zone, local)},'
                  f'{delta_t:.2f},{int(edge)},{int(graze)}\n')


def random_place(rng, low, high):
    zone, lon_west = zone_and_longitude(rng)
    return lon_west, rng.uniform(low, high) * rng.choice((1, -1)), Zone(zone)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--random', type=int, default=300)
    ap.add_argument('--high', type=int, default=100)
    ap.add_argument('--nomoon', type=int, default=30)
    ap.add_argument('--polar', type=int, default=30)
    ap.add_argument('--seed', type=int, default=20261221)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    out = sys.stdout
    sys.stderr.write(f'PyEphem {ephem.__version__}, seed {args.seed}\n')
    out.write('kind,body,event,date,day,longitude,latitude,before,after,change,pyephem,delta_t,'
              'edge,graze\n')
    for kind, count, low, high in (('random', args.random, 0, 65), ('high', args.high, 65, 80)):
        for _ in range(count):
            lon_west, lat, zone = random_place(rng, low, high)
            date = random_date(rng)
            write_rows(out, kind, date, lon_west, lat, zone,
                       local_events(lon_west, lat, tdt(date), zone, SUN_MOON))
    write_special_days(out, rng, args.nomoon, args.polar, lambda r: random_place(r, 0, 65),
                       local_events, write_rows)


if __name__ == '__main__':
    main()
