"""Notification-area phase icons, drawn to be read at a glance at 16 to 48 pixels on light and
dark panels.

A disc in a mid-grey rim: the rim stands out from a light and from a dark panel alike, so the
dark part of the Moon never melts into the panel. Inside it the lit part is flat and bright with
a faint trace of the maria, the dark part flat and dark with a faint earthshine; the terminator
is sharp, not shaded off, so a thin crescent keeps its full brightness. The crescents are drawn
wider than the true ones: the elongations between the thinnest lit icon and the quarter are
spread over 50 to 90 degrees, so that the thinnest lit sliver is two pixels wide at 16 pixels
and every phase still has its own width; the dark crescents of the nearly full Moon are widened
the same way (38 to 90 degrees from full moon), so that they differ from full moon at 16 pixels.
New moon, the quarters and full moon are exact. North up, lit on the right while waxing.

All arithmetic is in float64, supersampled 8 times per pixel and box-filtered in linear light.
"""
import numpy as np

GAMMA = 2.2

SIZES = (16, 22, 24, 32, 48)

RIM = 119 / 255.0          # sRGB level of the rim: 3:1 against #2b2b2b and against #d6d6d6
LIT = (0.80, 0.97)         # sRGB levels of the lit part: darkest mare .. brightest highland
DARK = (0.10, 0.17)        # sRGB levels of the dark part: the same span of earthshine

LIT_SLIVER = 50.0          # drawn elongation of the thinnest lit crescent
DARK_SLIVER = 38.0         # drawn elongation from full moon of the thinnest dark crescent


def to_linear(v):
    return np.power(v, GAMMA)


def rim_width(size):
    """Width in pixels of the rim's opaque band: one pixel up to 24 pixels, then growing."""
    return max(1.0, size / 16.0)


def drawn_elongation(e, thinnest_lit, thinnest_dark):
    """The elongation drawn for a true one. Below the quarter [thinnest_lit, 90] is spread over
    [LIT_SLIVER, 90]; above it the dark part is widened the same way, its elongation from full
    moon [thinnest_dark, 90] spread over [DARK_SLIVER, 90]. New moon, the quarters and full moon
    stay as they are."""
    if e <= 0.0 or e >= 180.0 or e == 90.0:
        return e
    if e < 90.0:
        return LIT_SLIVER + (90.0 - LIT_SLIVER) * (e - thinnest_lit) / (90.0 - thinnest_lit)
    d = 180.0 - e
    return 180.0 - (DARK_SLIVER + (90.0 - DARK_SLIVER) * (d - thinnest_dark) / (90.0 - thinnest_dark))


class TrayDisc:
    """The geometry and albedo of one icon size. The rim is a ring of whole pixels, chosen by
    the distance of their centres, so that it is opaque all round (an anti-aliased rim would
    mix with the panel and the dark part and lose its contrast in places); only its outer edge
    is anti-aliased. Inside it, each pixel is supersampled."""

    def __init__(self, albedo_sampler, size, ss=8):
        self.size, self.ss = size, ss
        c = size / 2.0
        self.Ro = c - 0.25                          # outer edge of the disc
        self.Ri = self.Ro - 0.71 - rim_width(size)  # pixel centres nearer than this are inside
        # pixel centres
        py, px = np.mgrid[0:size, 0:size].astype(np.float64)
        d = np.hypot(px + 0.5 - c, c - py - 0.5)
        self.interior = d < self.Ri
        # supersamples, in pixel units from the centre
        N = size * ss
        yy, xx = np.mgrid[0:N, 0:N].astype(np.float64)
        sx = (xx + 0.5) / ss - c
        sy = c - (yy + 0.5) / ss
        self.cover = (np.hypot(sx, sy) < self.Ro).astype(np.float64)
        # the inside as a sphere of radius Ri
        self.x = sx / self.Ri
        self.y = sy / self.Ri
        self.z = np.sqrt(np.clip(1.0 - self.x ** 2 - self.y ** 2, 0.0, 1.0))
        a = albedo_sampler(np.clip(self.x, -1, 1), np.clip(self.y, -1, 1), self.z)
        inner = np.repeat(np.repeat(self.interior, ss, axis=0), ss, axis=1)
        lo, hi = np.percentile(a[inner], (2, 98))
        self.albedo = np.clip((a - lo) / max(hi - lo, 1e-6), 0.0, 1.0)

    def down(self, v):
        s, k = self.size, self.ss
        return v.reshape(s, k, s, k).mean(axis=(1, 3))

    def render(self, e, waxing):
        """RGBA uint8 of the disc at drawn elongation e (degrees; 0 all dark)."""
        lit_lv = to_linear(LIT[0] + (LIT[1] - LIT[0]) * self.albedo)
        dark_lv = to_linear(DARK[0] + (DARK[1] - DARK[0]) * self.albedo)
        if e <= 0.0:
            lit = np.zeros_like(self.z, dtype=bool)
        else:
            er = np.radians(e)
            side = 1.0 if waxing else -1.0
            lit = self.x * np.sin(er) * side - self.z * np.cos(er) > 0.0
        body = self.down(np.where(lit, lit_lv, dark_lv))
        lin = np.where(self.interior, body, to_linear(RIM))
        alpha = np.where(self.interior, 1.0, self.down(self.cover))
        g8 = np.clip(lin ** (1.0 / GAMMA) * 255.0 + 0.5, 0, 255).astype(np.uint8)
        a8 = np.clip(alpha * 255.0 + 0.5, 0, 255).astype(np.uint8)
        g8 = np.where(a8 > 0, g8, 0).astype(np.uint8)
        return np.dstack([g8, g8, g8, a8])
