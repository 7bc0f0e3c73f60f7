"""PyEphem set up as the program's method sees the sky, shared by the accuracy tools: the
observer at the standard altitudes and the upper limb's crossings of the horizon."""
import math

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
