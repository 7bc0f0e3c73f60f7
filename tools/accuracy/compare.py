#!/usr/bin/python3
"""Compares the program's rise, transit and set instants (of UT days and of local days), seasons,
mean phase days and true phases with the independent ephemeris PyEphem (Debian python3-ephem) and
writes docs/accuracy.md.

usage: compare.py DRIVER [--count N] [--seed S] [--out docs/accuracy.md]
DRIVER is the accuracy_driver executable (cmake -DLUNARO_TOOLS=ON, target accuracy_driver).
"""
import argparse
import bisect
import csv
import io
import math
import statistics
import subprocess
import sys
import types

import ephem

from ephemsky import MINUTE, TDT_TO_EPHEM, Horizon, observer


def run(driver, *args):
    out = subprocess.run([driver, *map(str, args)], check=True, capture_output=True, text=True)
    return list(csv.DictReader(io.StringIO(out.stdout)))


STEP = 10.0 * MINUTE


def day_horizon(obs, body_type, day):
    """The horizon crossings from the day before the UT day that begins at day to the day after."""
    return Horizon(obs, body_type, day - 1.0, day + 2.0, STEP)


def nearest_event(obs, horizon, kind, t):
    """The PyEphem event of this kind nearest to our instant t (a TDateTime), or None."""
    if kind == 'transit':
        found = []
        for method in (obs.previous_transit, obs.next_transit):
            obs.date = ephem.Date(t + TDT_TO_EPHEM)
            found.append(float(method(horizon.body)) - TDT_TO_EPHEM)
    else:
        found = horizon.crossings(kind == 'rise')
    if not found:
        return None
    return min(found, key=lambda e: abs(e - t))


def ephem_has_event(horizon, kind, day):
    """Whether PyEphem finds the event during the UT day that begins at TDateTime day."""
    return any(day <= e < day + 1 for e in horizon.crossings(kind == 'rise'))


def stats(values):
    if not values:
        return '–', '–', '–'
    a = sorted(abs(v) for v in values)
    p95 = a[min(len(a) - 1, int(round(0.95 * (len(a) - 1))))]
    return f'{statistics.median(a):.2f}', f'{p95:.2f}', f'{a[-1]:.2f}'


def compare_events(rows):
    columns = [('Sun', ephem.Sun, 'rise', 'sunrise'), ('Sun', ephem.Sun, 'transit', 'suntransit'),
               ('Sun', ephem.Sun, 'set', 'sunset'), ('Moon', ephem.Moon, 'rise', 'moonrise'),
               ('Moon', ephem.Moon, 'transit', 'moontransit'), ('Moon', ephem.Moon, 'set', 'moonset')]
    diffs = {c[3]: [] for c in columns}
    by_century = {c[3]: {} for c in columns}
    none_ours = {c[3]: [0, 0] for c in columns}  # NoEvent: [agrees, disagrees]
    none_theirs = {c[3]: 0 for c in columns}     # we give a time, ephem has no event at all
    worst = {c[3]: (0.0, None) for c in columns}
    large = []  # |latitude| of random rows with a difference above 20 minutes
    for row in rows:
        day = float(row['day'])
        lon = float(row['longitude'])
        lat = float(row['latitude'])
        obs = observer(lon, lat)
        horizons = {'Sun': day_horizon(obs, ephem.Sun, day), 'Moon': day_horizon(obs, ephem.Moon, day)}
        for body_name, _, kind, key in columns:
            horizon = horizons[body_name]
            t = float(row[key])
            if math.isnan(t):
                agrees = not ephem_has_event(horizon, kind, day)
                none_ours[key][0 if agrees else 1] += 1
                continue
            e = nearest_event(obs, horizon, kind, t)
            if e is None:
                none_theirs[key] += 1
                continue
            d = (t - e) / MINUTE
            if row['kind'] == 'random':
                diffs[key].append(d)
                if abs(d) > 20:
                    large.append(abs(lat))
                century = int((ephem.Date(day + TDT_TO_EPHEM).tuple()[0]) // 100) * 100
                by_century[key].setdefault(century, []).append(d)
            if abs(d) > abs(worst[key][0]):
                worst[key] = (d, row)
    return columns, diffs, by_century, none_ours, none_theirs, worst, large


def compare_seasons(rows):
    finders = {0: ephem.next_winter_solstice, 1: ephem.next_vernal_equinox,
               2: ephem.next_summer_solstice, 3: ephem.next_autumnal_equinox}
    diffs = []
    for row in rows:
        year, season, t = int(row['year']), int(row['season']), float(row['instant'])
        e = float(finders[season](ephem.Date(f'{year}/1/1'))) - TDT_TO_EPHEM
        diffs.append((t - e) / MINUTE)
    return diffs


LABEL_BANDS = {
    'new': lambda r, s: r < 500,
    'first': lambda r, s: 4290 < r < 5005 and r <= s,
    'full': lambda r, s: r > 9620,
    'last': lambda r, s: 4290 < r < 5005 and r >= s,
}


def month_labels(days):
    """The month scan's label rule: at most two days per kind, never consecutive, and a second
    quarter day only more than 20 days after the first."""
    labels = {k: [] for k in LABEL_BANDS}
    for d, r, s in days:
        for kind, test in LABEL_BANDS.items():
            if not test(r, s):
                continue
            got = labels[kind]
            if not got:
                got.append(d)
            elif len(got) == 1 and d != got[0] + 1 and (kind in ('new', 'full') or d - got[0] > 20):
                got.append(d)
    return labels


def compare_phases(rows):
    months = {}
    for row in rows:
        key = (int(row['year']), int(row['month']))
        months.setdefault(key, []).append((int(row['day']), float(row['r']), float(row['s'])))
    listed = {k: [] for k in LABEL_BANDS}  # TDateTime days that our labels list
    for (y, m), days in months.items():
        for kind, ds in month_labels(days).items():
            for d in ds:
                listed[kind].append(float(ephem.Date(f'{y}/{m}/{d}')) - TDT_TO_EPHEM)
    finders = {'new': ephem.next_new_moon, 'first': ephem.next_first_quarter_moon,
               'full': ephem.next_full_moon, 'last': ephem.next_last_quarter_moon}
    first, last = min(months), max(months)
    start = ephem.Date(f'{first[0]}/{first[1]}/1')
    end = ephem.Date(f'{last[0] + 1}/1/1')
    result = {}
    for kind, finder in finders.items():
        ours = sorted(listed[kind])
        counts = {}
        t = start
        while True:
            t = finder(t)
            if t >= end:
                break
            true_day = math.floor(float(t) - TDT_TO_EPHEM)
            t = ephem.Date(t + 1)
            if true_day < ours[0] - 3 or true_day > ours[-1] + 3:
                continue
            i = bisect.bisect_left(ours, true_day)
            off = min(abs(ours[j] - true_day) for j in (i - 1, i) if 0 <= j < len(ours))
            counts[int(off)] = counts.get(int(off), 0) + 1
        result[kind] = counts
    return result


LOCAL_COLUMNS = [('Sun', 'rise', 'sunrise'), ('Sun', 'transit', 'suntransit'),
                 ('Sun', 'set', 'sunset'), ('Moon', 'rise', 'moonrise'),
                 ('Moon', 'transit', 'moontransit'), ('Moon', 'set', 'moonset')]
NEAR_MIDNIGHT = 20 * MINUTE


def local_day_events(obs, horizon, kind, start, end):
    """PyEphem's events of this kind between the UT instants start and end (a local day)."""
    if kind == 'transit':
        obs.date = ephem.Date(start + TDT_TO_EPHEM)
        t = float(obs.next_transit(horizon.body)) - TDT_TO_EPHEM
        return [t] if t < end else []
    return [e for e in horizon.crossings(kind == 'rise') if start <= e < end]


def near_midnight(obs, horizon, kind, start, end):
    """Whether PyEphem has an event of this kind within 20 minutes of either local midnight."""
    if kind == 'transit':
        found = []
        for t in (start, end):
            for method in (obs.previous_transit, obs.next_transit):
                obs.date = ephem.Date(t + TDT_TO_EPHEM)
                found.append(float(method(horizon.body)) - TDT_TO_EPHEM)
    else:
        found = horizon.crossings(kind == 'rise')
    return any(abs(e - m) <= NEAR_MIDNIGHT for e in found for m in (start, end))


def compare_local_days(rows):
    """Our events of local days against PyEphem's events within the same local day."""
    diffs = {key: [] for _, _, key in LOCAL_COLUMNS}
    by_zone = {key: {} for _, _, key in LOCAL_COLUMNS}
    # [both have one, neither, differ near a midnight, differ otherwise (random), (polar)]
    answers = {key: [0, 0, 0, 0, 0] for _, _, key in LOCAL_COLUMNS}
    worst = {key: (0.0, None) for _, _, key in LOCAL_COLUMNS}
    odd = []  # (|latitude|, event) of random days whose answers differ away from a midnight
    large = []  # |latitude| of random days with a difference above 20 minutes
    for row in rows:
        day = float(row['day'])
        zone = float(row['zone']) / 24.0
        obs = observer(float(row['longitude']), float(row['latitude']))
        horizons = {'Sun': day_horizon(obs, ephem.Sun, day), 'Moon': day_horizon(obs, ephem.Moon, day)}
        start, end = day - zone, day + 1 - zone  # the local day in UT
        for body, kind, key in LOCAL_COLUMNS:
            horizon = horizons[body]
            ours = float(row[key])
            theirs = [e + zone for e in local_day_events(obs, horizon, kind, start, end)]
            a = answers[key]
            if math.isnan(ours) and not theirs:
                a[1] += 1
            elif math.isnan(ours) or not theirs:
                if near_midnight(obs, horizon, kind, start, end):
                    a[2] += 1
                elif row['kind'] == 'random':
                    a[3] += 1
                    odd.append((abs(float(row['latitude'])), f'{body} {kind}'))
                else:
                    a[4] += 1
            else:
                a[0] += 1
                d = (ours - min(theirs, key=lambda e: abs(e - ours))) / MINUTE
                if row['kind'] == 'random':
                    diffs[key].append(d)
                    by_zone[key].setdefault(float(row['zone']), []).append(d)
                    if abs(d) > 20:
                        large.append(abs(float(row['latitude'])))
                if abs(d) > abs(worst[key][0]):
                    worst[key] = (d, row)
    return diffs, by_zone, answers, worst, sorted(odd), large


# The window's converged events against the one-step ones on the same local days. Whether a
# local day has the event may differ where PyEphem's event lies within EDGE of a local midnight
# or where the body only grazes the horizon: its upper limb turns within GRAZE of the standard
# horizon between an hour before the local day and an hour after it.
EDGE = 2 * MINUTE
GRAZE = math.radians(3.0 / 60.0)
BANDS = (('random', '|latitude| up to 65°'), ('high', 'latitudes 65° to 80°'))
METHODS = (('', 'one step'), ('c_', 'converged'))


def grazes(horizon, start, end):
    """Whether the sampled height turns within GRAZE of the horizon between start and end."""
    s = horizon.samples
    for i in range(1, len(s) - 1):
        t = horizon.start + i * horizon.step
        if start <= t <= end and (s[i] - s[i - 1]) * (s[i + 1] - s[i]) <= 0 and abs(s[i]) < GRAZE:
            return True
    return False


def near_edge(obs, horizon, kind, start, end, edge):
    """Whether PyEphem has an event of this kind within edge of either local midnight."""
    if kind == 'transit':
        found = []
        for t in (start, end):
            for method in (obs.previous_transit, obs.next_transit):
                obs.date = ephem.Date(t + TDT_TO_EPHEM)
                found.append(float(method(horizon.body)) - TDT_TO_EPHEM)
    else:
        found = horizon.crossings(kind == 'rise')
    return any(abs(e - m) <= edge for e in found for m in (start, end))


def compare_converged(rows):
    """Both methods' events of local days against PyEphem's within the same local day, by band
    of latitude. Answers: [both have one, neither, differ near a midnight, differ where the body
    grazes, differ otherwise]."""
    diffs = {(p, b, key): [] for p, _ in METHODS for b, _ in BANDS + (('polar', ''),)
             for _, _, key in LOCAL_COLUMNS}
    answers = {(p, b, key): [0, 0, 0, 0, 0] for p, _ in METHODS
               for b, _ in BANDS + (('polar', ''),) for _, _, key in LOCAL_COLUMNS}
    worst = {(p, key): (0.0, None) for p, _ in METHODS for _, _, key in LOCAL_COLUMNS}
    for row in rows:
        day = float(row['day'])
        zone = float(row['zone']) / 24.0
        band = row['kind']
        obs = observer(float(row['longitude']), float(row['latitude']))
        horizons = {'Sun': day_horizon(obs, ephem.Sun, day), 'Moon': day_horizon(obs, ephem.Moon, day)}
        start, end = day - zone, day + 1 - zone
        for body, kind, key in LOCAL_COLUMNS:
            horizon = horizons[body]
            theirs = [e + zone for e in local_day_events(obs, horizon, kind, start, end)]
            for prefix, _ in METHODS:
                ours = float(row[prefix + key])
                a = answers[(prefix, band, key)]
                if math.isnan(ours) and not theirs:
                    a[1] += 1
                elif math.isnan(ours) or not theirs:
                    if near_edge(obs, horizon, kind, start, end, EDGE):
                        a[2] += 1
                    elif kind != 'transit' and grazes(horizon, start - 1 / 24, end + 1 / 24):
                        a[3] += 1
                    else:
                        a[4] += 1
                else:
                    a[0] += 1
                    d = (ours - min(theirs, key=lambda e: abs(e - ours))) / MINUTE
                    diffs[(prefix, band, key)].append(d)
                    if band != 'polar' and abs(d) > abs(worst[(prefix, key)][0]):
                        worst[(prefix, key)] = (d, row)
    return diffs, answers, worst


# PyEphem's Moon steps at 2950-01-01; its phases from then on are shown apart.
STEP_YEAR = 2950
PHASE_NAMES = ('New moon', 'First quarter', 'Full moon', 'Last quarter')
PHASE_FINDERS = (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
                 ephem.next_last_quarter_moon)


def compare_true_phases(rows):
    """Our true phases against PyEphem's of the same kind, in UT and in dynamical time."""
    ut = {k: [] for k in range(4)}
    tt = {k: [] for k in range(4)}
    by_century = {}
    for row in rows:
        phase, t, jde = int(row['phase']), float(row['ut']), float(row['jde'])
        e = PHASE_FINDERS[phase](ephem.Date(t - 2 + TDT_TO_EPHEM))
        theirs = float(e) - TDT_TO_EPHEM
        d_ut = (t - theirs) / MINUTE
        d_tt = (jde - 2415018.5 - theirs - ephem.delta_t(e) / 86400.0) / MINUTE
        year = int(e.tuple()[0])
        if year < STEP_YEAR:
            ut[phase].append(d_ut)
            tt[phase].append(d_tt)
        century = STEP_YEAR if year >= STEP_YEAR else year // 100 * 100
        by_century.setdefault(century, ([], []))
        by_century[century][0].append(d_ut)
        by_century[century][1].append(d_tt)
    return ut, tt, by_century


def parse_args():
    ap = argparse.ArgumentParser()
    ap.add_argument('driver')
    ap.add_argument('--count', type=int, default=2000)
    ap.add_argument('--seed', type=int, default=20261220)
    ap.add_argument('--out', default='docs/accuracy.md')
    return ap.parse_args()


def collect(args):
    """Runs the driver and compares each of its outputs with PyEphem."""
    r = types.SimpleNamespace()
    r.events = run(args.driver, 'events', args.count, args.seed)
    (r.columns, r.diffs, r.by_century, r.none_ours, r.none_theirs, r.worst,
     r.large) = compare_events(r.events)
    r.seasons = compare_seasons(run(args.driver, 'seasons', 1700, 2900))
    r.phases = compare_phases(run(args.driver, 'phases', 1900, 2100))
    local_rows = run(args.driver, 'localday', args.count, args.seed + 1)
    (r.local_diffs, r.local_by_zone, r.local_answers, r.local_worst, r.local_odd,
     r.local_large) = compare_local_days(local_rows)
    r.true_ut, r.true_tt, r.true_by_century = compare_true_phases(
        run(args.driver, 'truephases', 1600, 2999))
    r.converged_rows = run(args.driver, 'converged', args.count, args.seed + 1)
    r.conv_diffs, r.conv_answers, r.conv_worst = compare_converged(r.converged_rows)
    return r


def write_ut_days(w, args, r):
    """The events of UT days, by event and by century, the days without one, the seasons."""
    w('# Accuracy against an independent ephemeris\n')
    w(f'Written by `tools/accuracy/compare.py` (PyEphem {ephem.__version__}); '
      f'{args.count} random days from 1700 to 2900 at random places with |latitude| up to 65°, '
      f'seed {args.seed}, plus {len(r.events) - args.count} polar cases (latitudes 66° to 85° '
      'north and 70° and 78° south on the 21st of every month of 1800, 2000 and 2200).\n')
    w('PyEphem is set to the standard altitudes the program uses (34′ of refraction below the '
      'horizon for the upper limb, no atmosphere of its own). Differences are ours minus '
      'PyEphem\'s nearest event of the same kind, in minutes, over the random days.\n')
    w('| Event | Compared | Median | 95th percentile | Maximum |')
    w('|---|---|---|---|---|')
    for body, _, kind, key in r.columns:
        med, p95, mx = stats(r.diffs[key])
        w(f'| {body} {kind} | {len(r.diffs[key])} | {med} | {p95} | {mx} |')
    w('')
    w('By century (median / maximum of |difference| in minutes):\n')
    centuries = sorted({c for key in r.by_century for c in r.by_century[key]})
    w('| Century | ' + ' | '.join(f'{b} {k}' for b, _, k, _ in r.columns) + ' |')
    w('|---|' + '---|' * len(r.columns))
    for c in centuries:
        cells = []
        for _, _, _, key in r.columns:
            v = [abs(x) for x in r.by_century[key].get(c, [])]
            cells.append(f'{statistics.median(v):.1f} / {max(v):.1f}' if v else '–')
        w(f'| {c} | ' + ' | '.join(cells) + ' |')
    w('')
    w('When the body does not rise or set on the day, the program answers `NoEvent`. How often '
      'PyEphem agrees that the event does not happen during that UT day (all cases, polar '
      'included):\n')
    w('| Event | NoEvent, PyEphem agrees | NoEvent, PyEphem has one | We give a time, PyEphem says never |')
    w('|---|---|---|---|')
    for body, _, kind, key in r.columns:
        if kind == 'transit':
            continue
        a, d = r.none_ours[key]
        w(f'| {body} {kind} | {a} | {d} | {r.none_theirs[key]} |')
    w('')
    med, p95, mx = stats(r.seasons)
    w(f'Equinoxes and solstices, every year from 1700 to 2900 ({len(r.seasons)} instants, UT): '
      f'median {med} min, 95th percentile {p95} min, maximum {mx} min.\n')


def write_local_days(w, args, r):
    """The events of local days and the answers to whether a local day has one."""
    w('## Events of the local day\n')
    w('The window shows the events that fall within the selected calendar day in the chosen '
      'zone, from local midnight to midnight (`LocalDayEvent`: the library\'s events of the UT '
      'days that overlap the local day, each kept when it lies in its own UT day and in the '
      f'local day). {args.count} random local days from 1700 to 2900 at random places with '
      f'|latitude| up to 65° and random zones from −12 to +12 in half hours (seed '
      f'{args.seed + 1}), plus the polar cases above at zone +1, against PyEphem\'s events '
      'within the same local day. Differences are in minutes over the random days where both '
      'have the event; the answers to "does it happen this local day" are over all cases.\n')
    w('| Event | Both have one | Median | 95th percentile | Maximum | Neither has one | '
      'Answers differ, PyEphem\'s event within 20 min of a midnight | Answers differ '
      'otherwise, random / polar |')
    w('|---|---|---|---|---|---|---|---|')
    for body, kind, key in LOCAL_COLUMNS:
        med, p95, mx = stats(r.local_diffs[key])
        both, neither, near, random_other, polar_other = r.local_answers[key]
        w(f'| {body} {kind} | {both} | {med} | {p95} | {mx} | {neither} | {near} | '
          f'{random_other} / {polar_other} |')
    w('')


def write_converged(w, args, r):
    """The window's converged events beside the one-step ones, on the same local days."""
    counts = {b: sum(1 for row in r.converged_rows if row['kind'] == b)
              for b in ('random', 'high', 'polar')}
    w('## Converged events of the local day\n')
    w('The window asks the calendar for converged events (`ConvergedLocalDayEvents`): the '
      'instants at which the upper limb crosses the standard horizon and the hour angle crosses '
      '0 within the local day, each corrected from the body\'s exact topocentric place, with '
      'its parallax and semidiameter at that instant and in dynamical time through the delta T '
      'polynomials of Espenak and Meeus, until the correction is below a second. The one-step '
      f'events beside them are those of `LocalDayEvent` above. The {counts["random"]} local '
      f'days up to 65° are the ones above; {counts["high"]} more lie at latitudes of 65° to '
      f'80°, north or south, with random zones (seed {args.seed + 2}), and the '
      f'{counts["polar"]} polar cases are as above. Differences are in minutes where both '
      'have the event, one step / converged.\n')
    for band, caption in BANDS:
        w(f'{caption.capitalize()}:\n')
        w('| Event | Median | 95th percentile | Maximum | Answers differ, PyEphem\'s event '
          'within 2 min of a midnight | Answers differ, the body grazes the horizon | '
          'Answers differ otherwise |')
        w('|---|---|---|---|---|---|---|')
        for body, kind, key in LOCAL_COLUMNS:
            cells = [stats(r.conv_diffs[(p, band, key)]) for p, _ in METHODS]
            answers = [r.conv_answers[(p, band, key)] for p, _ in METHODS]
            w(f'| {body} {kind} | {cells[0][0]} / {cells[1][0]} | {cells[0][1]} / {cells[1][1]} | '
              f'{cells[0][2]} / {cells[1][2]} | {answers[0][2]} / {answers[1][2]} | '
              f'{answers[0][3]} / {answers[1][3]} | {answers[0][4]} / {answers[1][4]} |')
        w('')
    w('Polar cases (answers, one step / converged):\n')
    w('| Event | Both have one | Neither has one | Differ near a midnight | Differ, grazing | '
      'Differ otherwise |')
    w('|---|---|---|---|---|---|')
    for body, kind, key in LOCAL_COLUMNS:
        a = [r.conv_answers[(p, 'polar', key)] for p, _ in METHODS]
        w(f'| {body} {kind} | ' + ' | '.join(f'{a[0][i]} / {a[1][i]}' for i in range(5)) + ' |')
    w('')
    w('A body grazes the horizon when its upper limb\'s height above the standard horizon turns '
      '(a highest or a lowest point of PyEphem\'s height sampled every ten minutes) within 3′ '
      'of it, between an hour before the local day and an hour after it: there a difference of '
      'an arcsecond in the place decides whether it rises at all. The frozen sample of the tests '
      '(tests/astro/data/pyephem_converged_days.csv) holds the goals: the Sun within 30 s and '
      'the Moon within a minute up to 65°, the Moon within 3 minutes from 65° to 80°, and the '
      'same answers except near a midnight or where the body grazes the horizon.\n')


def write_phase_days(w, args, r):
    """How far the month list's phase days lie from the true phases."""
    w('## Mean phase days against the true phases, 1900 to 2100\n')
    w('For each true phase (PyEphem, UT day) the distance in days to the nearest day that the '
      'month list shows for that phase ("+/- 1 day").\n')
    w('| Phase | 0 days | 1 day | 2 days | more |')
    w('|---|---|---|---|---|')
    names = {'new': 'New Moon', 'first': 'First Quarter', 'full': 'Full Moon', 'last': 'Last Quarter'}
    for kind, counts in r.phases.items():
        total = sum(counts.values())
        more = sum(v for k, v in counts.items() if k > 2)

        def pct(n):
            return f'{n} ({100.0 * n / total:.1f} %)'
        w(f'| {names[kind]} | {pct(counts.get(0, 0))} | {pct(counts.get(1, 0))} | '
          f'{pct(counts.get(2, 0))} | {pct(more)} |')
    w('')


def write_true_phases(w, args, r):
    """The true phases against PyEphem's, by phase and by century."""
    total = sum(len(v[0]) for v in r.true_by_century.values())
    w('## True phases, 1600 to 2999\n')
    w(f'Every true phase from 1600 to 2999 ({total} instants; Meeus chapter 49 with its '
      'periodic terms and additional corrections, in universal time through the delta T '
      'polynomials of Espenak and Meeus), against PyEphem\'s phase of the same kind, in '
      'minutes. UT: our instant minus PyEphem\'s, each with its own delta T. TT: the phase '
      'theory alone, PyEphem\'s instant with its delta T added back. The table by phase holds '
      f'the phases before {STEP_YEAR}; the last fifty years have a row of their own below.\n')
    w('| Phase | Compared | UT median | UT 95th percentile | UT maximum | TT median | '
      'TT 95th percentile | TT maximum |')
    w('|---|---|---|---|---|---|---|---|')
    for k in range(4):
        u, t = stats(r.true_ut[k]), stats(r.true_tt[k])
        w(f'| {PHASE_NAMES[k]} | {len(r.true_ut[k])} | {u[0]} | {u[1]} | {u[2]} | {t[0]} | '
          f'{t[1]} | {t[2]} |')
    w('')
    w('By century (median / maximum of |difference| in minutes):\n')
    w('| Century | UT | TT |')
    w('|---|---|---|')
    for c in sorted(r.true_by_century):
        u = [abs(x) for x in r.true_by_century[c][0]]
        t = [abs(x) for x in r.true_by_century[c][1]]
        label = f'{STEP_YEAR}–2999' if c == STEP_YEAR else (f'{c}–{STEP_YEAR - 1}'
                                                            if c + 100 > STEP_YEAR else str(c))
        w(f'| {label} | {statistics.median(u):.2f} / {max(u):.2f} | '
          f'{statistics.median(t):.2f} / {max(t):.2f} |')
    w('')

def write_causes(w, args, r):
    """What the differences come from."""
    w('## What the differences come from\n')
    w('- **No delta T in rise, set and seasons.** These take dynamical time as universal '
      'time, as their method does (the true phases do apply delta T). PyEphem applies delta T, which is about a minute today and grows to about an hour '
      'by 2900 on its extrapolation. The equinoxes and solstices therefore differ by delta T '
      'itself, and the Moon, which moves about half a degree an hour, rises and sets up to a '
      'few minutes off in the far centuries; the Sun hardly moves in that time.')
    w('- **The Moon\'s parallax counted twice.** Rise and set use the Moon\'s topocentric '
      'place and also the standard altitude 0.7275 p − 34′, which already allows for the '
      'parallax of a geocentric place. The Moon is thus taken to rise when it stands about a '
      'degree higher than PyEphem\'s standard horizon: moonrise comes a few minutes late and '
      'moonset a few minutes early, more at high latitudes where the Moon climbs slowly. This '
      'is the program\'s documented method, kept as it is.')
    w('- **One correction step, mean sidereal time, short series.** These keep the Sun within '
      'a fraction of a minute; near the polar circles, where the Sun or the Moon only grazes '
      'the horizon, one step is not enough and the polar rows show the largest differences.')
    if r.large:
        w(f'- **Grazing Moon.** {len(r.large)} of the random Moon rises and sets differ by more than '
          f'20 minutes, all at latitudes of {min(r.large):.1f}° or more (north or south), where the '
          'Moon\'s path meets the horizon at a shallow angle and its declination changes fast: '
          'the single correction step then lands far from the event, or finds one on a day '
          'when the Moon, by PyEphem, does not rise or set at that time at all.')
    w('- **Local days.** The events of a local day are the library\'s events of the UT days '
      'it overlaps, so they differ from PyEphem\'s as those do. Where PyEphem\'s event lies '
      'within minutes of a local midnight, a difference of a few minutes puts it in the other '
      'day, and one side has the event that day while the other has none; those cases are '
      'counted apart.' + (
          f' The {len(r.local_odd)} events of random days whose answers differ otherwise are '
          'Moon events at latitudes of ' + ', '.join(f'{lat:.1f}°' for lat, _ in r.local_odd) + ' (north or '
          'south): the grazing Moon, where the single correction step of a UT day lands in '
          'another day or finds no event.' if r.local_odd else '') +
      ' The polar rows differ where the body only grazes the horizon.' + (
          f' Where both have the event, {len(r.local_large)} random Moon events differ by more '
          f'than 20 minutes, all at latitudes of {min(r.local_large):.1f}° or more: the same '
          'grazing Moon, up to one side\'s event at the start of the day and the other\'s at '
          'its end.' if r.local_large else ''))
    w('- **Converged events.** The window\'s events apply delta T, take the Moon\'s '
      'topocentric place with the standard altitude of the upper limb alone (the parallax '
      'counted once), the apparent sidereal time, and are solved to the second from the places '
      'at their instants. What remains is the short series of the places (the Moon within a '
      'few arcseconds of PyEphem\'s, the Sun within about 0.01°, which is up to a few seconds '
      'of time where the Sun climbs slowly) and, far from the present, the two delta T: they '
      'part by up to 25 s between 1600 and 2999, which moves a moonrise by about a second, so '
      'that the comparison uses our own delta T throughout.')
    w('- **True phases.** The periodic terms of chapter 49 keep the phase theory within a '
      'fraction of a minute of PyEphem. In universal time the two delta T differ a little: '
      'PyEphem\'s table and the polynomials part by up to about 15 s around 1650 and 20 s '
      'between 2050 and 2150. From 2950-01-01 PyEphem\'s Moon steps by about 0.04°, which '
      'moves its phases by about 4.5 minutes: the row from 2950 shows that step, not ours.')
    w('- **Phase days.** The month list comes from a mean lunation of 29.53058 days, not from '
      'the true Moon: the true phases wander more than half a day either side of the mean ones, '
      'so a listed day is often one day off and now and then two, most often for the quarters, '
      'where the band of levels that the list accepts is widest. The few of three days or more '
      'are phases whose day the list cannot show: 29 February is never scanned, and a label '
      'holds at most two days.')
    w('')


def write_largest(w, args, r):
    """The largest difference of each event."""
    w('## Largest differences\n')
    for body, _, kind, key in r.columns:
        d, row = r.worst[key]
        if row is not None:
            w(f'- {body} {kind}: {d:+.1f} min on TDateTime {row["day"]} at longitude '
              f'{float(row["longitude"]):.2f} (west positive), latitude {float(row["latitude"]):.2f} '
              f'({row["kind"]})')
    for body, kind, key in LOCAL_COLUMNS:
        d, row = r.local_worst[key]
        if row is not None:
            w(f'- {body} {kind} of a local day: {d:+.1f} min on TDateTime {row["day"]} at '
              f'longitude {float(row["longitude"]):.2f}, latitude {float(row["latitude"]):.2f}, '
              f'zone {float(row["zone"]):+.1f} ({row["kind"]})')
    if hasattr(r, 'conv_worst'):
        for body, kind, key in LOCAL_COLUMNS:
            d, row = r.conv_worst[('c_', key)]
            if row is not None:
                w(f'- {body} {kind} of a local day, converged: {d:+.2f} min on TDateTime '
                  f'{row["day"]} at longitude {float(row["longitude"]):.2f}, latitude '
                  f'{float(row["latitude"]):.2f}, zone {float(row["zone"]):+.1f} ({row["kind"]})')
    w('')


STEPS = (write_ut_days, write_local_days, write_converged, write_phase_days, write_true_phases, write_causes,
         write_largest)


def main():
    args = parse_args()
    r = collect(args)
    out = []
    for step in STEPS:
        step(out.append, args, r)
    text = '\n'.join(out) + '\n'
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(text)
    sys.stdout.write(text)


if __name__ == '__main__':
    main()
