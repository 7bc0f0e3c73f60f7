"""PyEphem set up as the program's method sees the sky, shared by the accuracy tools: the
observer at the standard altitudes and the upper limb's crossings of the horizon, and the local
days, zones and places that the freezing scripts sample."""
import datetime
import math
import zoneinfo

import ephem

# TDateTime counts days from 1899-12-30 00:00; ephem.Date counts from 1899-12-31 12:00.
TDT_TO_EPHEM = -1.5
MINUTE = 1.0 / 1440.0


def observer(lon_west, lat):
    obs = ephem.Observer()
    obs.lon = math.radians(-lon_west)
    obs.lat = math.radians(lat)
    obs.elevation = 0
    # The standard altitudes of Meeus: 34' of refraction below the horizon for the upper limb,
    # and no atmosphere model of ephem's own on top of it.
    obs.pressure = 0
    obs.horizon = '-0:34'
    return obs


class Horizon:
    """The altitude of a body's upper limb above the standard horizon, sampled every step days
    from start to end (TDateTime, UT), with its crossings refined to a second. PyEphem's own rise
    and set search can loop forever near the poles, so only its positions are used here."""

    def __init__(self, obs, body_type, start, end, step):
        self.obs, self.body, self.start, self.step = obs, body_type(), start, step
        # A span of whole steps is not widened by the rounding of the division.
        n = int(math.ceil((end - start) / step - 1e-9))
        self.samples = [self.height(start + i * step) for i in range(n + 1)]

    def height(self, t):
        self.obs.date = ephem.Date(t + TDT_TO_EPHEM)
        self.body.compute(self.obs)
        return float(self.body.alt) + float(self.body.radius) + math.radians(34.0 / 60.0)

    def crossings(self, rising):
        found = []
        for i in range(len(self.samples) - 1):
            a, b = self.samples[i], self.samples[i + 1]
            if (a < 0 <= b) if rising else (a >= 0 > b):
                lo, hi = self.start + i * self.step, self.start + (i + 1) * self.step
                while hi - lo > 1.0 / 86400.0:
                    mid = (lo + hi) / 2
                    if (self.height(mid) >= 0) == rising:
                        hi = mid
                    else:
                        lo = mid
                found.append((lo + hi) / 2)
        return found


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


def day_bounds(day, zone):
    """The UT instants of the local midnights that begin and end the local day at TDateTime day."""
    return day - zone.before / 24, day + 1 - zone.after / 24


def first_in_day(times, start, end, zone, near):
    """Of the UT times, the first inside the local day from start to end in local time (or None),
    and whether any lies within near of either local midnight."""
    inside = [t + zone.at(t) / 24 for t in times if start <= t < end]
    edge = any(abs(t - start) < near or abs(t - end) < near for t in times)
    return (inside[0] if inside else None), edge


def row_head(kind, body, event, date, lon_west, lat, zone, local):
    """The leading CSV columns of a row, up to PyEphem's event in local time."""
    change = '' if math.isinf(zone.change) else f'{zone.change:.8f}'
    value = '' if local is None else f'{local:.8f}'
    return (f'{kind},{body},{event},{date.isoformat()},{tdt(date):.0f},{lon_west:.4f},'
            f'{lat:.4f},{zone.before:g},{zone.after:g},{change},{value}')


def zone_and_longitude(rng):
    """A random zone and a longitude (west positive) within 12 degrees of its meridian."""
    zone = rng.choice(ZONES)
    return zone, max(-180.0, min(180.0, -(zone * 15) + rng.uniform(-12, 12)))


def random_date(rng, first=1600, last=2999):
    a = datetime.date(first, 1, 1).toordinal()
    b = datetime.date(last, 12, 31).toordinal()
    return datetime.date.fromordinal(rng.randint(a, b))


def polar_day(rng):
    """A place at a latitude of 70 to 80, north or south, and a day within 15 days of a solstice."""
    zone, lon_west = zone_and_longitude(rng)
    lat = rng.uniform(70, 80) * rng.choice((1, -1))
    year = rng.randint(1600, 2999)
    solstice = datetime.date(year, rng.choice((6, 12)), 21)
    return lon_west, lat, Zone(zone), solstice + datetime.timedelta(days=rng.randint(-15, 15))


def first_day_without(events_of, date, event):
    """From date on, within 40 days, the first day whose events_of(day) have no event, with them."""
    for _ in range(40):
        events = events_of(date)
        if events[event][0] is None:
            break
        date += datetime.timedelta(days=1)
    return date, events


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


def change_day_places():
    """The days of the change of summer time of the CHANGE_ZONES in every fifth year from 1996
    to 2026: (date, longitude west, latitude, zone)."""
    for name, lon_west, lat in CHANGE_ZONES:
        for date, zone in change_days(name, range(1996, 2031, 5)):
            yield date, lon_west, lat, zone


SUN_MOON = [('sun', ephem.Sun), ('moon', ephem.Moon)]


def write_special_days(out, rng, nomoon, polar, place, local_events, write_rows):
    """The rows after the random days: nomoon days without a moonrise or a moonset (in turn),
    from a random day at place(rng), polar days of the Sun, and the days of the change of summer
    time, with the script's own local_events(lon_west, lat, day, zone, bodies) and
    write_rows(out, kind, date, lon_west, lat, zone, events)."""
    for i in range(nomoon):
        lon_west, lat, zone = place(rng)
        date = random_date(rng)
        date, events = first_day_without(
            lambda d: local_events(lon_west, lat, tdt(d), zone, [('moon', ephem.Moon)]), date,
            ('moon', 'rise' if i % 2 == 0 else 'set'))
        write_rows(out, 'nomoon', date, lon_west, lat, zone, events)
    for _ in range(polar):
        lon_west, lat, zone, date = polar_day(rng)
        write_rows(out, 'polar', date, lon_west, lat, zone,
                   local_events(lon_west, lat, tdt(date), zone, [('sun', ephem.Sun)]))
    for date, lon_west, lat, zone in change_day_places():
        write_rows(out, 'change', date, lon_west, lat, zone,
                   local_events(lon_west, lat, tdt(date), zone, SUN_MOON))
