#!/usr/bin/python3
"""Builds the benchmarks in Release, runs them in one go on this machine and writes
docs/performance.md.

usage: bench/run_benchmarks.py [--build build/bench] [--runs 101] [--out docs/performance.md]

The figures of the program on an X display run on an Xvfb of their own (with the tray host
trayer where a notification area is wanted), each copy with a session bus and a runtime
directory of its own.
"""
import argparse
import json
import os
import signal
import platform
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# A valid preferences file, so that the program starts without its message box.
PREFERENCES = '\r\n'.join(['59', '-18', '1', '13', '0', '1', '0', '0', '0', '1']) + '\r\n'


def build(dirname):
    subprocess.run(['cmake', '-S', ROOT, '-B', dirname, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
                    '-DLUNARO_TESTS=OFF', '-DLUNARO_BENCH=ON'], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(['cmake', '--build', dirname, '-j', str(os.cpu_count() or 2)], check=True,
                   stdout=subprocess.DEVNULL)


def run_process(exe, cwd, env):
    """Time from starting the process to the end of its first paint in ms (the probe measures
    it against the start moment it is given), and its peak resident memory in MiB."""
    proc = subprocess.Popen([exe, str(time.monotonic_ns())], cwd=cwd, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError(f'{exe} exited with {proc.returncode}')
    elapsed = next(float(line.split()[1]) for line in out.splitlines()
                   if line.startswith('first-paint-ms'))
    return elapsed, usage.ru_maxrss / 1024.0


def spread(values):
    """Min, median and max of a list of figures."""
    return min(values), statistics.median(values), max(values)


def fmt_spread(values, digits=1, unit=''):
    lo, mid, hi = spread(values)
    return f'{mid:.{digits}f}{unit} ({lo:.{digits}f}–{hi:.{digits}f})'


def startup(exes, runs, env):
    """Start-up times and peak memory of each program, one list per program in run order. The
    programs take turns, run by run, so that a slower or faster spell of the machine falls on
    all of them alike, and the i-th runs of two programs form a pair."""
    times = {exe: [] for exe in exes}
    memory = {exe: [] for exe in exes}
    with tempfile.TemporaryDirectory() as cwd, tempfile.TemporaryDirectory() as runtime:
        with open(os.path.join(cwd, 'lupref.ini'), 'w', newline='') as f:
            f.write(PREFERENCES)
        # A runtime directory of their own: a copy of the program that the user runs would
        # answer the measured starts instead (one copy per user).
        env = dict(env, XDG_RUNTIME_DIR=runtime)
        for _ in range(2):  # warm the file cache
            for exe in exes:
                run_process(exe, cwd, env)
        for _ in range(runs):
            for exe in exes:
                t, m = run_process(exe, cwd, env)
                times[exe].append(t)
                memory[exe].append(m)
    return [(times[exe], memory[exe]) for exe in exes]


def google_benchmark(exe, env, repetitions=5, extra=()):
    """Milliseconds of each benchmark, one figure per repetition."""
    with tempfile.NamedTemporaryFile(suffix='.json') as out:
        subprocess.run([exe, f'--benchmark_out={out.name}', '--benchmark_out_format=json',
                        '--benchmark_min_time=0.2', f'--benchmark_repetitions={repetitions}',
                        *extra], env=env, check=True, stdout=subprocess.DEVNULL)
        report = json.load(open(out.name))
    result = {}
    for b in report['benchmarks']:
        if b.get('run_type', 'iteration') != 'iteration':
            continue
        scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}[b['time_unit']]
        result.setdefault(b.get('run_name', b['name']), []).append(b['real_time'] * scale)
    return result


# --- The program on an X display: start-up to the first drawing, steady memory, wake-ups ---

# A day late in the lunation (the Moon a few days before new): the opening walk of the phase
# picture goes through nearly all the pictures.
LATE_DAY = '2026-12-08'


class XDisplay:
    """An Xvfb of its own, optionally with the tray host trayer; stopped on leaving."""

    def __init__(self, tray=False):
        self.tray = tray
        self.procs = []

    def __enter__(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24',
                                 '-nolisten', 'tcp'], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ':' + f.readline().strip()
        self.procs.append(xvfb)
        if self.tray:
            env = dict(os.environ, DISPLAY=self.display)
            self.procs.append(subprocess.Popen(
                ['trayer', '--edge', 'top', '--align', 'right', '--widthtype', 'pixel',
                 '--width', '200', '--height', '32', '--SetDockType', 'true'], env=env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            for _ in range(100):  # until it holds the notification area's selection
                if subprocess.run(['xdotool', 'search', '--class', 'trayer'], env=env,
                                  stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    break
                time.sleep(0.1)
            time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        for proc in reversed(self.procs):
            proc.terminate()
            proc.wait()


class Session:
    """A session bus, a runtime directory and a working directory with the preferences, for one
    copy of a program; stopped and removed on leaving."""

    def __init__(self, display):
        self.display = display

    def __enter__(self):
        self.dirs = [tempfile.TemporaryDirectory(), tempfile.TemporaryDirectory()]
        self.cwd, runtime = (d.name for d in self.dirs)
        os.chmod(runtime, 0o700)
        with open(os.path.join(self.cwd, 'lupref.ini'), 'w', newline='') as f:
            f.write(PREFERENCES)
        self.bus = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address=1'],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        self.env = dict(os.environ, QT_QPA_PLATFORM='xcb', DISPLAY=self.display,
                        LC_ALL='C.UTF-8', TZ='Europe/Berlin', XDG_RUNTIME_DIR=runtime,
                        DBUS_SESSION_BUS_ADDRESS=address)
        self.env.pop('WAYLAND_DISPLAY', None)
        return self

    def __exit__(self, *exc):
        self.bus.terminate()
        self.bus.wait()
        for d in self.dirs:
            d.cleanup()


def first_damage(helper, command, display):
    """Milliseconds from the fork to the first drawing on the display, and the CPU time of the
    start (the probe ends after its first paint). A command is a tuple: program, arguments."""
    with Session(display) as session:
        out = subprocess.run([helper, *command], cwd=session.cwd, env=session.env, check=True,
                             stdout=subprocess.PIPE, text=True).stdout
    figures = dict(line.split() for line in out.splitlines())
    return float(figures['first-damage-ms']), float(figures['cpu-ms'])


def desktop_startup(helper, exes, runs):
    """First-damage times and start-up CPU of each program on one Xvfb, in turns as startup()."""
    times = {exe: [] for exe in exes}
    cpu = {exe: [] for exe in exes}
    with XDisplay() as x:
        for _ in range(2):
            for exe in exes:
                first_damage(helper, exe, x.display)
        for _ in range(runs):
            for exe in exes:
                t, c = first_damage(helper, exe, x.display)
                times[exe].append(t)
                cpu[exe].append(c)
    return [(times[exe], cpu[exe]) for exe in exes]


def voluntary_switches(pid):
    """The times the process's threads went to sleep so far: each is a wake-up to come."""
    total = 0
    for task in os.listdir(f'/proc/{pid}/task'):
        try:
            with open(f'/proc/{pid}/task/{task}/status') as f:
                total += next(int(line.split()[1]) for line in f
                              if line.startswith('voluntary_ctxt_switches'))
        except (OSError, StopIteration):
            pass  # a thread that ended meanwhile
    return total


def resident_mb(pid):
    with open(f'/proc/{pid}/status') as f:
        kib = next(int(line.split()[1]) for line in f if line.startswith('VmRSS'))
    return kib * 1024 / 1e6


def steady(command, display, args=(), settle=12.0, window=10.0):
    """A running copy's resident memory (MB) once it has settled, and its wake-ups per second
    over the window that follows."""
    exe = command[0]
    with Session(display) as session:
        proc = subprocess.Popen([exe, '--stay', *command[1:], *args], cwd=session.cwd, env=session.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)
            if proc.poll() is not None:
                raise RuntimeError(f'{exe} ended with {proc.returncode}')
            rss = resident_mb(proc.pid)
            before = voluntary_switches(proc.pid)
            time.sleep(window)
            wakeups = (voluntary_switches(proc.pid) - before) / window
        finally:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    return rss, wakeups


def desktop_steady(floor, ours, runs):
    """Steady memory and wake-ups of the floor and of the program on a late day of the
    lunation: shown without a notification area, shown with one, and hidden to it."""
    cases = {'floor': [], 'shown': [], 'shown-tray': [], 'hidden': []}
    day = ['--day', LATE_DAY]
    for _ in range(runs):
        with XDisplay() as x:
            cases['floor'].append(steady(floor, x.display))
            cases['shown'].append(steady(ours, x.display, day))
        with XDisplay(tray=True) as x:
            cases['shown-tray'].append(steady(ours, x.display, day))
            cases['hidden'].append(steady(ours, x.display, day + ['--hide-after', '5000']))
    return cases


def desktop_rows(helper, floor, ours, runs, steady_runs):
    """The rows of the figures on an X display, with the notes that explain them."""
    (floor_t, floor_cpu), (ours_t, ours_cpu) = desktop_startup(helper, [floor, ours], runs)
    time_ratio = [o / f for o, f in zip(ours_t, floor_t)]
    cpu_ratio = [o / f for o, f in zip(ours_cpu, floor_cpu)]
    cases = desktop_steady(floor, ours, steady_runs)
    floor_rss = [r for r, _ in cases['floor']]

    def verdict(ok):
        return 'met' if ok else '**missed**'

    rows = [
        ('Start-up to the first drawing on Xvfb', fmt_spread(ours_t, 1, ' ms'),
         f'ratio to the floor ({fmt_spread(floor_t, 1, " ms")}): {fmt_spread(time_ratio, 2, "×")},'
         ' at most 1.2×', verdict(statistics.median(time_ratio) <= 1.2)),
        ('CPU time of that start-up', fmt_spread(ours_cpu, 0, ' ms'),
         f'ratio to the floor ({fmt_spread(floor_cpu, 0, " ms")}): {fmt_spread(cpu_ratio, 2, "×")},'
         ' at most 1.5×', verdict(statistics.median(cpu_ratio) <= 1.5)),
    ]
    for key, name in (('shown', 'shown'), ('hidden', 'hidden to the notification area')):
        rss = [r for r, _ in cases[key]]
        over = [r - f for r, f in zip(rss, floor_rss)]
        rows.append((f'Steady resident memory on {LATE_DAY}, {name}', fmt_spread(rss, 1, ' MB'),
                     f'above the floor ({fmt_spread(floor_rss, 1, " MB")}): '
                     f'{fmt_spread(over, 1, " MB")}, at most 10 MB',
                     verdict(statistics.median(over) <= 10)))
    for key, name, goal in (('hidden', 'hidden to the notification area', 0.2),
                            ('shown-tray', 'shown, with a notification area', 1.0),
                            ('shown', 'shown, without a notification area', 1.0)):
        rate = [w for _, w in cases[key]]
        rows.append((f'Wake-ups per second, {name}', fmt_spread(rate, 2),
                     f'at most {goal} (the floor: {fmt_spread([w for _, w in cases["floor"]], 2)})',
                     verdict(statistics.median(rate) <= goal)))
    notes = [
        'The figures on an X display are taken against the floor with one label. They run on an '
        'Xvfb of their own, each copy of a program with a '
        'session bus, a runtime directory and a working directory (with the preferences file) of '
        f'its own. Start-up: {runs} runs of each program in turns (after two warm-up runs), the '
        'time from the fork to the first drawing anywhere on the screen, as the X server\'s '
        'DAMAGE extension reports it to `bench/startup/first_damage`, and the CPU time (user and '
        'system, all threads) of the process, which ends after its first paint. Each ratio is '
        'that of a run to the floor\'s run beside it; the goal is judged by the median ratio.',
        f'Steady figures: {steady_runs} runs of each case, the program on {LATE_DAY} (its clock '
        'standing at noon), when the walk of the phase picture from the new moon goes through '
        'nearly every picture. The resident memory is read 12 s after the start, when the walk '
        'has ended and the map\'s hover timer has made its one tick; the wake-ups are the times the process\'s threads went to sleep (voluntary '
        'context switches) in the 10 s after that, per second. Hidden: the Hide button pressed '
        '5 s after the start, with the tray host trayer as the notification area.',
    ]
    return rows, notes


# --- Rise, transit and set against libnova at equal accuracy ---

def astro_benchmark(exe, env):
    """The astronomy benchmarks, and the errors against PyEphem that astro_bench measures before
    them (it chooses libnova's matched precision from them)."""
    with tempfile.NamedTemporaryFile(suffix='.json') as acc:
        figures = google_benchmark(exe, env, extra=(f'--lunaro_accuracy={acc.name}',))
        accuracy = json.load(open(acc.name))
    return figures, accuracy


STRIDES = ((1, 'consecutive days'), (3, 'every third day'))


def event_error(accuracy, stride, method):
    return next(e for e in accuracy['events'] if e['stride'] == stride and e['method'] == method)


def libnova_rows(astro, accuracy):
    """The goal: the converged events at least ten times as fast as libnova's at equal or better
    accuracy, on consecutive days and on days that share no cached places."""
    rows = []
    for stride, caption in STRIDES:
        ours = astro[f'BM_YearOfEvents_Converged/stride:{stride}']
        nova = astro[f'BM_YearOfEvents_LibnovaMatched/stride:{stride}']
        a = event_error(accuracy, stride, 'ours_converged')
        b = event_error(accuracy, stride, 'libnova_matched')
        as_good = all(a[k] <= b[k] for k in ('sun_mean', 'sun_max', 'moon_mean', 'moon_max'))
        speed = [n / o for n, o in zip(nova, ours)]
        rows.append((f'A year of converged Sun and Moon events, {caption}',
                     fmt_spread(ours, 0, ' ms'),
                     f'libnova at equal or better accuracy ({fmt_spread(nova, 0, " ms")}) '
                     f'takes {fmt_spread(speed, 1, "×")} as long; at least 10×',
                     'met' if as_good and statistics.median(speed) >= 10 else '**missed**'))
    return rows


def libnova_section(astro, accuracy):
    """Times and errors against PyEphem of our events and libnova's."""
    med = statistics.median
    lines = ['## Rise, transit and set against libnova', '',
             'A year of daily Sun and Moon rise, transit and set at 52.5° N 13.4° E from '
             '2024-01-01, on consecutive days and on every third day (days that share no places '
             'the library remembers), against PyEphem\'s events of the place (the upper limb 34′ '
             'below the horizon, no atmosphere; `tools/accuracy/freeze_bench.py`, frozen in '
             '`bench/astro/data`): for each event found, the distance to PyEphem\'s nearest of '
             'the same kind, mean and largest, in minutes. Ours: the one correction step of '
             '`RiseTransitSet` and the converged events that the window shows. libnova: '
             '`ln_get_solar_rst` with `ln_get_lunar_rst` (its Moon at full precision), and with '
             'its Moon at the coarsest precision of `ln_get_lunar_equ_coords_prec` whose error '
             'against PyEphem\'s places is not above ours.', '',
             '| Method | Year, consecutive days (ms) | Year, every third day (ms) | Sun mean / max '
             '(min) | Moon mean / max (min) |', '|---|---|---|---|---|']
    names = (('ours_one_step', 'Ours, one step', 'BM_YearOfEvents_Lunaro', None),
             ('ours_converged', 'Ours, converged', 'BM_YearOfEvents_Converged/stride:1',
              'BM_YearOfEvents_Converged/stride:3'),
             ('libnova_default', 'libnova', 'BM_YearOfEvents_Libnova', None),
             ('libnova_matched', f'libnova, Moon at precision {accuracy["matched_precision"]:g}',
              'BM_YearOfEvents_LibnovaMatched/stride:1', 'BM_YearOfEvents_LibnovaMatched/stride:3'))
    for method, caption, one, three in names:
        e1, e3 = event_error(accuracy, 1, method), event_error(accuracy, 3, method)
        t1 = f'{med(astro[one]):.0f}'
        t3 = f'{med(astro[three]):.0f}' if three else '–'
        sun = max(e1['sun_max'], e3['sun_max'])
        moon = max(e1['moon_max'], e3['moon_max'])
        lines.append(f'| {caption} | {t1} | {t3} | {(e1["sun_mean"] + e3["sun_mean"]) / 2:.3f} / '
                     f'{sun:.3f} | {(e1["moon_mean"] + e3["moon_mean"]) / 2:.3f} / {moon:.3f} |')
    ours = accuracy['ours_places']
    places = ', '.join(f'{p["precision"]:g}: {p["mean"]:.1f}″ / {p["max"]:.1f}″'
                       for p in accuracy['libnova_places'])
    lines += ['', 'The Moon\'s places against PyEphem\'s at 500 random instants of 2024 to 2026 '
              '(mean / largest angle): ours, apparent places of the date, '
              f'{ours["mean"]:.1f}″ / {ours["max"]:.1f}″; libnova\'s series, places of J2000 '
              'against PyEphem\'s astrometric ones, by precision: ' + places + '. The matched '
              'precision is the coarsest whose mean and largest error are not above ours; where '
              'none is as close as ours, it is the full series (precision 0), libnova\'s '
              'default.', '']
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', default=os.path.join(ROOT, 'build', 'bench'))
    ap.add_argument('--runs', type=int, default=101)
    ap.add_argument('--steady-runs', type=int, default=3)
    ap.add_argument('--out', default=os.path.join(ROOT, 'docs', 'performance.md'))
    args = ap.parse_args()
    # The probes run in folders of their own: a relative path is the caller's.
    args.build = os.path.abspath(args.build)

    build(args.build)
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', LC_ALL='C.UTF-8', TZ='Europe/Berlin')
    bench = os.path.join(args.build, 'bench')
    floor_exe = os.path.join(bench, 'startup', 'startup_floor')
    ours_exe = os.path.join(bench, 'startup', 'startup_lunaro')
    (floor_time, floor_mem), (ours_time, ours_mem) = startup([floor_exe, ours_exe], args.runs, env)
    desktop, desktop_notes = desktop_rows(os.path.join(bench, 'startup', 'first_damage'),
                                          (floor_exe, '--one-label'), (ours_exe,), args.runs,
                                          args.steady_runs)
    app = google_benchmark(os.path.join(bench, 'app', 'app_bench'), env)
    cal = google_benchmark(os.path.join(bench, 'calendar', 'calendar_bench'), env)
    astro, accuracy = astro_benchmark(os.path.join(bench, 'astro', 'astro_bench'), env)

    click = app['BM_ClickAnotherDay']
    click_system = app['BM_ClickAnotherDayInTheSystemZone']
    update = cal['BM_UpdateCalendarWithAstroData']
    year_ours = astro['BM_YearOfEvents_Lunaro']
    year_nova = astro['BM_YearOfEvents_Libnova']
    med = statistics.median

    def verdict(ok):
        return 'met' if ok else '**missed**'

    ratio = [o / f for o, f in zip(ours_time, floor_time)]
    memory_over = [o - f for o, f in zip(ours_mem, floor_mem)]
    rows = [
        ('Start-up to the first painted frame (offscreen)', fmt_spread(ours_time, 1, ' ms'),
         f'ratio to the floor ({fmt_spread(floor_time, 1, " ms")}): {fmt_spread(ratio, 2, "×")}, '
         'at most 1.5×', verdict(med(ratio) <= 1.5)),
        ('Peak memory of that start-up', fmt_spread(ours_mem, 1, ' MiB'),
         f'above the floor: {fmt_spread(memory_over, 1, " MiB")}, at most 20 MiB',
         verdict(med(memory_over) <= 20)),
    ] + desktop + [
        ('One click on another day, end to end', fmt_spread(click, 2, ' ms'), 'under 5 ms',
         verdict(med(click) < 5)),
        (f'The same in the system\'s time zone ({env["TZ"]})', fmt_spread(click_system, 2, ' ms'),
         'under 5 ms', verdict(med(click_system) < 5)),
        ('`UpdateCalendar` with the day\'s astronomy', fmt_spread(update, 2, ' ms'), '', ''),
        ('A year of daily Sun and Moon rise, transit and set', fmt_spread(year_ours, 0, ' ms'),
         f'faster than libnova ({fmt_spread(year_nova, 0, " ms")})',
         verdict(max(year_ours) < min(year_nova))),
    ] + libnova_rows(astro, accuracy)
    cpu = ''
    try:
        with open('/proc/cpuinfo') as f:
            cpu = next(line.split(':', 1)[1].strip() for line in f if line.startswith('model name'))
    except (OSError, StopIteration):
        cpu = platform.processor()

    lines = ['# Performance', '',
             'Written by `bench/run_benchmarks.py` in one run: a Release build, the Qt offscreen '
             'platform and Xvfb, '
             f'{os.cpu_count()} cores ({cpu}), {time.strftime("%Y-%m-%d")}. Every figure is the '
             'median of its runs, with the least and the largest in brackets.', '',
             '| Figure | Measured | Goal | |', '|---|---|---|---|']
    lines += [f'| {a} | {b} | {c} | {d} |' for a, b, c, d in rows]
    lines += ['', f'The floor is a minimal Qt Widgets program that shows a 632 × 446 window with '
              'four labels (one on an X display, see below) and quits after its first paint. Offscreen start-up figures: '
              f'{args.runs} runs (after two warm-up runs) of the time from starting the process to the '
              'end of its first paint, as the process itself measures it against the start moment '
              'the runner hands it; the floor and the program take turns, run by run, so that '
              'a slower or faster spell of the machine falls on both alike, and each ratio is '
              'that of a run to the floor\'s run beside it. Peak memory is the '
              'largest resident size of a run. The program starts with a valid preferences '
              'file in its working directory and quits after its first paint.', '']
    for note in desktop_notes:
        lines += [note, '']
    lines += ['Where the program\'s start-up goes beyond the floor\'s: the floor shows one label '
              'in one font engine; the program about a hundred controls in three (one family, '
              'regular and bold at 8 points and bold at 10), whose captions it measures once in the '
              'family it draws them in (each caption laid out once, where Qt\'s label lays it out '
              'three times), and lists whose rows come from their models when drawn. '
              'Both first load the system\'s font configuration and fill Qt\'s font database, '
              'the largest single cost of either start; the program does it on its one worker '
              'thread from its first line, while the main thread creates the application object '
              'and the controls that need no font, and measuring the captions waits for it. The '
              'same thread computes, first, the day\'s astronomy that does not depend on the place '
              '(the smallest illuminated fraction of the day and its neighbours), and then the '
              'lists\' items (a second thread cost more CPU time than it saved). Every picture '
              'of the first frame is stored uncompressed: the background photograph, the world '
              'map and the phase pictures are shown from their stored bytes (the phase pictures '
              'in 8 bits of grey), the small pictures and the window\'s icon are read from them, '
              'so that the first frame decodes no picture and has Qt read no image plugin\'s description; '
              'the other phase pictures and the 29 tray icons are read only when first '
              'shown, a phase picture\'s pixels go again once the walk has passed it, and every '
              'picture\'s pixels go while the window is hidden. What remains beyond the floor is '
              'the main thread\'s: making, measuring and painting the controls (the glyphs of '
              'three font engines, a hundred widgets) and the day\'s rise and set times at the '
              'place, computed once when the window first reads them. Where no notification area '
              'is there, the tray icon is made only once one appears (Qt\'s first tray icon asks '
              'the bus twice and waits); the X server\'s answers on the tray and the window\'s '
              'states are not waited for while the window is built. The CPU time runs to the end of the process: the program '
              'ends without tearing down, as its memory, threads and connections go with the '
              'process, and the probe lets the display read the first frame before either program '
              'ends. In a running process that has done the one-time work once, creating the '
              f'window up to its first paint (`BM_StartUpToFirstPaint`) takes '
              f'{med(app["BM_StartUpToFirstPaint"]):.1f} ms.', '']
    lines += libnova_section(astro, accuracy)
    lines += ['## All benchmarks', '',
              'Five repetitions of each; the median with the least and the largest in brackets.',
              '', '| Benchmark | Time (ms) |', '|---|---|']
    for name, values in list(app.items()) + list(cal.items()) + list(astro.items()):
        lines.append(f'| `{name}` | {fmt_spread(values, 4)} |')
    text = '\n'.join(lines) + '\n'
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(text)
    sys.stdout.write(text)


if __name__ == '__main__':
    main()
