"""Texture painters of the ball textures, for scripts/make-ball-art: a PNG writer, smooth
noise on the sphere, and one function per pattern returning the colour of texel (x, y).

u runs once round the ball (x), v from the top pole (y = 0) to the bottom pole.
"""
import math
import random
import struct
import zlib

TEX_W, TEX_H = 128, 64


def write_png(path, width, height, pixel, alpha=False):
    rows = bytearray()
    for y in range(height):
        rows += b"\x00"
        for x in range(width):
            c = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(v)))) for v in c[: 4 if alpha else 3])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    kind = 6 if alpha else 2
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- the two original textures (64 x 64, kept as they were) ---------------------------------

def stripe(x, y):
    # One wide coloured band round the equator, as on a striped pool ball.
    v = y / 63.0
    return (230, 40, 50) if 0.34 < v < 0.66 else (250, 250, 246)


def chrome(x, y):
    # A horizon-like band of light: reads as polished metal once the ball rolls.
    v = y / 63.0
    if v < 0.45:
        g = 70 + int(90 * v / 0.45)
    elif v < 0.55:
        g = 255
    else:
        g = 200 - int(80 * (v - 0.55) / 0.45)
    return (g, g, g)


# --- helpers for the 128 x 64 ball textures -------------------------------------------------
# A texel's point on the unit sphere lets patterns be drawn without the poles pinching them.

def sphere_point(x, y):
    lon = (x + 0.5) / TEX_W * 2 * math.pi
    lat = (y + 0.5) / TEX_H * math.pi
    return (math.sin(lat) * math.cos(lon), math.cos(lat), math.sin(lat) * math.sin(lon))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hexc(h):
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


class Noise3:
    """Smooth value noise in space, sampled on the sphere: the same seed gives the same texture."""

    def __init__(self, seed, cells=4):
        self.seed = seed
        self.cells = cells

    def lattice(self, i, j, k):
        h = (i * 73856093) ^ (j * 19349663) ^ (k * 83492791) ^ (self.seed * 2654435761)
        h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
        return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0

    def at(self, p, freq=1.0):
        q = [c * freq * self.cells + 100.0 for c in p]
        i = [int(math.floor(c)) for c in q]
        f = [c - ii for c, ii in zip(q, i)]
        f = [t * t * (3 - 2 * t) for t in f]
        total = 0.0
        for dx in (0, 1):
            for dy in (0, 1):
                for dz in (0, 1):
                    w = (f[0] if dx else 1 - f[0]) * (f[1] if dy else 1 - f[1]) * (f[2] if dz else 1 - f[2])
                    total += w * self.lattice(i[0] + dx, i[1] + dy, i[2] + dz)
        return total

    def fbm(self, p, octaves=3):
        amp, total, norm = 1.0, 0.0, 0.0
        for o in range(octaves):
            total += amp * self.at(p, 2.0 ** o)
            norm += amp
            amp *= 0.5
        return total / norm


def spots(seed, count, radius):
    # Points spread evenly over the sphere (a golden spiral, jittered), for dots and craters.
    rnd = random.Random(seed)
    pts = []
    for i in range(count):
        z = 1 - 2 * (i + 0.5) / count
        r = math.sqrt(max(0.0, 1 - z * z))
        a = i * 2.399963 + rnd.uniform(-0.3, 0.3)
        pts.append(((r * math.cos(a), z, r * math.sin(a)), radius * rnd.uniform(0.8, 1.2)))
    return pts


def nearest_spot(p, pts):
    best, size = 9.0, 0.0
    for q, r in pts:
        d = math.sqrt(sum((p[i] - q[i]) ** 2 for i in range(3)))
        if d - r < best:
            best, size = d - r, r
    return best, size


# --- textures -------------------------------------------------------------------------------

def tex_band(body, band, width):
    # A band round the equator.
    def f(x, y):
        return band if abs((y + 0.5) / TEX_H - 0.5) < width / 2 else body
    return f


def tex_halves(top, bottom):
    def f(x, y):
        v = (y + 0.5) / TEX_H
        edge = min(1.0, max(0.0, (v - 0.5) * TEX_H / 2 + 0.5))
        return mix(top, bottom, edge)
    return f


def tex_checker(a, b, n_u, n_v):
    def f(x, y):
        return a if (x * n_u // TEX_W + y * n_v // TEX_H) % 2 == 0 else b
    return f


def tex_gores(colours):
    # Segments from pole to pole, as on a beach ball, with a white cap at each pole.
    def f(x, y):
        v = (y + 0.5) / TEX_H
        if v < 0.1 or v > 0.9:
            return (250, 250, 246)
        return colours[x * len(colours) // TEX_W]
    return f


def tex_dots(body, dot, seed, count, radius):
    pts = spots(seed, count, radius)

    def f(x, y):
        d, _ = nearest_spot(sphere_point(x, y), pts)
        return mix(dot, body, min(1.0, max(0.0, d * 40 + 0.5)))
    return f


def tex_melon(light, dark):
    noise = Noise3(21)

    def f(x, y):
        p = sphere_point(x, y)
        wobble = (noise.at(p, 0.5) - 0.5) * 0.03
        s = math.sin(((x + 0.5) / TEX_W + wobble) * 2 * math.pi * 9)
        return dark if s > 0.25 else light
    return f


def tex_noise_mix(a, b, seed, freq, sharp, octaves=3):
    noise = Noise3(seed)

    def f(x, y):
        n = noise.fbm(tuple(c * freq for c in sphere_point(x, y)), octaves)
        return mix(a, b, min(1.0, max(0.0, (n - 0.5) * sharp + 0.5)))
    return f


def tex_camo(colours, seed):
    noises = [Noise3(seed + i) for i in range(len(colours) - 1)]

    def f(x, y):
        p = sphere_point(x, y)
        c = colours[0]
        for i, n in enumerate(noises):
            if n.fbm(tuple(v * 1.6 for v in p), 2) > 0.55:
                c = colours[i + 1]
        return c
    return f


def tex_marble(base, vein, seed):
    noise = Noise3(seed)

    def f(x, y):
        p = sphere_point(x, y)
        t = math.sin((p[0] * 3 + p[1] * 2 + noise.fbm(tuple(v * 0.5 for v in p), 3) * 8))
        return mix(vein, base, min(1.0, abs(t) * 3.0))
    return f


def tex_wood(light, dark, seed):
    noise = Noise3(seed)

    def f(x, y):
        p = sphere_point(x, y)
        r = math.sqrt(p[0] ** 2 + p[1] ** 2) * 6 + noise.fbm(tuple(v * 0.4 for v in p), 2) * 2
        t = r - math.floor(r)
        return mix(light, dark, t ** 3)
    return f


def tex_rainbow(bands, value=1.0):
    def f(x, y):
        h = (y + 0.5) / TEX_H * bands % 1.0
        return hsv(h, 0.75, value)
    return f


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return (r * 255, g * 255, b * 255)


def tex_zebra(a, b, seed):
    noise = Noise3(seed)

    def f(x, y):
        p = sphere_point(x, y)
        s = math.sin(p[1] * 14 + (noise.fbm(p, 3) - 0.5) * 10)
        return a if s > 0 else b
    return f


def tex_stars(sky, star, seed, count):
    rnd = random.Random(seed)
    points = [(rnd.randrange(TEX_W), rnd.randrange(8, TEX_H - 8), rnd.uniform(0.5, 1.0)) for _ in range(count)]
    noise = Noise3(seed + 1)

    def f(x, y):
        c = mix(sky, mix(sky, (150, 60, 190), 0.8), noise.fbm(sphere_point(x, y), 3))
        for px, py, b in points:
            dx = min(abs(x - px), TEX_W - abs(x - px))
            d2 = dx * dx + (y - py) ** 2
            if d2 < 3:
                c = mix(c, star, b * (1 - d2 / 3))
        return c
    return f


def tex_craters(base, dark, seed):
    pts = spots(seed, 26, 0.22)
    noise = Noise3(seed)

    def f(x, y):
        p = sphere_point(x, y)
        c = mix(base, dark, noise.fbm(tuple(v * 2 for v in p), 3) * 0.5)
        d, r = nearest_spot(p, pts)
        if d < 0:
            c = mix(c, dark, 0.35 + 0.3 * (-d / r))
        elif d < 0.03:
            c = mix(c, (250, 250, 250), 0.35)
        return c
    return f


def tex_tiles(seed):
    # Small mirror tiles in a grid, each catching the light differently.
    rnd = random.Random(seed)
    shades = [[rnd.uniform(110, 255) for _ in range(TEX_W // 8)] for _ in range(TEX_H // 8)]

    def f(x, y):
        if x % 8 == 0 or y % 8 == 0:
            return (40, 40, 48)
        g = shades[y // 8][x // 8]
        return (g, g, g * 1.04)
    return f


def tex_swirl(a, b, turns):
    def f(x, y):
        s = math.sin(((x + 0.5) / TEX_W + (y + 0.5) / TEX_H * turns) * 2 * math.pi * 4)
        return a if s > 0 else b
    return f


def tex_lava(seed):
    noise = Noise3(seed)

    def f(x, y):
        n = noise.fbm(tuple(v * 2.2 for v in sphere_point(x, y)), 4)
        t = min(1.0, max(0.0, (n - 0.35) * 2.5))
        return mix((60, 10, 5), (255, 170, 30), t * t)
    return f


def tex_earth(seed):
    noise = Noise3(seed)

    def f(x, y):
        p = sphere_point(x, y)
        n = noise.fbm(tuple(v * 1.8 for v in p), 4)
        if abs(p[1]) > 0.88:
            return (245, 248, 252)
        if n > 0.52:
            return mix((70, 150, 60), (150, 130, 70), min(1.0, (n - 0.52) * 6))
        return mix((20, 70, 160), (40, 120, 200), n)
    return f


def tex_sun(seed):
    noise = Noise3(seed)

    def f(x, y):
        n = noise.fbm(tuple(v * 3 for v in sphere_point(x, y)), 4)
        return mix((255, 150, 20), (255, 245, 150), n)
    return f


# Overlay textures with alpha: lines that glow on top of a darker ball.
def tex_neon_lines(colour, count):
    def f(x, y):
        v = (y + 0.5) / TEX_H
        u = (x + 0.5) / TEX_W
        a = 0.0
        for k in range(1, count + 1):
            d = abs(v - k / (count + 1)) * TEX_H
            a = max(a, max(0.0, 1 - d / 1.6))
        d = min(abs(u * 4 - round(u * 4)) * TEX_W / 4, 99)
        if 0.12 < v < 0.88:
            a = max(a, max(0.0, 1 - d / 1.6))
        return colour + (255 * a,)
    return f


def tex_bolts(colour, seed):
    rnd = random.Random(seed)
    paths = []
    for k in range(5):
        x0 = k * TEX_W / 5 + rnd.uniform(0, 8)
        pts = [(x0, 0)]
        for y in range(8, TEX_H + 1, 8):
            pts.append((pts[-1][0] + rnd.uniform(-7, 7), y))
        paths.append(pts)

    def f(x, y):
        a = 0.0
        for pts in paths:
            for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
                if ya <= y <= yb:
                    t = (y - ya) / (yb - ya)
                    xx = xa + (xb - xa) * t
                    d = min(abs(x - xx), TEX_W - abs(x - xx))
                    a = max(a, max(0.0, 1 - d / 1.8))
        return colour + (255 * a,)
    return f


def tex_glass_glint():
    # Two soft highlights and a faint rim: what makes a clear shell read as glass.
    def f(x, y):
        v = (y + 0.5) / TEX_H
        u = (x + 0.5) / TEX_W
        a = 40 + 60 * (abs(v - 0.5) * 2) ** 4
        for cu, cv in ((0.2, 0.3), (0.7, 0.35)):
            d = math.hypot((u - cu) * 2, v - cv)
            a = max(a, 235 * max(0.0, 1 - d / 0.09))
        return (255, 255, 255, a)
    return f
