"""Orthographic phase renders of the Moon from an equirectangular albedo map.

Map convention: equirectangular, column 0 = 180 deg W, the centre column = 0 deg (the sub-Earth point),
east longitude grows to the right, row 0 = 90 deg N.
View: from the Earth, north up, no libration; screen right is selenographic east, so Mare Crisium
(59 deg E) lies near the right limb, as the naked eye sees it from the northern hemisphere.

All arithmetic is in float64, so that the 8-bit results do not depend on the SIMD paths numpy picks.
"""
import numpy as np
from PIL import Image

GAMMA = 2.2


def load_map(path):
    """Grey map as float64 in 0..1."""
    with Image.open(path) as im:
        return np.asarray(im.convert('L'), dtype=np.float64) / 255.0


def sample(mapimg, lon_deg, lat_deg):
    """Bilinear sample of the map at the given degrees; longitude wraps, latitude clamps."""
    H, W = mapimg.shape
    fx = (lon_deg + 180.0) / 360.0 * W - 0.5
    fy = (90.0 - lat_deg) / 180.0 * H - 0.5
    x0 = np.floor(fx).astype(np.int64)
    y0 = np.floor(fy).astype(np.int64)
    tx = fx - x0
    ty = fy - y0
    x0w = np.mod(x0, W)
    x1w = np.mod(x0 + 1, W)
    y0c = np.clip(y0, 0, H - 1)
    y1c = np.clip(y0 + 1, 0, H - 1)
    v00 = mapimg[y0c, x0w]
    v01 = mapimg[y0c, x1w]
    v10 = mapimg[y1c, x0w]
    v11 = mapimg[y1c, x1w]
    return (v00 * (1 - tx) + v01 * tx) * (1 - ty) + (v10 * (1 - tx) + v11 * tx) * ty


class Disc:
    """The geometry and albedo of the disc at one picture size, shared by every phase of that size.

    size: output pixels; radius_frac: disc radius as a fraction of size; ss: supersampling factor.
    """

    def __init__(self, mapimg, size, radius_frac, ss):
        self.size = size
        self.ss = ss
        N = size * ss
        self.R = radius_frac * N
        c = (N - 1) / 2.0
        yy, xx = np.mgrid[0:N, 0:N].astype(np.float64)
        self.x = (xx - c) / self.R
        self.y = (c - yy) / self.R                  # up is north
        self.r2 = self.x * self.x + self.y * self.y
        self.cover = (self.r2 < 1.0).astype(np.float64)
        self.z = np.sqrt(np.clip(1.0 - self.r2, 0.0, 1.0))
        lat = np.degrees(np.arcsin(np.clip(self.y, -1.0, 1.0)))
        lon = np.degrees(np.arctan2(self.x, self.z))  # screen right is east longitude
        # map levels are gamma-encoded; the lighting works on linear albedo
        self.albedo = np.clip(sample(mapimg, lon, lat), 0.0, 1.0) ** GAMMA
        self.alpha = self.down(np.ones_like(self.z))

    def down(self, v):
        """Box-filters a supersampled linear image to the output size; outside the disc counts as black."""
        s, k = self.size, self.ss
        return (v * self.cover).reshape(s, k, s, k).mean(axis=(1, 3))

    def render(self, elong_deg, waxing=True, L=0.6, earthshine=0.006, target=0.75,
               max_gain=4.0, outline=0.0):
        """Returns (grey, alpha) as uint8 arrays; grey is premultiplied by the disc coverage.

        elong_deg: Sun-Moon elongation seen from the Earth, 0 new, 90 quarter, 180 full.
        waxing: lit limb on the right (True) or on the left (False).
        target: the level the brightest lit pixels are exposed to.
        outline: grey level (0..1) of a 1-pixel ring drawn at the limb.
        """
        e = np.radians(elong_deg)
        sx = np.sin(e) * (1.0 if waxing else -1.0)
        sz = -np.cos(e)                                # the Sun is behind the Moon at new moon
        mu0 = np.clip(self.x * sx + self.z * sz, 0.0, None)   # cosine of incidence
        mu = self.z                                    # cosine of emission, viewer at +z
        # lunar-Lambert (McEwen): Lambert for L = 0, twice Lommel-Seeliger for L = 1; flat at full moon
        refl = (1 - L) * mu0 + 2 * L * mu0 / np.maximum(mu0 + mu, 1e-4)
        d = self.down(self.albedo * refl * 0.95)
        # earthshine: the Earth stands at the viewer, so it is even over the disc; its strength
        # follows the Earth's phase as seen from the Moon
        es = self.down(self.albedo * earthshine * (1.0 + np.cos(e)) / 2.0)
        if d.max() > 1e-4:
            # expose each phase the way a photographer would: the 99.9th percentile of the lit pixels
            # goes towards the target, so thin crescents are bright and the full moon is not white
            lit = d[d > 0.02 * d.max()]
            p = np.percentile(lit, 99.9)
            d = d * np.clip((target / p) ** 0.5, 1.0 / max_gain, max_gain)
        g = np.clip(d + es, 0.0, 1.0) ** (1.0 / GAMMA)
        if outline > 0:
            rr = np.sqrt(self.r2)
            ring = np.clip(1.0 - np.abs(rr - 1.0) * self.R / self.ss, 0.0, 1.0)
            s, k = self.size, self.ss
            g = np.maximum(g, ring.reshape(s, k, s, k).mean(axis=(1, 3)) * outline)
        return to_u8(g), to_u8(self.alpha)


def to_u8(v):
    return np.clip(v * 255.0 + 0.5, 0, 255).astype(np.uint8)


def grey_to_rgb(grey):
    return Image.fromarray(np.dstack([grey, grey, grey]), 'RGB')


def grey_to_rgba(grey, alpha):
    """Un-premultiplies a coverage-weighted grey image into RGBA."""
    a = alpha.astype(np.float64) / 255.0
    g = np.where(a > 0, grey.astype(np.float64) / np.maximum(a, 1e-6), 0.0)
    g = np.clip(g + 0.5, 0, 255).astype(np.uint8)
    return Image.fromarray(np.dstack([g, g, g, alpha]), 'RGBA')
