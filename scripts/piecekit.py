"""Geometry and image helpers of scripts/make-pieces: the grid's measures, PNG writing,
and triangle meshes (written as OBJ for the renderer and as inline collider meshes)."""

import math
import os
import struct
import zlib

CONTENT = None  # the content folder; set by the caller before meshes are written

# ---- grid ----------------------------------------------------------------------
TILE = 2.0          # a tile is 2 m square; piece origins sit on the footprint's centre
SLAB = 0.2          # floors are 0.2 m thick; their top is at the origin's height (y = 0)
WALL_H = 0.3        # walls and rails stand this high above the floor
WALL_T = 0.2        # and are this thick; their centre line lies 0.1 m outside the tile edge
CUP_R = 0.25        # cup radius (ball radius is 0.15 m)
CUP_DEPTH = 0.45

# ---- PNG -----------------------------------------------------------------------
def write_png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b = pixel(x, y)
            rows += bytes((clamp8(r), clamp8(g), clamp8(b), 255))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp8(v):
    return max(0, min(255, int(round(v * 255))))


def noise(x, y, seed=0):
    n = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    return tuple(v * f for v in c)


# ---- meshes --------------------------------------------------------------------
class Mesh:
    """Triangles with per-face normals and planar UVs; writes an OBJ for the renderer
    and the same triangles (or a chosen part) as an inline collider mesh."""

    def __init__(self):
        self.v, self.vt, self.vn, self.f = [], [], [], []

    def tri(self, a, b, c, uv=None):
        n = normal(a, b, c)
        if n is None:
            return
        base = len(self.v)
        self.v += [a, b, c]
        if uv is None:
            uv = [auto_uv(p, n) for p in (a, b, c)]
        self.vt += uv
        self.vn.append(n)
        ni = len(self.vn)
        self.f.append([(base + i + 1, base + i + 1, ni) for i in range(3)])

    def quad(self, a, b, c, d):
        self.tri(a, b, c)
        self.tri(a, c, d)

    def write_obj(self, name):
        path = os.path.join(CONTENT, "meshes", name + ".obj")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # The meshes are built in the engine's left-handed space; OBJ files are right-handed and
        # the loader mirrors z, so z is mirrored here (and the winding reversed to match), or the
        # look would lie mirrored against the piece's own collider.
        with open(path, "w") as f:
            f.write("# written by scripts/make-pieces\n")
            for p in self.v:
                f.write("v %s %s %s\n" % (fmt(p[0]), fmt(p[1]), fmt(-p[2])))
            for t in self.vt:
                f.write("vt %s %s\n" % tuple(fmt(c) for c in t))
            for n in self.vn:
                f.write("vn %s %s %s\n" % (fmt(n[0]), fmt(n[1]), fmt(-n[2])))
            for face in self.f:
                f.write("f " + " ".join("%d/%d/%d" % x for x in reversed(face)) + "\n")
        return "meshes/" + name + ".obj"

    def collider(self):
        return {"positions": [[rnd(c) for c in p] for p in self.v],
                "indices": list(range(len(self.v)))}

    def triangles(self):
        return len(self.f)


def fmt(x):
    return ("%.5f" % x).rstrip("0").rstrip(".") if abs(x) > 1e-9 else "0"


def rnd(x):
    return float(fmt(x))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normal(a, b, c):
    n = cross(sub(b, a), sub(c, a))
    l = math.sqrt(sum(x * x for x in n))
    return None if l < 1e-9 else tuple(x / l for x in n)


def auto_uv(p, n):
    # Planar by the dominant axis, 1 repeat per tile.
    ax = max(range(3), key=lambda i: abs(n[i]))
    if ax == 1:
        return (p[0] / TILE, p[2] / TILE)
    if ax == 0:
        return (p[2] / TILE, p[1] / TILE)
    return (p[0] / TILE, p[1] / TILE)


def ring_on_square(n, half, r, cx=0.0, cz=0.0):
    """For n angles (a multiple of 8, so the corners are among them): the point on a circle
    of radius r and the point on the square of half-size `half` along the same ray."""
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        c, s = math.cos(a), math.sin(a)
        k = half / max(abs(c), abs(s))
        out.append(((cx + r * c, cz + r * s), (c * k, s * k)))
    return out


def tile_with_hole(r, n, with_sides=True):
    """A tile's top face with a round opening of radius r at its centre."""
    m = Mesh()
    pts = ring_on_square(n, TILE / 2, r)
    for i in range(n):
        (ia, oa), (ib, ob) = pts[i], pts[(i + 1) % n]
        m.quad((ia[0], 0, ia[1]), (oa[0], 0, oa[1]), (ob[0], 0, ob[1]), (ib[0], 0, ib[1]))
    fix_winding_up(m)
    if with_sides:
        slab_sides(m, TILE / 2, TILE / 2)
        orient(m, lambda mid: (0, -SLAB / 2, 0) if mid[1] < -1e-6 else (mid[0], -1, mid[2]))
    return m


def fix_winding_up(m):
    # Faces built on the ground plane must face +y (counter-clockwise seen from above).
    for k, face in enumerate(m.f):
        n = m.vn[face[0][2] - 1]
        if n[1] < 0:
            i0, i1 = face[0][0] - 1, face[1][0] - 1
            m.v[i0], m.v[i1] = m.v[i1], m.v[i0]
            m.vt[i0], m.vt[i1] = m.vt[i1], m.vt[i0]
            m.vn[face[0][2] - 1] = tuple(-x for x in n)


def slab_sides(m, hx, hz, top=0.0, bottom=-SLAB):
    for (x0, z0), (x1, z1) in (((-hx, -hz), (hx, -hz)), ((hx, -hz), (hx, hz)), ((hx, hz), (-hx, hz)),
                               ((-hx, hz), (-hx, -hz))):
        m.quad((x0, bottom, z0), (x1, bottom, z1), (x1, top, z1), (x0, top, z0))


def cup_well(r, n, depth):
    m = Mesh()
    for i in range(n):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        p0, p1 = (r * math.cos(a0), r * math.sin(a0)), (r * math.cos(a1), r * math.sin(a1))
        # Inner wall, facing the centre.
        m.quad((p0[0], 0, p0[1]), (p1[0], 0, p1[1]), (p1[0], -depth, p1[1]), (p0[0], -depth, p0[1]))
    for i in range(1, n - 1):
        a = [2 * math.pi * k / n for k in (0, i, i + 1)]
        m.tri(*[(r * math.cos(t), -depth, r * math.sin(t)) for t in reversed(a)])
    orient(m, lambda mid: (mid[0] * 2, mid[1], mid[2] * 2) if mid[1] > -depth + 1e-6 else (mid[0], -1, mid[2]))
    return m


def flat_disc(r, n, y=0.0):
    m = Mesh()
    for i in range(1, n - 1):
        a = [2 * math.pi * k / n for k in (0, i, i + 1)]
        m.tri(*[(r * math.cos(t), y, r * math.sin(t)) for t in reversed(a)],
              uv=[(0.5 + 0.5 * math.cos(t), 0.5 + 0.5 * math.sin(t)) for t in reversed(a)])
    return m


def bump_floor(cells=12, height=0.12, with_sides=True):
    m = Mesh()
    h = TILE / 2

    def y(z):
        return height * 0.5 * (1 + math.cos(math.pi * z / h))

    for i in range(cells):
        z0, z1 = -h + TILE * i / cells, -h + TILE * (i + 1) / cells
        m.quad((-h, y(z0), z0), (-h, y(z1), z1), (h, y(z1), z1), (h, y(z0), z0))
        if with_sides:
            for x in (-h, h):
                m.quad((x, y(z0), z0), (x, y(z1), z1), (x, -SLAB, z1), (x, -SLAB, z0))
    if with_sides:
        for z in (-h, h):
            m.quad((-h, -SLAB, z), (h, -SLAB, z), (h, y(z), z), (-h, y(z), z))
    orient(m, lambda mid: (0, -SLAB, 0))
    return m


def arc_points(cx, cz, r, a0, a1, n):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cz + r * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def annulus_floor(cx, cz, r0, r1, a0, a1, n, with_sides=True):
    m = Mesh()
    inner, outer = arc_points(cx, cz, r0, a0, a1, n), arc_points(cx, cz, r1, a0, a1, n)
    for i in range(n):
        if r0 > 0:
            m.quad((inner[i][0], 0, inner[i][1]), (outer[i][0], 0, outer[i][1]),
                   (outer[i + 1][0], 0, outer[i + 1][1]), (inner[i + 1][0], 0, inner[i + 1][1]))
        else:
            m.tri((cx, 0, cz), (outer[i][0], 0, outer[i][1]), (outer[i + 1][0], 0, outer[i + 1][1]))
    fix_winding_up(m)
    if with_sides:
        for ring in ([outer] + ([inner] if r0 > 0 else [])):
            for i in range(n):
                p, q = ring[i], ring[i + 1]
                m.quad((p[0], 0, p[1]), (q[0], 0, q[1]), (q[0], -SLAB, q[1]), (p[0], -SLAB, p[1]))
        rm = (r0 + r1) / 2

        def inside(mid):
            if mid[1] > -1e-6:
                return (mid[0], -1, mid[2])
            dx, dz = mid[0] - cx, mid[2] - cz
            d = math.hypot(dx, dz) or 1.0
            return (cx + dx / d * rm, -SLAB / 2, cz + dz / d * rm)
        orient(m, inside)
    return m


def curved_rail(cx, cz, r, a0, a1, n, outward):
    """A rail of thickness WALL_T along an arc: r is the face the ball touches; the rail
    grows away from the lane (outward: to larger radii)."""
    m = Mesh()
    r2 = r + WALL_T if outward else r - WALL_T
    face, back = arc_points(cx, cz, r, a0, a1, n), arc_points(cx, cz, r2, a0, a1, n)
    top, bottom = WALL_H, -SLAB
    for i in range(n):
        f0, f1, b0, b1 = face[i], face[i + 1], back[i], back[i + 1]
        m.quad((f0[0], bottom, f0[1]), (f1[0], bottom, f1[1]), (f1[0], top, f1[1]), (f0[0], top, f0[1]))
        m.quad((f0[0], top, f0[1]), (f1[0], top, f1[1]), (b1[0], top, b1[1]), (b0[0], top, b0[1]))
        m.quad((b0[0], top, b0[1]), (b1[0], top, b1[1]), (b1[0], bottom, b1[1]), (b0[0], bottom, b0[1]))
    for ends in ((face[0], back[0]), (face[-1], back[-1])):
        (p, q) = ends
        m.quad((p[0], bottom, p[1]), (q[0], bottom, q[1]), (q[0], top, q[1]), (p[0], top, p[1]))
    # Every face points away from the rail's middle line.
    rm = (r + r2) / 2

    def inside(mid):
        dx, dz = mid[0] - cx, mid[2] - cz
        d = math.hypot(dx, dz) or 1.0
        return (cx + dx / d * rm, (top + bottom) / 2, cz + dz / d * rm)
    orient(m, inside)
    return m


def orient(m, interior):
    """Flips every face whose normal points towards interior(face middle)."""
    for face in m.f:
        i = [x[0] - 1 for x in face]
        a, b, c = m.v[i[0]], m.v[i[1]], m.v[i[2]]
        n = normal(a, b, c)
        mid = tuple((a[k] + b[k] + c[k]) / 3 for k in range(3))
        p = interior(mid)
        if sum(n[k] * (mid[k] - p[k]) for k in range(3)) < 0:
            m.v[i[0]], m.v[i[1]] = m.v[i[1]], m.v[i[0]]
            m.vt[i[0]], m.vt[i[1]] = m.vt[i[1]], m.vt[i[0]]
            m.vn[face[0][2] - 1] = tuple(-x for x in n)


def slope_mesh(length=2 * TILE, rise=0.5):
    m = Mesh()
    h, l = TILE / 2, length / 2
    a, b, c, d = (-h, 0, -l), (-h, rise, l), (h, rise, l), (h, 0, -l)
    m.quad(a, b, c, d)
    fix_winding_up(m)
    top = Mesh()
    top.v, top.vt, top.vn, top.f = list(m.v), list(m.vt), list(m.vn), [list(f) for f in m.f]
    # Sides down to the slab's underside.
    for x in (-h, h):
        p = [(x, -SLAB, -l), (x, -SLAB, l), (x, rise, l), (x, 0, -l)]
        m.quad(*(p if x > 0 else list(reversed(p))))
    m.quad((-h, -SLAB, l), (h, -SLAB, l), (h, rise, l), (-h, rise, l))
    orient(m, lambda mid: (0, -SLAB, 0))
    return m, top


def cone(n=8, r=0.5, h=1.0):
    m = Mesh()
    for i in range(n):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        p0, p1 = (r * math.cos(a0), 0, r * math.sin(a0)), (r * math.cos(a1), 0, r * math.sin(a1))
        m.tri(p1, p0, (0, h, 0))
        m.tri(p0, p1, (0, 0, 0))
    orient(m, lambda mid: (0, 0.3 * h, 0))
    return m


def arrow_mesh():
    """A flat arrow on the xz plane pointing to +z, 1 m long, with a little thickness."""
    m = Mesh()
    t = 0.04
    outline = [(-0.12, -0.5), (0.12, -0.5), (0.12, 0.1), (0.3, 0.1), (0, 0.5), (-0.3, 0.1), (-0.12, 0.1)]
    tris = [(0, 1, 2), (0, 2, 6), (3, 4, 5), (3, 5, 6), (2, 3, 6)]
    for a, b, c in tris:
        pa, pb, pc = outline[a], outline[b], outline[c]
        m.tri((pa[0], t, pa[1]), (pc[0], t, pc[1]), (pb[0], t, pb[1]))
        m.tri((pa[0], 0, pa[1]), (pb[0], 0, pb[1]), (pc[0], 0, pc[1]))
    for i in range(len(outline)):
        p, q = outline[i], outline[(i + 1) % len(outline)]
        m.quad((p[0], 0, p[1]), (q[0], 0, q[1]), (q[0], t, q[1]), (p[0], t, p[1]))
    orient(m, lambda mid: (0, t / 2, 0) if abs(mid[1] - t / 2) < 1e-6 else (mid[0], t / 2, mid[2]))
    return m
