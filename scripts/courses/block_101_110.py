"""Courses 101 to 110, the practice lanes of the course editor (the player never plays them):
short lanes of one piece each to try, all of type 1."""
from courselib import piece, course, lane

# The editor slots lie past the game's 100 courses, beyond courselib's type table; each
# is laid out as a type 1 course and then given its own slot number.
EDITOR_TYPE_SLOT = 0


def practice(slot, pieces, camera, radius=12):
    rec = course(EDITOR_TYPE_SLOT, pieces, camera=camera, radius=radius, height=6)
    rec["courseLevel"] = slot
    return rec


def courses():
    c = {}
    # 101: a plain lane.
    c[100] = practice(100, lane(4), camera=(0, 3))
    # 102: one bend to the right.
    c[101] = practice(101, [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("FloorCorner", 0, 4),
                            piece("Hole", 2, 4, 0, 90)], camera=(1, 3))
    # 103: a ramp up to a raised green.
    c[102] = practice(102, [piece("StartPiece", 0, 0), piece("Slope", 0, 3), piece("Floor", 0, 6, 0.5),
                            piece("Hole", 0, 8, 0.5)], camera=(0, 4))
    # 104: the rising door.
    c[103] = practice(103, lane(5, {2: "AutoDoor"}), camera=(0, 4))
    # 105: the speed strip.
    c[104] = practice(104, lane(5, {2: "Booster"}), camera=(0, 4))
    # 106: the jump pad.
    c[105] = practice(105, lane(5, {2: "Jumper"}), camera=(0, 4))
    # 107: wind across the lane.
    c[106] = practice(106, lane(5, {2: "Wind"}), camera=(0, 4))
    # 108: the turntable.
    c[107] = practice(107, lane(5, {2: "RotoSegment"}), camera=(0, 4))
    # 109: crates in the way.
    c[108] = practice(108, lane(5) + [piece("Crate", x, 4, 0.225) for x in (-0.5, 0.5)], camera=(0, 4))
    # 110: a narrow bridge over rough ground.
    c[109] = practice(109, [piece("StartPiece", 0, 0), piece("FloorBridge", 0, 3), piece("Hole", 0, 6)] +
                      [piece("OBGround", x, z) for z in (2, 4) for x in (-2, 2)], camera=(0, 3))
    return c
