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
import datetime
import math
import random
import sys
import zoneinfo

import ephem

from ephemsky import MINUTE, Horizon, observer

STEP = 5.0 * MINUTE
TDT_EPOCH = datetime.datetime(1899, 12, 30, tzinfo=datetime.timezone.utc)
ZONES = [z / 2 for z in range(-24, 25)]  # -12 .. +12 in half hours
CHANGE_ZONES = [('Europe/Berlin', -13.40, 52.52), ('Europe/Stockholm', -18.07, 59.33),
                ('America/New_York', 74.01, 40.71), ('Australia/Sydney', -151.21, -33.87)]


class Zone:
    """A zone's offsets over one local day: before until the UT instant change, after from it."""

    def __init__(self, before, after=None, change=math.inf):
        self.before = before
        self.after = before if after is None else after
        self.change = change

    def at(self, ut):
        return self.before if ut < self.change else self.after


def tdt(date):
    return float((datetime.date(date.year, date.month, date.day) - datetime.date(1899, 12, 30)).days)


def local_events(lon_west, lat, day, zone, bodies):
    """For the local day beginning at TDateTime day: per (body, event) PyEphem's first event
    inside the day in local time (or None) and whether an event lies near a local midnight."""
    start = day - zone.before / 24
    end = day + 1 - zone.after / 24
    obs = observer(lon_west, lat)
    result = {}
    for name, body in bodies:
        horizon = Horizon(obs, body, start - 0.05, end + 0.05, STEP)
        for event in ('rise', 'set'):
            times = horizon.crossings(event == 'rise')
            inside = [t + zone.at(t) / 24 for t in times if start <= t < end]
            edge = any(abs(t - start) < 20 * MINUTE or abs(t - end) < 20 * MINUTE for t in times)
            result[(name, event)] = (inside[0] if inside else None, edge)
    return result


SUN_MOON = [('sun', ephem.Sun), ('moon', ephem.Moon)]


def write_rows(out, kind, date, lon_west, lat, zone, events, only=None):
    for (body, event), (local, edge) in events.items():
        if only and (body, event) not in only:
            continue
        change = '' if math.isinf(zone.change) else f'{zone.change:.8f}'
        value = '' if local is None else f'{local:.8f}'
        out.write(f'{kind},{body},{event},{date.isoformat()},{tdt(date):.0f},{lon_west:.4f},'
                  f'{lat:.4f},{zone.before:g},{zone.after:g},{change},{value},{int(edge)}\n')


def random_place(rng):
    zone = rng.choice(ZONES)
    lon_west = -(zone * 15) + rng.uniform(-12, 12)
    lon_west = max(-180.0, min(180.0, lon_west))
    return lon_west, rng.uniform(-50, 50), Zone(zone)


def random_date(rng, first=1600, last=2999):
    a = datetime.date(first, 1, 1).toordinal()
    b = datetime.date(last, 12, 31).toordinal()
    return datetime.date.fromordinal(rng.randint(a, b))


def change_days(name, years):
    """The local days of the years on which the zone's offset changes, with the zone."""
    tz = zoneinfo.ZoneInfo(name)
    for year in years:
        yield from year_changes(tz, year)


def year_changes(tz, year):
    day = datetime.date(year, 1, 1)
    while day.year == year:
        nxt = day + datetime.timedelta(days=1)
        a = datetime.datetime(day.year, day.month, day.day, tzinfo=tz).utcoffset()
        b = datetime.datetime(nxt.year, nxt.month, nxt.day, tzinfo=tz).utcoffset()
        if a != b:
            # The instant of the change, found to a second between the two midnights; changes
            # fall on whole minutes.
            lo = datetime.datetime(day.year, day.month, day.day, tzinfo=tz).astimezone(
                datetime.timezone.utc)
            hi = datetime.datetime(nxt.year, nxt.month, nxt.day, tzinfo=tz).astimezone(
                datetime.timezone.utc)
            while hi - lo > datetime.timedelta(seconds=1):
                mid = lo + (hi - lo) / 2
                if mid.astimezone(tz).utcoffset() == a:
                    lo = mid
                else:
                    hi = mid
            change = (hi - TDT_EPOCH) / datetime.timedelta(days=1)
            yield day, Zone(a / datetime.timedelta(hours=1), b / datetime.timedelta(hours=1),
                            round(change * 1440) / 1440)
        day = nxt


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
    for i in range(args.nomoon):
        lon_west, lat, zone = random_place(rng)
        date = random_date(rng)
        event = ('moon', 'rise' if i % 2 == 0 else 'set')
        for _ in range(40):
            events = local_events(lon_west, lat, tdt(date), zone, [('moon', ephem.Moon)])
            if events[event][0] is None:
                break
            date += datetime.timedelta(days=1)
        write_rows(out, 'nomoon', date, lon_west, lat, zone, events)
    for _ in range(args.polar):
        zone = rng.choice(ZONES)
        lon_west = max(-180.0, min(180.0, -(zone * 15) + rng.uniform(-12, 12)))
        lat = rng.uniform(70, 80) * rng.choice((1, -1))
        year = rng.randint(1600, 2999)
        solstice = datetime.date(year, rng.choice((6, 12)), 21)
        date = solstice + datetime.timedelta(days=rng.randint(-15, 15))
        write_rows(out, 'polar', date, lon_west, lat, Zone(zone),
                   local_events(lon_west, lat, tdt(date), Zone(zone), [('sun', ephem.Sun)]))
    for name, lon_west, lat in CHANGE_ZONES:
        for date, zone in change_days(name, range(1996, 2031, 5)):
            write_rows(out, 'change', date, lon_west, lat, zone,
                       local_events(lon_west, lat, tdt(date), zone, SUN_MOON))


if __name__ == '__main__':
    main()
