"""Shared helpers of the course layouts: pieces on the 2 m grid, and the walls that close
the play area, added on every tile edge that has no neighbouring tile (walls beside a slope
follow it up)."""
import json
import math
import os
import sys

# The game's built-in course types (slots 0..99) and the stroke limits of each type; the
# course records carry them so the table reads the same in the editor.
TYPES = [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 2, 1, 1, 2, 1, 2, 2,
         2, 1, 2, 2, 2, 2, 3, 2, 1, 3, 2, 2, 1, 1, 2, 3, 2, 2, 3, 4,
         3, 2, 2, 3, 3, 3, 2, 3, 3, 2, 3, 2, 3, 2, 3, 4, 3, 2, 3, 3,
         1, 3, 4, 3, 3, 3, 4, 1, 4, 3, 4, 2, 4, 4, 3, 5, 3, 3, 3, 2,
         4, 4, 4, 5, 5, 5, 5, 3, 4, 1, 3, 3, 5, 4, 3, 5, 4, 5, 4, 7]
LIMITS = {1: (1, 2, 3, 4), 2: (2, 3, 4, 5), 3: (3, 4, 5, 7), 4: (4, 5, 6, 8), 5: (5, 6, 7, 9),
          6: (6, 7, 8, 10), 7: (7, 8, 9, 11)}
# Slots whose hole in one grants a ball: their stored solution must be a hole in one.
HOLE_IN_ONE = {7, 9, 14, 15, 21, 28, 32, 33, 60, 67, 89}

# Footprints in tiles, local (x, z) offsets from the origin in metres, for rotation 0.
FOOT = {"FloorLong": [(0, -1), (0, 1)], "Slope": [(0, -1), (0, 1)], "FloorBridge": [(0, -1), (0, 1)],
        "FloorLong3": [(0, -2), (0, 0), (0, 2)], "FloorCurve": [(-1, -1), (1, -1), (-1, 1), (1, 1)]}
FLOORS = {"StartPiece", "Floor", "FloorLong", "FloorLong3", "FloorBump", "FloorCorner", "FloorCurve", "Slope",
          "Hole", "AutoDoor", "Booster", "Jumper", "Wind", "RotoSegment", "FloorBridge"}


def rot(lx, lz, yaw):
    a = math.radians(yaw)
    return (round(lx * math.cos(a) + lz * math.sin(a), 3), round(-lx * math.sin(a) + lz * math.cos(a), 3))


def piece(name, x, z, y=0.0, yaw=0, scale=(1, 1, 1)):
    return {"name": name, "position": [x, y, z], "rotation": [0, yaw % 360, 0], "scale": list(scale)}


def course(slot, pieces, camera=(0, 4), radius=11, height=6, open_edges=(), item=-1):
    """`item` is the ball in the course's chest (8..24), or -1 for a course without one."""
    chests = sum(1 for p in pieces if p["name"] == "TreasureBox")
    if chests != (1 if item >= 0 else 0):
        raise ValueError("course %d: %d chest pieces for item %d" % (slot + 1, chests, item))
    cells = {}  # (i, j) -> (height at the cell's edges, piece name)
    slopes = {}
    ob = set()
    for p in pieces:
        x, y, z = p["position"]
        yaw = p["rotation"][1]
        if p["name"] == "OBGround":
            ob.add((round(x / 2), round(z / 2)))
            continue
        if p["name"] not in FLOORS:
            continue
        for lx, lz in FOOT.get(p["name"], [(0, 0)]):
            dx, dz = rot(lx, lz, yaw)
            c = (round((x + dx) / 2), round((z + dz) / 2))
            cells[c] = (y + (0.25 if p["name"] == "Slope" else 0), p["name"], yaw)
            if p["name"] == "Slope":
                slopes[c] = True
    walls = []
    for (i, j), (h, name, yaw) in cells.items():
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (i + di, j + dj)
            if n in cells or n in ob or ((i, j), (di, dj)) in open_edges:
                continue
            if name in ("FloorCurve",):
                continue
            if name == "FloorCorner":
                # The curved rail closes the corner's two outer sides.
                outer = [rot(-1, 0, yaw), rot(0, 1, yaw)]
                if any(round(o[0]) == di and round(o[1]) == dj for o in outer):
                    continue
            cx, cz = 2 * i + 1.1 * di, 2 * j + 1.1 * dj
            wyaw = 0 if di != 0 else 90
            if di == 1 or dj == 1:
                wyaw += 180
            sc = [1, 2 if (i, j) in slopes else 1, 1.2]
            walls.append(piece("Wall", round(cx, 3), round(cz, 3), h, wyaw, sc))
    t = TYPES[slot]
    s3, s2, s1, go = LIMITS[t]
    rec = {"courseLevel": slot, "courseType": t, "clearStar3": s3, "clearStar2": s2, "clearStar1": s1,
           "gameOver": go, "cameraRadius": radius, "cameraY": height,
           "itemType": 0 if item >= 0 else -1, "itemNum": item,
           "pieces": pieces + walls + [piece("CameraTarget", camera[0], camera[1])]}
    return rec


def framing(path):
    """The course view's framing in an existing source: cameraRadius, cameraY and the
    CameraTarget piece (its place and turn); None when there is no such file."""
    if not os.path.exists(path):
        return None
    with open(path) as f:
        old = json.load(f)
    target = [p for p in old["pieces"] if p["name"] == "CameraTarget"]
    return old["cameraRadius"], old["cameraY"], (target[0] if target else None)


def write(out, slot, rec):
    path = os.path.join(out, "course-%03d.json" % slot)
    # The framing is planned over the whole set once the layouts are written
    # (scripts/course-framing-plan and -apply), so a course laid out again keeps the framing it has.
    kept = framing(path)
    if kept is not None:
        rec = dict(rec, cameraRadius=kept[0], cameraY=kept[1])
        if kept[2] is not None:
            rec["pieces"] = [dict(p, position=list(kept[2]["position"]), rotation=list(kept[2]["rotation"]))
                             if p["name"] == "CameraTarget" else p for p in rec["pieces"]]
    lines = ["{"]
    keys = [k for k in rec if k != "pieces"]
    for k in keys:
        lines.append('  "%s": %s,' % (k, json.dumps(rec[k])))
    lines.append('  "pieces": [')
    body = []
    for p in rec["pieces"]:
        body.append('    {"name": "%s", "position": %s, "rotation": %s, "scale": %s}' % (
            p["name"], fmt(p["position"]), fmt(p["rotation"]), fmt(p["scale"])))
    lines.append(",\n".join(body))
    lines.append("  ]")
    lines.append("}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def fmt(v):
    return "[" + ", ".join(("%g" % a) for a in v) + "]"


def lane(length, names=None, x=0):
    """Tee at z = 0, tiles up the lane, the cup at the end; `names` overrides tiles by index."""
    names = names or {}
    ps = [piece("StartPiece", x, 0)]
    for k in range(1, length - 1):
        ps.append(piece(names.get(k, "Floor"), x, 2 * k))
    ps.append(piece("Hole", x, 2 * (length - 1)))
    return ps

