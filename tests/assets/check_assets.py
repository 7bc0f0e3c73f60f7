#!/usr/bin/python3
"""Checks the program's pictures against their generator and the world map's geometry.

usage: check_assets.py REPO [TestClass ...]

ReproductionTest runs tools/assets/gen_assets.py into a temporary folder and compares every picture,
the resource file and the two contact sheets byte for byte with the committed ones. WorldMapGeometryTest
checks the committed map: one pixel per degree with pixel centres on whole degrees (lat = 90 - y,
longitude east = x - 180), the graticule on x = 180 + lon and y = 90 - lat, and the labels on their
lines. Exits with 77 (skipped) when python3-pil, python3-numpy or the DejaVu fonts are missing.
"""
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SKIP = 77
FONTS = ('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf',
         '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf',
         '/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf')

try:
    import numpy as np
    from PIL import Image
except ImportError as e:
    print(f'SKIP: the picture checks need python3-pil and python3-numpy ({e})')
    sys.exit(SKIP)

REPO = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.getcwd()
ASSETS = os.path.join(REPO, 'assets')
SOURCES = os.path.join(REPO, 'tools', 'asset-sources')
EARTH = os.path.join(SOURCES, 'earth', 'xplanet_earth_2048x1024.jpg')


def files_under(root, skip=('CMakeLists.txt',)):
    out = set()
    for d, _, names in os.walk(root):
        for n in names:
            rel = os.path.relpath(os.path.join(d, n), root)
            if rel not in skip:
                out.add(rel.replace(os.sep, '/'))
    return out


def runs(mask, max_gap):
    """Index runs [first, last] of True values in a 1-D mask; gaps of up to max_gap are bridged."""
    idx = np.flatnonzero(mask)
    out = []
    for i in idx:
        if out and i - out[-1][1] - 1 <= max_gap:
            out[-1][1] = i
        else:
            out.append([i, i])
    return out


class ReproductionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix='lunaro-assets-')
        cls.out = os.path.join(cls.tmp.name, 'assets')
        cls.sheet = os.path.join(cls.tmp.name, 'assets.png')
        cls.tray_sheet = os.path.join(cls.tmp.name, 'tray-icons.png')
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE='1')
        subprocess.run([sys.executable, os.path.join(REPO, 'tools', 'assets', 'gen_assets.py'),
                        '--sources', SOURCES, '--out', cls.out, '--sheet', cls.sheet,
                        '--tray-sheet', cls.tray_sheet],
                       check=True, env=env)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_generator_writes_exactly_the_committed_files(self):
        self.assertEqual(files_under(self.out), files_under(ASSETS))

    def test_every_file_is_reproduced_byte_for_byte(self):
        differing = []
        for rel in sorted(files_under(ASSETS) & files_under(self.out)):
            with open(os.path.join(ASSETS, rel), 'rb') as a, open(os.path.join(self.out, rel), 'rb') as b:
                if a.read() != b.read():
                    differing.append(rel)
        self.assertEqual(differing, [], 'regenerate with tools/assets/generate.sh and commit')

    def test_contact_sheets_are_reproduced(self):
        for committed, made in (('assets.png', self.sheet), ('tray-icons.png', self.tray_sheet)):
            with open(os.path.join(REPO, 'docs', committed), 'rb') as a, open(made, 'rb') as b:
                self.assertTrue(a.read() == b.read(), f'docs/{committed} is out of date')

    def test_resource_files_list_every_picture_once_under_its_path(self):
        entries = []
        for qrc in sorted(f for f in files_under(ASSETS) if f.endswith('.qrc')):
            root = ET.parse(os.path.join(ASSETS, qrc)).getroot()
            self.assertEqual([q.get('prefix') for q in root.iter('qresource')], ['/'], qrc)
            entries += [(f.get('alias'), f.text) for q in root.iter('qresource')
                        for f in q.iter('file')]
        self.assertEqual(sorted(path for _, path in entries),
                         sorted(f for f in files_under(ASSETS)
                                if f.endswith(('.png', '.jpg', '.bmp'))))
        self.assertTrue(all(alias == path for alias, path in entries))


class WorldMapGeometryTest(unittest.TestCase):
    MERIDIANS = range(-150, 151, 30)     # east positive
    PARALLELS = (60, 30, 0, -30, -60)    # north positive
    ZONES = range(-11, 12)

    @classmethod
    def setUpClass(cls):
        with Image.open(os.path.join(ASSETS, 'worldmap.bmp')) as im:
            cls.mode, cls.size = im.mode, im.size
            cls.rgb = np.asarray(im.convert('RGB')).astype(np.float64)
        cls.lum = cls.rgb @ np.array([0.299, 0.587, 0.114])

    def graticule(self, axis):
        """Indexes of the columns (axis 1) or rows (axis 0) drawn as a dashed line of period 4:
        brighter than both neighbours in every other pair of pixels along their length. Only the
        map's interior counts: rows 12..167 (between the label bands) and columns 30..329 (right
        of the parallel labels)."""
        rows, cols = slice(12, 168), slice(30, 330)
        L = self.lum[rows, :] if axis == 1 else self.lum[:, cols].T
        contrast = L[:, 1:-1] - (L[:, :-2] + L[:, 2:]) / 2
        on = contrast > 20
        dashed = ((on.mean(axis=0) > 0.3) & ((on[4:] == on[:-4]).mean(axis=0) > 0.8) &
                  ((on[2:] == on[:-2]).mean(axis=0) < 0.3))
        found = [i + 1 for i in np.flatnonzero(dashed)]
        if axis == 0:
            found = [i for i in found if rows.start <= i < rows.stop]
        return found

    def test_map_is_24_bit_one_pixel_per_degree(self):
        self.assertEqual(self.mode, 'RGB')
        self.assertEqual(self.size, (360, 180))

    def test_meridians_lie_on_x_180_plus_longitude(self):
        self.assertEqual(self.graticule(axis=1), [180 + lon for lon in self.MERIDIANS])

    def test_parallels_lie_on_y_90_minus_latitude(self):
        self.assertEqual(self.graticule(axis=0), [90 - lat for lat in self.PARALLELS])

    def test_greenwich_on_the_equator_is_the_crossing_at_column_180_row_90(self):
        self.assertIn(180, self.graticule(axis=1))
        self.assertIn(90, self.graticule(axis=0))

    def test_pixel_centres_sit_on_whole_degrees(self):
        """The map correlates best with the source averaged over the degree cell centred on
        (lon = x - 180, lat = 90 - y); cells shifted by half a degree or more fit worse."""
        with Image.open(EARTH) as src:
            s = np.asarray(src.convert('RGB')).astype(np.float64) @ np.array([0.299, 0.587, 0.114])
        H, W = s.shape
        pad = W // 8
        s = np.concatenate([s[:, -pad:], s, s[:, :pad]], axis=1)     # longitude wraps
        ii = np.zeros((H + 1, s.shape[1] + 1))
        ii[1:, 1:] = s.cumsum(0).cumsum(1)

        def integral(v, u):  # area integral of the source over [0, v) x [0, u), bilinear in between
            v = np.clip(v, 0, H)
            u = u + pad
            v0, u0 = np.floor(v).astype(int), np.floor(u).astype(int)
            v1, u1 = np.minimum(v0 + 1, H), u0 + 1
            tv, tu = v - v0, u - u0
            return ((ii[v0, u0] * (1 - tu) + ii[v0, u1] * tu) * (1 - tv) +
                    (ii[v1, u0] * (1 - tu) + ii[v1, u1] * tu) * tv)

        ys, xs = np.mgrid[12:168, 30:350].astype(np.float64)
        keep = (ys % 30 > 1) & (ys % 30 < 29) & (xs % 30 > 1) & (xs % 30 < 29)   # off the graticule

        def box_average(dx, dy):
            u0, u1 = (xs + dx - 0.5) * W / 360, (xs + dx + 0.5) * W / 360
            v0, v1 = (ys + dy - 0.5) * H / 180, (ys + dy + 0.5) * H / 180
            area = integral(v1, u1) - integral(v0, u1) - integral(v1, u0) + integral(v0, u0)
            return area / ((u1 - u0) * (v1 - v0))

        mapped = self.lum[12:168, 30:350][keep]
        corr = {}
        for dx in (-1.0, -0.5, 0.0, 0.5, 1.0):
            for dy in (-1.0, -0.5, 0.0, 0.5, 1.0):
                corr[(dx, dy)] = np.corrcoef(mapped, box_average(dx, dy)[keep])[0, 1]
        best = max(corr, key=corr.get)
        self.assertEqual(best, (0.0, 0.0), f'best fit with the cells shifted by {best} degrees')
        self.assertGreater(corr[(0.0, 0.0)], 0.998)

    def white_text(self):
        return self.rgb.min(axis=2) >= 200

    def test_meridian_labels_are_centred_on_their_meridians(self):
        text = self.white_text()[0:9].any(axis=0)
        widths = []
        for lon in self.MERIDIANS:
            x = 180 + lon
            ink = np.flatnonzero(text[x - 15:x + 15]) + x - 15    # the 30 degrees around the line
            self.assertGreater(len(ink), 0, f'no label for {lon}')
            self.assertLessEqual(abs((ink[0] + ink[-1]) / 2 - x), 1.0, f'label of {lon}')
            widths.append(ink[-1] - ink[0])
        self.assertEqual(min(widths), widths[5], 'the shortest label, "0°", belongs at Greenwich')

    def test_parallel_labels_stand_just_above_their_lines_at_the_left_edge(self):
        text = self.white_text()
        for lat in self.PARALLELS:
            line = 90 - lat
            window = text[line - 10:line, 0:30]                 # the ten rows above the line
            rows, cols = np.nonzero(window)
            self.assertGreater(len(rows), 0, f'no label above {lat}')
            self.assertGreaterEqual(rows.max(), 10 - 4, f'label of {lat} is far from its line')
            self.assertLessEqual(cols.min(), 4, f'label of {lat} is not at the left edge')

    def test_time_zone_numbers_are_centred_one_every_15_degrees(self):
        r, g, b = self.rgb[172:180].transpose(2, 0, 1)
        yellow = (r > 200) & (g > 180) & (b < 150)
        numbers = runs(yellow.any(axis=0), max_gap=1)
        self.assertEqual(len(numbers), len(self.ZONES), numbers)
        for (first, last), z in zip(numbers, self.ZONES):
            self.assertLessEqual(abs((first + last) / 2 - (180 + 15 * z)), 1.0, f'zone {z}')
            text = '0' if z == 0 else f'{z:+d}'
            self.assertEqual(last - first + 1, 4 * len(text) - 1, f'zone {z} has {len(text)} glyphs')
            if z != 0:
                sign_rows = yellow[:, first:first + 3].any(axis=1).sum()
                self.assertEqual(sign_rows, 1 if z < 0 else 5, f'sign of zone {z}')


if __name__ == '__main__':
    for f in FONTS:
        if not os.path.exists(f):
            print(f'SKIP: {f} is missing (fonts-dejavu-core, fonts-dejavu-extra)')
            sys.exit(SKIP)
    unittest.main(argv=[sys.argv[0], '-v'] + sys.argv[2:])
