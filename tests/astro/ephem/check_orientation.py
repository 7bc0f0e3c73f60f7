#!/usr/bin/python3
"""Compares the Moon's bright-limb position angle and parallactic angle of the astronomy library
with the independent ephemeris PyEphem (Debian's python3-ephem).

usage: check_orientation.py DRIVER

PyEphem has no bright-limb angle: it is formed from PyEphem's apparent geocentric places of the
Sun and the Moon by the formula of Meeus (48.5), which checks the library's places and their use.
The parallactic angle is checked twice: against the angle at the Moon in the triangle
pole-zenith-Moon solved from PyEphem's horizontal place (azimuth, altitude; no refraction),
which shares neither the library's hour angle nor formula (14.1); and against PyEphem's own
Body.parallactic_angle(), which takes the Moon's astrometric place rather than the apparent one
and so differs by up to about half a degree.

400 instants from 1900 to 2100 at places from 65 S to 65 N, drawn from a fixed seed. Tolerances:
0.3 degree for the bright limb where the Moon stands at least 15 degrees from the Sun and from
the point opposite it (closer, a small error of place turns the limb a lot); 0.2 degree for the
parallactic angle from the horizontal place and 0.75 degree against Body.parallactic_angle(),
both where the Moon is more than 5 degrees from the zenith and the nadir (there the angle is
undefined). Exits with 77 (skipped) when PyEphem is missing.
"""
import math
import random
import subprocess
import sys
import unittest

SKIP = 77
try:
    import ephem
except ImportError:
    print('SKIP: the comparison needs python3-ephem')
    sys.exit(SKIP)

DRIVER = sys.argv[1] if len(sys.argv) > 1 else ''
TDT_TO_EPHEM = -1.5   # TDateTime counts days from 1899-12-30 0h, ephem.Date from 1899-12-31 12h
CHI_TOLERANCE = 0.3
Q_TOLERANCE = 0.2
Q_EPHEM_TOLERANCE = 0.75


def angle_diff(a, b):
    return (a - b + 180.0) % 360.0 - 180.0


def cases(n=400, seed=17):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        when = rnd.uniform(0.0, 73049.0)          # 1900-01-01 .. 2099-12-31
        lon_west = rnd.uniform(-180.0, 180.0)
        lat = rnd.uniform(-65.0, 65.0)
        out.append((when, lon_west, lat))
    return out


def reference(when, lon_west, lat):
    date = ephem.Date(when + TDT_TO_EPHEM)
    sun, moon = ephem.Sun(date), ephem.Moon(date)
    a0, d0, a, d = float(sun.g_ra), float(sun.g_dec), float(moon.g_ra), float(moon.g_dec)
    chi = math.degrees(math.atan2(math.cos(d0) * math.sin(a0 - a),
                                  math.sin(d0) * math.cos(d) -
                                  math.cos(d0) * math.sin(d) * math.cos(a0 - a))) % 360.0
    elongation = math.degrees(math.acos(math.sin(d0) * math.sin(d) +
                                        math.cos(d0) * math.cos(d) * math.cos(a0 - a)))
    obs = ephem.Observer()
    obs.lon, obs.lat = math.radians(-lon_west), math.radians(lat)
    obs.elevation, obs.pressure, obs.date, obs.epoch = 0, 0, date, date
    topo = ephem.Moon(obs)
    q_ephem = math.degrees(float(topo.parallactic_angle()))
    # The angle at the body in the triangle pole-zenith-body, from the horizontal place: the
    # azimuth A counts from north through east, so sin q = -sin A cos(latitude) / cos(dec).
    alt, az, phi = float(topo.alt), float(topo.az), float(obs.lat)
    q_horizon = math.degrees(math.atan2(-math.sin(az) * math.cos(phi),
                                        math.cos(alt) * math.sin(phi) -
                                        math.sin(alt) * math.cos(phi) * math.cos(az)))
    return chi, elongation, q_ephem, q_horizon, math.degrees(alt)


class OrientationTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cases = cases()
        text = ''.join(f'{w!r} {lon!r} {lat!r}\n' for w, lon, lat in cls.cases)
        out = subprocess.run([DRIVER], input=text, capture_output=True, text=True, check=True)
        cls.ours = [tuple(map(float, line.split())) for line in out.stdout.splitlines()]
        cls.refs = [reference(*c) for c in cls.cases]

    def test_driver_answers_every_case(self):
        self.assertEqual(len(self.ours), len(self.cases))

    def worst(self, usable, ours, ref):
        """The largest difference over the cases that usable accepts, with its case."""
        diffs = [(abs(angle_diff(ours(o), ref(r))), c) for c, o, r in
                 zip(self.cases, self.ours, self.refs) if usable(r)]
        return len(diffs), max(diffs, key=lambda d: d[0])

    def test_bright_limb_position_angle(self):
        n, (diff, case) = self.worst(lambda r: 15.0 <= r[1] <= 165.0, lambda o: o[0],
                                     lambda r: r[0])
        self.assertGreater(n, 300)
        self.assertLess(diff, CHI_TOLERANCE, f'at {case}')

    def test_parallactic_angle_against_the_horizontal_place(self):
        n, (diff, case) = self.worst(lambda r: abs(r[4]) <= 85.0, lambda o: o[1], lambda r: r[3])
        self.assertGreater(n, 380)
        self.assertLess(diff, Q_TOLERANCE, f'at {case}')

    def test_parallactic_angle_against_pyephem(self):
        n, (diff, case) = self.worst(lambda r: abs(r[4]) <= 85.0, lambda o: o[1], lambda r: r[2])
        self.assertGreater(n, 380)
        self.assertLess(diff, Q_EPHEM_TOLERANCE, f'at {case}')


if __name__ == '__main__':
    unittest.main(argv=[sys.argv[0], '-v'])
