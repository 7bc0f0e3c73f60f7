#!/usr/bin/python3
"""Builds the benchmarks in Release, runs them in one go on this machine and writes
docs/performance.md.

usage: bench/run_benchmarks.py [--build build/bench] [--runs 31] [--out docs/performance.md]
"""
import argparse
import json
import os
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


def startup(exes, runs, env):
    """Median start-up time and peak memory of each program. The programs take turns, run by
    run, so that a slower or faster spell of the machine falls on all of them alike."""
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
    return [(statistics.median(times[exe]), max(memory[exe])) for exe in exes]


def google_benchmark(exe, env):
    with tempfile.NamedTemporaryFile(suffix='.json') as out:
        subprocess.run([exe, f'--benchmark_out={out.name}', '--benchmark_out_format=json',
                        '--benchmark_min_time=0.5'], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        report = json.load(open(out.name))
    result = {}
    for b in report['benchmarks']:
        scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}[b['time_unit']]
        result[b['name']] = b['real_time'] * scale  # milliseconds
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', default=os.path.join(ROOT, 'build', 'bench'))
    ap.add_argument('--runs', type=int, default=31)
    ap.add_argument('--out', default=os.path.join(ROOT, 'docs', 'performance.md'))
    args = ap.parse_args()

    build(args.build)
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', LC_ALL='C.UTF-8', TZ='Europe/Berlin')
    bench = os.path.join(args.build, 'bench')
    (floor_time, floor_mem), (ours_time, ours_mem) = startup(
        [os.path.join(bench, 'startup', 'startup_floor'),
         os.path.join(bench, 'startup', 'startup_lunaro')], args.runs, env)
    app = google_benchmark(os.path.join(bench, 'app', 'app_bench'), env)
    cal = google_benchmark(os.path.join(bench, 'calendar', 'calendar_bench'), env)
    astro = google_benchmark(os.path.join(bench, 'astro', 'astro_bench'), env)

    click = app['BM_ClickAnotherDay']
    click_system = app['BM_ClickAnotherDayInTheSystemZone']
    update = cal['BM_UpdateCalendarWithAstroData']
    year_ours = astro['BM_YearOfEvents_Lunaro']
    year_nova = astro['BM_YearOfEvents_Libnova']

    def verdict(ok):
        return 'met' if ok else '**missed**'

    rows = [
        ('Start-up to the first painted frame', f'{ours_time:.1f} ms',
         f'within 1.5 × the floor ({1.5 * floor_time:.1f} ms)', verdict(ours_time <= 1.5 * floor_time)),
        ('Peak memory of that start-up', f'{ours_mem:.1f} MiB',
         f'within the floor + 20 MiB ({floor_mem + 20:.1f} MiB)', verdict(ours_mem <= floor_mem + 20)),
        ('One click on another day, end to end', f'{click:.2f} ms', 'under 5 ms', verdict(click < 5)),
        (f'The same in the system\'s time zone ({env["TZ"]})', f'{click_system:.2f} ms',
         'under 5 ms', verdict(click_system < 5)),
        ('`UpdateCalendar` with the day\'s astronomy', f'{update:.2f} ms', '', ''),
        ('A year of daily Sun and Moon rise, transit and set', f'{year_ours:.0f} ms',
         f'faster than libnova ({year_nova:.0f} ms)', verdict(year_ours < year_nova)),
    ]
    cpu = ''
    try:
        with open('/proc/cpuinfo') as f:
            cpu = next(line.split(':', 1)[1].strip() for line in f if line.startswith('model name'))
    except (OSError, StopIteration):
        cpu = platform.processor()

    lines = ['# Performance', '',
             'Written by `bench/run_benchmarks.py` in one run: a Release build, the Qt offscreen '
             f'platform, {os.cpu_count()} cores ({cpu}), {time.strftime("%Y-%m-%d")}.', '',
             '| Figure | Measured | Goal | |', '|---|---|---|---|']
    lines += [f'| {a} | {b} | {c} | {d} |' for a, b, c, d in rows]
    lines += ['', f'The floor is a minimal Qt Widgets program that shows a 632 × 446 window with '
              f'four labels and quits after its first paint: {floor_time:.1f} ms and '
              f'{floor_mem:.1f} MiB peak resident memory. Start-up figures are the median of '
              f'{args.runs} runs (after two warm-up runs) of the time from starting the process to the '
              'end of its first paint, as the process itself measures it against the start moment '
              'the runner hands it; the floor and the program take turns, run by run, so that '
              'a slower or faster spell of the machine falls on both alike. Peak memory is the '
              'largest resident size of those runs. The program starts with a valid preferences '
              'file in its working directory and quits after its first paint.', '',
              'Where the program\'s start-up goes beyond the floor\'s: the floor creates four '
              'labels in one font, the program about a hundred controls with 2,200 list items, '
              'and it measures its texts in four fonts (8 pt regular and bold, 10 and 12 pt bold), '
              'each of which Qt loads on the GUI thread; where the name of the system\'s zone '
              'does not fit the zone list in 8 pt (as that of Europe/Berlin does not), in two more: '
              'the narrower and smaller font the list then takes, and the one above it, measured '
              'to rule it out. The form\'s '
              'family is the first installed one it asks for, taken from OpenType rather than '
              'Type 1 files where a family comes in both. What needs no GUI thread runs on worker '
              'threads meanwhile: loading the font configuration (from the first line, before '
              'the application object exists) and then filling Qt\'s font database, the lists\' '
              'items, the day\'s '
              'astronomy that does not depend on the place (the smallest illuminated fraction of '
              'the day and its neighbours), and decoding the pictures of the first frame on two '
              'long-lived threads; the 28 phase pictures and the 29 tray icons are decoded only '
              'when they are first shown. In a running process that has done this one-time work '
              'once, creating the window up to its first paint '
              f'(`BM_StartUpToFirstPaint`) takes {app["BM_StartUpToFirstPaint"]:.1f} ms.', '',
              '## All benchmarks', '', '| Benchmark | Time (ms) |', '|---|---|']
    for name, value in list(app.items()) + list(cal.items()) + list(astro.items()):
        lines.append(f'| `{name}` | {value:.4f} |')
    text = '\n'.join(lines) + '\n'
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(text)
    sys.stdout.write(text)


if __name__ == '__main__':
    main()
