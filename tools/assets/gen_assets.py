#!/usr/bin/python3
"""Renders every picture of Lunaro 2.0 from the source maps, writes the Qt resource file and the
contact sheet. The same sources give the same bytes on every run.

usage: gen_assets.py [--sources DIR] [--out DIR] [--sheet FILE] [--tray-sheet FILE]
  --sources     folder with moon/ and earth/ (default: tools/asset-sources)
  --out         folder the pictures and lunaro.qrc are written to (default: assets)
  --sheet       contact sheet to write (default: docs/assets.png; an empty value skips it)
  --tray-sheet  sheet of the tray icons at every size on a light and a dark panel (default:
                docs/tray-icons.png; an empty value skips it)

Needs Debian's python3-pil and python3-numpy, and the DejaVu fonts of fonts-dejavu-core and
fonts-dejavu-extra.
"""
import argparse
import io
import math
import os
import struct
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.dont_write_bytecode = True     # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from moonrender import Disc, GAMMA, grey_to_rgb, grey_to_rgba, load_map, sample  # noqa: E402
import trayicons  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MOON_MAP = 'moon/clementine_2700x1350_gapfilled.jpg'
EARTH_MAP = 'earth/xplanet_earth_2048x1024.jpg'
FONT_DIR = '/usr/share/fonts/truetype/dejavu'
FONT_BOLD = os.path.join(FONT_DIR, 'DejaVuSans-Bold.ttf')
FONT_CONDENSED_BOLD = os.path.join(FONT_DIR, 'DejaVuSansCondensed-Bold.ttf')
FONT_REGULAR = os.path.join(FONT_DIR, 'DejaVuSans.ttf')


def level_deg(a, b):
    """Elongation in degrees at the middle of the phase-level range a..b (level 10000 = 180 deg)."""
    return (a + b) / 2.0 / 10000.0 * 180.0


# Picture number -> (elongation in degrees, waxing). Each picture shows the middle of the phase-level
# range of the index that selects it; new moon, the quarters and full moon are exact.
PICTURES = {
    24: (0.0, True),                      # new moon: dark disc
    25: (level_deg(250, 500), True),      # hair-thin crescent lit on the right
    1: (level_deg(500, 715), True),       # thin waxing crescent
    2: (level_deg(715, 1430), True),      # waxing crescents
    3: (level_deg(1430, 2145), True),
    4: (level_deg(2145, 2860), True),
    5: (level_deg(2860, 3575), True),     # wide waxing crescents
    6: (level_deg(3575, 4290), True),
    7: (90.0, True),                      # first quarter: right half lit
    8: (level_deg(5005, 5720), True),     # waxing gibbous
    9: (level_deg(5720, 6435), True),
    10: (level_deg(6435, 7150), True),
    11: (level_deg(7150, 7865), True),
    12: (level_deg(7865, 9295), True),    # nearly full (two indexes share it)
    13: (180.0, True),                    # full moon
    14: (level_deg(8580, 9295), False),   # just past full
    15: (level_deg(7865, 8580), False),   # waning gibbous
    16: (level_deg(7150, 7865), False),
    17: (level_deg(6435, 7150), False),
    18: (level_deg(5720, 6435), False),
    19: (level_deg(5005, 5720), False),   # waning gibbous, nearly half
    27: (90.0, False),                    # last quarter: left half lit
    20: (level_deg(3575, 4290), False),   # wide waning crescent
    21: (level_deg(2860, 3575), False),   # waning crescents
    22: (level_deg(2145, 2860), False),
    23: (level_deg(1430, 2145), False),   # thin waning crescent
    26: (level_deg(715, 1430), False),    # thin crescent lit on the left
    28: (level_deg(400, 715), False),     # hair-thin crescent lit on the left
}

# The picture numbers in the order of the lunation (picture indexes 1..31, shared pictures once).
LUNATION = [24, 25, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 27, 20, 21, 22,
            23, 26, 28]

# Tray icons that are entirely dark: the new moon and the phases next to it.
DARK_ICONS = {1, 24, 25, 28}
TRAY_SIZES = trayicons.SIZES

PROGRAM_ICON_SIZES = (16, 32, 48, 64, 128, 256)
# The sizes of the window's icon (the program's ProgramIconSizes).
WINDOW_ICON_SIZES = (16, 32, 48)
# The pictures of 32 bits a pixel that the program shows over their stored bytes.
SHOWN_IN_PLACE = ('background.bmp', 'worldmap.bmp')

SYMBOLS = {  # name -> (elongation, waxing, limb ring level)
    'newimg': (0.0, True, 0.35),
    'firstimg': (90.0, True, 0.0),
    'fullimg': (180.0, True, 0.0),
    'lastimg': (90.0, False, 0.0),
}

# The time-zone digits in the style of the misc-fixed 4x6 font: 4 x 6 cells, ink in 3 x 5. The zero
# drops the font's bar: no letter O shares the strip, and the bar made it read as a theta.
GLYPHS_4X6 = {
    '0': ('.#.', '#.#', '#.#', '#.#', '.#.'),
    '1': ('.#.', '##.', '.#.', '.#.', '###'),
    '2': ('.#.', '#.#', '..#', '.#.', '###'),
    '3': ('###', '..#', '.#.', '..#', '##.'),
    '4': ('#.#', '#.#', '###', '..#', '..#'),
    '5': ('###', '#..', '##.', '..#', '##.'),
    '6': ('.##', '#..', '##.', '#.#', '.#.'),
    '7': ('###', '..#', '.#.', '#..', '#..'),
    '8': ('.##', '#.#', '.#.', '#.#', '##.'),
    '9': ('.#.', '#.#', '.##', '..#', '##.'),
    '+': ('.#.', '.#.', '###', '.#.', '.#.'),
    '-': ('...', '...', '###', '...', '...'),
}
GLYPH_ADVANCE = 4


def font(path, px):
    return ImageFont.truetype(path, px)


def as_jpeg_decodes(im):
    """The picture as it shows once stored as a JPEG of quality 92 and decoded again (libjpeg
    decodes it to the same pixels here as in Qt)."""
    buf = io.BytesIO()
    im.convert('RGB').save(buf, format='JPEG', quality=92, subsampling=0, optimize=False,
                           progressive=False)
    buf.seek(0)
    with Image.open(buf) as decoded:
        return decoded.convert('RGB')


# A BMP of 32 bits a pixel is the only file of its resource, 4 bytes (its length) into a resource
# array that starts on a 16-byte boundary: its pixels, from byte 60, start on one too.
BMP_PIXELS_AT = 60


def bmp_bytes(width, height, pixels, bits, palette=b'', alpha=False):
    """An uncompressed BMP, top row first, of the stored pixels (top row first) and the palette
    before them; with alpha, pixels of 32 bits (blue, green, red, alpha) with the masks of a
    version 4 header. Its rows need no padding: the program's BMPs are 4-byte multiples wide."""
    assert len(pixels) == width * height * bits // 8 and (width * bits // 8) % 4 == 0
    assert not alpha or bits == 32
    info_size = 108 if alpha else 40
    pixels_at = max(BMP_PIXELS_AT, 14 + info_size + len(palette))
    if bits == 32:
        pixels_at = (pixels_at + 3) // 4 * 4  # on a 4-byte boundary of the file
    ppm = 3780  # 96 dots an inch
    header = struct.pack('<2sIHHI', b'BM', pixels_at + len(pixels), 0, 0, pixels_at)
    # A negative height: the top row comes first. BI_BITFIELDS (3) with alpha.
    header += struct.pack('<IiiHHIIiiII', info_size, width, -height, 1, bits, 3 if alpha else 0,
                          len(pixels), ppm, ppm, len(palette) // 4, 0)
    if alpha:
        # The masks of red, green, blue and alpha; the sRGB colour space, no end points or gamma.
        header += struct.pack('<5I', 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0x73524742)
        header += bytes(36 + 12)
    header += palette
    return header + bytes(pixels_at - len(header)) + bytes(pixels)


def screen_bmp_bytes(rgb):
    """32 bits a pixel (blue, green, red, 255): the pixels as a screen takes them, which the
    program shows in place without decoding or copying them."""
    raw = rgb.tobytes()
    pixels = bytearray(rgb.width * rgb.height * 4)
    pixels[0::4] = raw[2::3]
    pixels[1::4] = raw[1::3]
    pixels[2::4] = raw[0::3]
    pixels[3::4] = b'\xff' * (rgb.width * rgb.height)
    return bmp_bytes(rgb.width, rgb.height, pixels, 32)


def grey_bmp_bytes(grey):
    """8 bits a pixel, the level of grey, with the palette of the 256 greys: a quarter of the
    bytes of the screen's form, which the program shows over the stored bytes too."""
    palette = b''.join(bytes((v, v, v, 0)) for v in range(256))
    return bmp_bytes(grey.width, grey.height, grey.tobytes(), 8, palette)


def alpha_bmp_bytes(rgba):
    """32 bits a pixel (blue, green, red, alpha; the alpha not multiplied in): a small picture with
    transparent parts, which the program reads from its stored bytes."""
    raw = rgba.tobytes()
    pixels = bytearray(len(raw))
    pixels[0::4] = raw[2::4]
    pixels[1::4] = raw[1::4]
    pixels[2::4] = raw[0::4]
    pixels[3::4] = raw[3::4]
    return bmp_bytes(rgba.width, rgba.height, pixels, 32, alpha=True)


def save(im, path):
    """Writes a PNG, or an uncompressed BMP for a .bmp name (of 8 bits for a grey picture, of 32
    with alpha for a transparent one, else of 32 as the screen takes them), with fixed options and
    no metadata."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.info = {}
    if path.endswith('.bmp'):
        if im.mode == 'L':
            data = grey_bmp_bytes(im)
        elif im.mode == 'RGBA':
            data = alpha_bmp_bytes(im)
        else:
            data = screen_bmp_bytes(im.convert('RGB'))
        with open(path, 'wb') as fh:
            fh.write(data)
    else:
        im.save(path, format='PNG', optimize=False, compress_level=9)


def enlarge(im, k):
    return im.resize((im.width * k, im.height * k), Image.NEAREST)


def on_colour(rgba, colour):
    out = Image.new('RGBA', rgba.size, colour + (255,))
    out.alpha_composite(rgba.convert('RGBA'))
    return out.convert('RGB')


# ---------------------------------------------------------------- Moon pictures and phase icons
def make_moon_pictures(mp, scale=1):
    """The 28 photographs at 300 x 300 pixels times scale; every scale samples the same grid of
    1200 x 1200 points, so the pictures of all scales show the same Moon."""
    disc = Disc(mp, size=300 * scale, radius_frac=0.48, ss=4 // scale)
    pics = {}
    for n, (e, waxing) in PICTURES.items():
        grey, _ = disc.render(e, waxing, earthshine=0.006, target=0.75)
        pics[n] = grey_to_rgb(grey)
    return pics


def make_tray_icons(mp, size):
    """One icon per picture number (see trayicons.py): the dark icons show no lit part, the
    thinnest lit crescent (picture 2) and the thinnest dark one (picture 14) are widened the
    most."""
    def albedo(x, y, z):
        lat = np.degrees(np.arcsin(np.clip(y, -1.0, 1.0)))
        lon = np.degrees(np.arctan2(x, z))          # screen right is east longitude
        return np.clip(sample(mp, lon, lat), 0.0, 1.0) ** GAMMA

    disc = trayicons.TrayDisc(albedo, size)
    thinnest_lit = PICTURES[2][0]
    thinnest_dark = 180.0 - PICTURES[14][0]
    icons = {}
    for n, (e, waxing) in PICTURES.items():
        drawn = 0.0 if n in DARK_ICONS else trayicons.drawn_elongation(e, thinnest_lit,
                                                                       thinnest_dark)
        icons[n] = Image.fromarray(disc.render(drawn, waxing), 'RGBA')
    return icons


def make_symbols(mp):
    disc = Disc(mp, size=30, radius_frac=0.46, ss=8)
    out = {}
    for name, (e, waxing, ring) in SYMBOLS.items():
        grey, alpha = disc.render(e, waxing, earthshine=0.01, target=0.8, outline=ring)
        out[name] = grey_to_rgba(grey, alpha)
    return out


# 16-colour VGA palette entries of the program icon
VGA_YELLOW = (255, 255, 0)
VGA_OLIVE = (128, 128, 0)


def make_program_icon(size):
    """A geometric waxing crescent (the lit part of the disc at 60 deg elongation) in two VGA
    colours: yellow where the coverage is above 0.6, an olive edge above 0.25, transparent elsewhere."""
    k = 8
    N = size * k
    yy, xx = np.mgrid[0:N, 0:N].astype(np.float64)
    c = (N - 1) / 2.0
    R = 0.46 * N
    x = (xx - c) / R
    y = (c - yy) / R
    inside = x * x + y * y < 1.0
    z = np.sqrt(np.clip(1.0 - x * x - y * y, 0.0, 1.0))
    e = math.radians(60.0)
    lit = inside & (x * math.sin(e) - z * math.cos(e) > 0)
    cov = lit.astype(np.float64).reshape(size, k, size, k).mean(axis=(1, 3))
    px = np.zeros((size, size, 4), np.uint8)
    px[cov > 0.25] = VGA_OLIVE + (255,)
    px[cov > 0.6] = VGA_YELLOW + (255,)
    return Image.fromarray(px, 'RGBA')


# ---------------------------------------------------------------- world map
def draw_glyphs(px, text, left, top, colour):
    """Draws text in the 4x6 glyphs into an RGBA array."""
    for i, ch in enumerate(text):
        for row, bits in enumerate(GLYPHS_4X6[ch]):
            for col, bit in enumerate(bits):
                if bit == '#':
                    px[top + row, left + i * GLYPH_ADVANCE + col] = colour


def glyph_ink_width(text):
    return GLYPH_ADVANCE * (len(text) - 1) + 3


def zone_text(z):
    return '0' if z == 0 else f'{z:+d}'


def meridian_text(lon_east):
    return '0°' if lon_east == 0 else f'{abs(lon_east)}°{"E" if lon_east > 0 else "W"}'


def parallel_text(lat):
    return '0°' if lat == 0 else f'{abs(lat)}°{"N" if lat > 0 else "S"}'


MERIDIANS = range(-150, 151, 30)    # east positive
PARALLELS = (60, 30, 0, -30, -60)
ZONES = range(-11, 12)


def make_world_map(earth_path, k=1):
    """360 x 180 pixels times k, k pixels per degree: at k = 1 pixel (x, y) shows longitude x - 180
    east and latitude 90 - y, so it averages longitudes x - 180.5 .. x - 179.5 and latitudes
    90.5 - y .. 89.5 - y; at k = 2 each of those cells is 2 x 2 pixels. The graticule, the labels
    and the time-zone numbers stand on the same cells at every k."""
    W, H = 360 * k, 180 * k
    with Image.open(earth_path) as src:
        big = np.asarray(src.convert('RGB').resize((4 * W, 4 * H), Image.LANCZOS))
    # at 4k px per degree, move the cell edges half a degree west and north, then average 4 x 4 blocks
    big = np.roll(big, 2 * k, axis=1)                                   # column 0 starts at 180.5 W
    big = np.concatenate([np.repeat(big[:1], 2 * k, axis=0), big[:-2 * k]], axis=0)  # row 0: 90.5 N
    m = big.reshape(H, 4, W, 4, 3).mean(axis=(1, 3)).round() / 255.0
    m = np.clip(m * 1.05 + 0.02, 0.0, 1.0)        # lift the oceans a little so the labels read
    im = Image.fromarray((m * 255 + 0.5).astype(np.uint8), 'RGB').convert('RGBA')

    # dashed graticule every 30 degrees, 2 degrees on and 2 off, on the cells x = 180 + lon and
    # y = 90 - lat
    grid = np.zeros((H, W, 4), np.uint8)
    rows = np.arange(H)
    cols = np.arange(W)
    for x in range(30, 360, 30):
        for i in range(k):
            grid[rows[rows // k % 4 < 2], k * x + i] = (255, 255, 255, 150)
    for y in range(30, 180, 30):
        for i in range(k):
            grid[k * y + i, cols[cols // k % 4 < 2]] = (255, 255, 255, 150)
    im.alpha_composite(Image.fromarray(grid, 'RGBA'))

    # translucent navy bands under the meridian labels and the time-zone strip
    band = np.zeros((H, W, 4), np.uint8)
    band[0:9 * k] = (0, 0, 40, 140)
    band[172 * k:180 * k] = (0, 0, 40, 170)
    im.alpha_composite(Image.fromarray(band, 'RGBA'))

    txt = Image.new('RGBA', (W, H), (0, 0, 0, 0))
    t = ImageDraw.Draw(txt)
    f = font(FONT_CONDENSED_BOLD, 8 * k)

    def shadow_text(x, y, s):
        t.text((x + k, y + k), s, font=f, fill=(0, 0, 0, 200))
        t.text((x, y), s, font=f, fill=(255, 255, 255, 255))

    # meridian labels along the top, their ink centred on the meridian's pixel column
    for lon in MERIDIANS:
        s = meridian_text(lon)
        l, _, r, _ = f.getbbox(s)
        shadow_text(round(k * (180 + lon + 0.5) - (l + r) / 2.0), -k, s)
    # parallel labels along the left edge, their ink ending two rows above the line
    for lat in PARALLELS:
        s = parallel_text(lat)
        _, _, _, b = f.getbbox(s)
        shadow_text(2 * k, k * (90 - lat - 1) - b, s)
    im.alpha_composite(txt)

    # nominal time-zone numbers along the bottom, one every 15 degrees, centred on the zone's
    # meridian: a bitmap font, each of its pixels k x k
    zones = np.zeros((180, 360, 4), np.uint8)
    for z in ZONES:
        s = zone_text(z)
        draw_glyphs(zones, s, 180 + 15 * z - (glyph_ink_width(s) - 1) // 2, 173, (255, 230, 90, 255))
    im.alpha_composite(enlarge(Image.fromarray(zones, 'RGBA'), k))
    return im.convert('RGB')


# ---------------------------------------------------------------- background
def make_background(mp, lon0=-30.0, lat0=5.0, width_deg=84.0, sun_az=-80.0, sun_el=45.0):
    """A close-up looking straight down at the surface around (lon0, lat0), 632 x 446, lit from
    sun_az (degrees from north, clockwise) at sun_el over the centre, dark enough for white captions."""
    W, H, ss = 632, 446, 2
    N, M = W * ss, H * ss
    yy, xx = np.mgrid[0:M, 0:N].astype(np.float64)
    half = math.sin(math.radians(width_deg / 2))
    u = (xx - (N - 1) / 2) / ((N - 1) / 2) * half       # east
    v = ((M - 1) / 2 - yy) / ((N - 1) / 2) * half       # north
    w = np.sqrt(np.clip(1 - u * u - v * v, 0, 1))       # up
    la0, lo0 = math.radians(lat0), math.radians(lon0)
    east = (-math.sin(lo0), math.cos(lo0), 0.0)
    north = (-math.sin(la0) * math.cos(lo0), -math.sin(la0) * math.sin(lo0), math.cos(la0))
    up = (math.cos(la0) * math.cos(lo0), math.cos(la0) * math.sin(lo0), math.sin(la0))
    X = u * east[0] + v * north[0] + w * up[0]
    Y = u * east[1] + v * north[1] + w * up[1]
    Z = u * east[2] + v * north[2] + w * up[2]
    lat = np.degrees(np.arcsin(np.clip(Z, -1, 1)))
    lon = np.degrees(np.arctan2(Y, X))
    lin = np.clip(sample(mp, lon, lat), 0, 1) ** GAMMA
    el, az = math.radians(sun_el), math.radians(sun_az)
    s = (math.cos(el) * math.sin(az), math.cos(el) * math.cos(az), math.sin(el))
    mu0 = np.clip(u * s[0] + v * s[1] + w * s[2], 0, None)
    refl = 0.6 * 2 * mu0 / np.maximum(mu0 + w, 1e-4) + 0.4 * mu0
    lin = lin * refl
    lin = lin / np.percentile(lin, 99.5) * 0.42
    g = (np.clip(lin, 0, 1) ** (1 / GAMMA)).reshape(H, ss, W, ss).mean(axis=(1, 3))
    return grey_to_rgb((g * 255 + 0.5).astype(np.uint8))


# ---------------------------------------------------------------- small pictures
def make_sun():
    """70 x 70: a muted orange disc with 16 tapering rays of alternating length, slightly translucent."""
    S, ss = 70, 8
    N = S * ss
    yy, xx = np.mgrid[0:N, 0:N].astype(np.float64)
    c = (N - 1) / 2
    dx, dy = (xx - c) / ss, (yy - c) / ss
    r = np.sqrt(dx * dx + dy * dy)
    ang = np.arctan2(dy, dx)
    R0 = 17.0
    disc = (r <= R0).astype(np.float64)
    rays = 16
    turn = ang / (2 * np.pi) * rays + 0.5
    k = np.mod(turn, 1.0) - 0.5                              # position within one ray's sector
    long_ray = np.floor(np.mod(turn, rays)).astype(int) % 2 == 0
    rmax = np.where(long_ray, 34.0, 27.0)
    halfw = 0.42 * (1 - (r - R0) / (rmax - R0))              # the ray tapers to its tip
    ray = ((r > R0 - 1) & (r < rmax) & (np.abs(k) < halfw)).astype(np.float64)
    t = np.clip(r / R0, 0, 1)
    disc_rgb = np.stack([235 - 45 * t, 140 - 70 * t, 30 - 20 * t], -1)
    ray_rgb = np.stack([np.full_like(r, 200), 95 - 35 * np.clip((r - R0) / 17, 0, 1),
                        np.full_like(r, 10)], -1)
    alpha = np.clip(disc + ray, 0, 1) * 0.9
    rgb = np.where(disc[..., None] > 0, disc_rgb, ray_rgb)
    rim = np.clip(1 - np.abs(r - R0) / 1.2, 0, 1)[..., None]  # darker rim on the disc
    rgb = rgb * (1 - 0.35 * rim)
    rgba = np.concatenate([rgb * alpha[..., None], alpha[..., None] * 255], -1)
    rgba = rgba.reshape(S, ss, S, ss, 4).mean(axis=(1, 3))
    a = rgba[..., 3:4] / 255
    rgb_out = np.where(a > 0, rgba[..., :3] / np.maximum(a, 1e-6), 0)
    px = np.concatenate([np.clip(rgb_out, 0, 255), rgba[..., 3:4]], -1)
    return Image.fromarray((px + 0.5).astype(np.uint8), 'RGBA')


MARKER = ('.kkk.',
          'kyyyk',
          'kywyk',
          'kyyyk',
          '.kkk.')
MARKER_COLOURS = {'.': (0, 0, 0, 0), 'k': (0, 0, 0, 255), 'y': (255, 255, 0, 255),
                  'w': (255, 255, 255, 255)}


def make_marker():
    """5 x 5: black ring, yellow fill, white centre pixel, transparent corners."""
    px = np.array([[MARKER_COLOURS[ch] for ch in row] for row in MARKER], np.uint8)
    return Image.fromarray(px, 'RGBA')


WORD_BLUE = (0, 0, 160)
WORDS = {'latitude': ('Latitude', 12, 47), 'longitude': ('Longitude', 12, 55)}


def make_vertical_word(word, w, h):
    """The word in white DejaVu Sans Bold on blue, reading upwards, w x h."""
    f = font(FONT_BOLD, 9)
    l, t, r, b = f.getbbox(word)
    strip = Image.new('RGB', (h, w), WORD_BLUE)
    ImageDraw.Draw(strip).text(((h - (r - l)) // 2 - l, (w - (b - t)) // 2 - t), word, font=f,
                               fill=(255, 255, 255))
    return strip.transpose(Image.ROTATE_90)


# ---------------------------------------------------------------- resource file
def write_qrc(path, names):
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '  <qresource prefix="/">']
    raw = ' compression-algorithm="none"'
    # An uncompressed picture stays uncompressed in the program: it is shown without decoding.
    lines += [f'    <file alias="{n}"{raw if n.endswith(".bmp") else ""}>{n}</file>' for n in names]
    lines += ['  </qresource>', '</RCC>', '']
    with open(path, 'w', encoding='utf-8', newline='\n') as fh:
        fh.write('\n'.join(lines))


# ---------------------------------------------------------------- contact sheet
SHEET_BG = (40, 40, 48)
TRAY_DARK = (32, 32, 40)
TRAY_LIGHT = (212, 208, 200)
LABEL = (255, 255, 0)
HEADING = (230, 230, 230)


def contact_sheet(pics, tray16, tray32, icons, symbols, sun, marker, words, worldmap, background):
    """Every picture at its own size, labelled by number or name."""
    head = font(FONT_BOLD, 13)
    lab = font(FONT_REGULAR, 11)
    cell = 308
    W = 7 * cell + 16
    H = 2540
    sheet = Image.new('RGB', (W, H), SHEET_BG)
    d = ImageDraw.Draw(sheet)
    y = 8

    def heading(text):
        nonlocal y
        d.text((8, y), text, font=head, fill=HEADING)
        y += 22

    heading('Moon pictures, 300 x 300, in the order of the lunation; the label is the picture number '
            '(moonNN.bmp)')
    for i, n in enumerate(LUNATION):
        x0, y0 = 8 + (i % 7) * cell, y + (i // 7) * (cell + 16)
        d.text((x0, y0), f'{n}', font=lab, fill=LABEL)
        sheet.paste(pics[n], (x0, y0 + 16))
    y += 4 * (cell + 16) + 10

    heading('Tray icons in the same order (trayNN.png): 16 x 16 and 32 x 32 on a dark and a light '
            'notification area, and 16 x 16 enlarged 4 times (every size: docs/tray-icons.png)')
    step = 76
    for i, n in enumerate(LUNATION):
        x0 = 8 + i * step
        d.text((x0, y), f'{n}', font=lab, fill=LABEL)
        d.rectangle([x0, y + 16, x0 + 71, y + 16 + 35], fill=TRAY_DARK)
        d.rectangle([x0, y + 52, x0 + 71, y + 52 + 35], fill=TRAY_LIGHT)
        for yy, bg in ((y + 16, TRAY_DARK), (y + 52, TRAY_LIGHT)):
            sheet.paste(on_colour(tray16[n], bg), (x0 + 2, yy + 10))
            sheet.paste(on_colour(tray32[n], bg), (x0 + 22, yy + 2))
        sheet.paste(enlarge(on_colour(tray16[n], TRAY_DARK), 4), (x0 + 4, y + 92))
    y += 92 + 64 + 14

    heading('Program icon (icon/lunaro-NN.png) on a light and a dark desktop')
    x0 = 8
    for s in PROGRAM_ICON_SIZES:
        d.text((x0, y), f'{s}', font=lab, fill=LABEL)
        sheet.paste(on_colour(icons[s], TRAY_LIGHT), (x0, y + 16))
        sheet.paste(on_colour(icons[s], TRAY_DARK), (x0 + s + 4, y + 16))
        x0 += 2 * s + 24
    y += 16 + 256 + 14

    heading('Phase symbols 30 x 30, sun 70 x 70 and marker 5 x 5 on the background; the two words; '
            'the marker enlarged 8 times')
    backdrop = background.crop((0, 0, 600, 100)).convert('RGBA')
    for i, name in enumerate(SYMBOLS):
        d.text((8 + i * 80, y), name, font=lab, fill=LABEL)
        backdrop.alpha_composite(symbols[name], (i * 80, 30))
    d.text((8 + 330, y), 'sun', font=lab, fill=LABEL)
    backdrop.alpha_composite(sun, (330, 20))
    d.text((8 + 420, y), 'prick', font=lab, fill=LABEL)
    backdrop.alpha_composite(marker, (420, 42))
    sheet.paste(backdrop.convert('RGB'), (8, y + 16))
    d.text((8 + 470, y), 'latitude, longitude', font=lab, fill=LABEL)
    sheet.paste(words['latitude'], (8 + 480, y + 16 + 40))
    sheet.paste(words['longitude'], (8 + 500, y + 16 + 32))
    sheet.paste(on_colour(enlarge(marker, 8), (128, 128, 128)), (8 + 540, y + 16 + 30))
    y += 16 + 100 + 14

    heading('World map 360 x 180 (worldmap.bmp) and background 632 x 446 (background.bmp)')
    sheet.paste(worldmap, (8, y))
    sheet.paste(enlarge(worldmap, 2), (8 + 360 + 16, y))
    sheet.paste(background, (8 + 360 + 16 + 720 + 16, y))
    y += 446 + 8
    return sheet.crop((0, 0, W, y))


# ---------------------------------------------------------------- tray icon sheet
PANEL_LIGHT = (0xd6, 0xd6, 0xd6)
PANEL_DARK = (0x2b, 0x2b, 0x2b)


def tray_sheet(tray):
    """The tray icons in the order of the lunation at every size, each on a light and a dark
    panel, and the 16-pixel icons enlarged 3 times on both."""
    head = font(FONT_BOLD, 13)
    lab = font(FONT_REGULAR, 11)
    step = 54
    left = 70
    n = len(LUNATION)
    W = left + n * step + 8
    rows = [(size, bg) for size in TRAY_SIZES for bg in (PANEL_LIGHT, PANEL_DARK)]
    H = 8 + 22 + 18 + len(rows) * step + 22 + 2 * step + 8
    sheet = Image.new('RGB', (W, H), SHEET_BG)
    d = ImageDraw.Draw(sheet)
    y = 8
    d.text((8, y), 'Tray icons (trayNN/trayMM.png) in the order of the lunation at 16, 22, 24, 32 '
           'and 48 pixels on a light (#d6d6d6) and a dark (#2b2b2b) panel; the label is the '
           'picture number', font=head, fill=HEADING)
    y += 22
    for i, number in enumerate(LUNATION):
        d.text((left + i * step + 18, y), f'{number}', font=lab, fill=LABEL)
    y += 18
    for size, bg in rows:
        d.text((8, y + step // 2 - 7), f'{size} px', font=lab, fill=LABEL)
        d.rectangle([left - 4, y, left + n * step - 4, y + step - 5], fill=bg)
        for i, number in enumerate(LUNATION):
            x0 = left + i * step + (step - 4 - size) // 2 - 2
            sheet.paste(on_colour(tray[size][number], bg), (x0, y + (step - 4 - size) // 2))
        y += step
    d.text((8, y + 4), 'The 16-pixel icons enlarged 3 times', font=head, fill=HEADING)
    y += 22
    for bg in (PANEL_LIGHT, PANEL_DARK):
        d.text((8, y + step // 2 - 7), '16 px x 3', font=lab, fill=LABEL)
        d.rectangle([left - 4, y, left + n * step - 4, y + step - 5], fill=bg)
        for i, number in enumerate(LUNATION):
            sheet.paste(enlarge(on_colour(tray[16][number], bg), 3), (left + i * step - 1, y + 1))
        y += step
    return sheet.crop((0, 0, W, y + 4))


# ---------------------------------------------------------------- main
def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--sources', default=os.path.join(REPO, 'tools', 'asset-sources'))
    ap.add_argument('--out', default=os.path.join(REPO, 'assets'))
    ap.add_argument('--sheet', default=os.path.join(REPO, 'docs', 'assets.png'))
    ap.add_argument('--tray-sheet', default=os.path.join(REPO, 'docs', 'tray-icons.png'))
    a = ap.parse_args(argv)

    mp = load_map(os.path.join(a.sources, MOON_MAP))
    pics = make_moon_pictures(mp)
    # For screens of two device pixels per pixel: Qt's "@2x" names.
    pics2x = make_moon_pictures(mp, 2)
    tray = {size: make_tray_icons(mp, size) for size in TRAY_SIZES}
    tray16, tray32 = tray[16], tray[32]
    icons = {s: make_program_icon(s) for s in PROGRAM_ICON_SIZES}
    symbols = make_symbols(mp)
    worldmap = make_world_map(os.path.join(a.sources, EARTH_MAP))
    worldmap2x = make_world_map(os.path.join(a.sources, EARTH_MAP), 2)
    background = make_background(mp)
    sun = make_sun()
    marker = make_marker()
    words = {name: make_vertical_word(word, w, h) for name, (word, w, h) in WORDS.items()}

    files = {}
    # The phase pictures are grey: stored as their levels, uncompressed, so that the day's
    # picture is shown without decoding.
    for n in range(1, 29):
        files[f'moon/moon{n:02d}.bmp'] = pics[n].convert('L')
    for n in range(1, 29):
        files[f'moon/moon{n:02d}@2x.png'] = pics2x[n].convert('L')   # grey: a third of the bytes
    for size in TRAY_SIZES:
        for n in range(1, 29):
            files[f'tray{size}/tray{n:02d}.png'] = tray[size][n]
    for s in PROGRAM_ICON_SIZES:
        files[f'icon/lunaro-{s}.png'] = icons[s]
    # The window's icon is read at start-up: its sizes also uncompressed, so that start-up reads
    # no PNG (which would have Qt first look through every image plugin installed).
    for s in WINDOW_ICON_SIZES:
        files[f'icon/lunaro-{s}.bmp'] = icons[s]
    # The background photograph fills the first frame: stored as the pixels its JPEG decodes to,
    # uncompressed and as the screen takes them, so that start-up pays for no decoding (nor loads
    # a JPEG decoder) and no copy.
    files['background.bmp'] = as_jpeg_decodes(background)
    # So is the world map of the first frame.
    files['worldmap.bmp'] = worldmap
    files['worldmap@2x.png'] = worldmap2x
    # The small pictures of the first frame: uncompressed too.
    files['prick.bmp'] = marker
    for name, im in symbols.items():
        files[f'symbols/{name}.bmp'] = im
    files['sun.bmp'] = sun
    for name, im in words.items():
        files[f'{name}.bmp'] = im
    for name, im in files.items():
        save(im, os.path.join(a.out, name))
    # A large BMP of 32 bits a pixel is shown from its stored bytes: alone in a resource file, it
    # starts at a known alignment (see BMP_PIXELS_AT). The grey ones need none, the small ones are
    # copied.
    alone = [n for n in files if n in SHOWN_IN_PLACE]
    write_qrc(os.path.join(a.out, 'lunaro.qrc'), [n for n in files if n not in alone])
    for name in alone:
        write_qrc(os.path.join(a.out, os.path.splitext(name)[0] + '.qrc'), [name])

    if a.sheet:
        save(contact_sheet(pics, tray16, tray32, icons, symbols, sun, marker, words, worldmap,
                           background), a.sheet)
    if a.tray_sheet:
        save(tray_sheet(tray), a.tray_sheet)


if __name__ == '__main__':
    main()
