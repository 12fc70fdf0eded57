"""Courses 31 to 55: two or three obstacles on one course, and the first forks in the route, a
risky short cut beside a safe way round."""
from courselib import piece, course


def floor(x, z, y=0.0):
    return piece("Floor", x, z, y)


def rough(cells, y=0.0):
    return [piece("OBGround", x, z, y) for x, z in cells]


def divider(x, z, y=0.0):
    """A wall along z on the edge between two lanes that run side by side (x odd)."""
    return piece("Wall", x, z, y, 0)


def crate(x, z, y=0.0):
    return piece("Crate", x, z, y + 0.225)


def fairway(x, z0, z1, y=0.0, axis="z"):
    """Tiles z0..z1 (inclusive) of the lane at x, in the longest floor pieces that fit; with
    axis "x" the lane runs along x instead: x is then the lane's z and z0..z1 its x range."""
    ps, z = [], z0
    while z <= z1:
        left = (z1 - z) // 2 + 1
        size = 3 if left >= 3 else left
        name = {3: "FloorLong3", 2: "FloorLong", 1: "Floor"}[size]
        mid = z + size - 1
        ps.append(piece(name, x, mid, y) if axis == "z" else piece(name, mid, x, y, 90))
        z += 2 * size
    return ps


def courses():
    c = {}
    # 31: two lanes from the tee, through the rising door or over the bump beside it, into the
    # back wall of the cross lane, which runs right to the cup.
    c[30] = course(30, [piece("StartPiece", 0, 0), floor(2, 0), floor(0, 2), floor(2, 2),
                        floor(0, 4), piece("FloorBump", 2, 4), piece("AutoDoor", 0, 6), floor(2, 6),
                        divider(1, 4), divider(1, 6), floor(0, 8), floor(2, 8), piece("FloorLong", 5, 8, 0, 90),
                        piece("Hole", 8, 8)],
                   camera=(5, 5), radius=16, height=8)
    # 32: a narrow bridge over rough ground into the back wall of the cross lane, then wind that
    # blows towards more of it on the way to the cup; the chest waits in a bay left of the bridge.
    c[31] = course(31, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBridge", 0, 5), floor(0, 8),
                        piece("Wind", 2, 8, 0, 180), floor(4, 8), piece("Hole", 6, 8), floor(-2, 8),
                        piece("TreasureBox", -2.4, 8, 0, 90)] +
                   rough([(-2, 4), (-2, 6), (2, 4), (2, 6)]),
                   camera=(0, 9), radius=19, height=9, item=8)
    # 33: a hole in one down the drop: the speed strip on the raised tee, the ramp down, the cup.
    c[32] = course(32, [piece("StartPiece", 0, 0, 0.5), piece("Booster", 0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        floor(0, 8), floor(0, 10), piece("Hole", 0, 12)],
                   camera=(0, 6), radius=15)
    # 34: a hole in one over the bump, with rough ground either side of the fairway.
    c[33] = course(33, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBump", 0, 4), floor(0, 6),
                        piece("Hole", 0, 8)] + rough([(x, z) for z in (2, 4, 6) for x in (-2, 2)]),
                   camera=(0, 4), radius=12)
    # 35: the turntable sweeps the left half of a wide green beside the line, over a bump and on
    # into the back wall of the cross lane, which runs right to the cup.
    c[34] = course(34, [piece("StartPiece", 2, 0), floor(0, 2), floor(2, 2), piece("RotoSegment", 0, 4),
                        floor(2, 4), floor(0, 6), piece("FloorBump", 2, 6), crate(0.3, 6.6), floor(0, 8),
                        floor(2, 8), floor(2, 10), floor(4, 10), piece("FloorLong", 7, 10, 0, 90),
                        piece("Hole", 10, 10)],
                   camera=(5, 5), radius=20, height=9)
    # 36: a fork: the jump pad hops the rough ground; the lane on the right goes round over a
    # bump. Both end against the back wall of a cross lane that runs to a corner, and wind
    # blows across the last lane to the cup.
    c[35] = course(35, [piece("StartPiece", 2, 0), floor(0, 2), floor(2, 2),
                        piece("Jumper", 0, 4), floor(2, 4), piece("FloorBump", 2, 6), divider(1, 4), divider(1, 6),
                        floor(0, 8), floor(2, 8)] + fairway(8, 4, 8, axis="x") +
                   [piece("Wind", 8, 10, 0, 270), piece("FloorLong", 8, 13), piece("Hole", 8, 16)] + rough([(0, 6)]),
                   camera=(4, 7), radius=24, height=12)
    # 37: up the ramp onto the hill, wind across the top into the back wall, then left along the
    # top and down the far side into the cup at its foot.
    c[36] = course(36, [piece("StartPiece", 0, 0), floor(0, 2), piece("Slope", 0, 5), piece("Wind", 0, 8, 0.5, 90),
                        floor(0, 10, 0.5), floor(-2, 10, 0.5), piece("Slope", -5, 10, 0, 90), piece("Hole", -8, 10)],
                   camera=(-3, 6), radius=20, height=10)
    # 38: a fork: the jump pad clears the rough ground to a landing, the lane on the right goes
    # straight; both end against the back wall of the cross lane, which runs left to the cup. The
    # chest sits in a bay left of the landing.
    c[37] = course(37, [piece("StartPiece", 2, 0), floor(0, 2), floor(0, 4), piece("Jumper", 0, 6), floor(0, 10),
                        floor(-2, 10), piece("TreasureBox", -2.4, 10, 0, 90)] + fairway(2, 2, 10) +
                   [divider(1, z) for z in (4, 6, 8, 10)] +
                   [floor(0, 12), floor(2, 12), floor(-2, 12), floor(-4, 12), piece("Hole", -6, 12)] + rough([(0, 8)]),
                   camera=(-2, 6), radius=19, height=9, item=9)
    # 39: through the door into the back wall of a green with crates in a bay off it, along the
    # green to a corner and up the last lane to the cup.
    c[38] = course(38, [piece("StartPiece", 0, 0), floor(0, 2), piece("AutoDoor", 0, 4), divider(1, 4)] +
                   fairway(6, 0, 6, axis="x") + [floor(2, 4), floor(4, 4), floor(6, 8), piece("FloorLong", 6, 11),
                                                 piece("Hole", 6, 14)] +
                   [crate(2.4, 3.6), crate(3.6, 4.2), crate(4.4, 3.4)],
                   camera=(3, 8), radius=22, height=11)
    # 40: the narrow bridge over the rough into the back wall of a cross lane, then up the ramp
    # with wind on the raised lane into another back wall, and along the top and down the drop to
    # the cup at its foot.
    c[39] = course(39, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBridge", 0, 5)] +
                   fairway(8, 0, 6, axis="x") + [piece("Slope", 6, 11), piece("Wind", 6, 14, 0.5, 270),
                                                 floor(6, 16, 0.5), floor(4, 16, 0.5), piece("Slope", 1, 16, 0, 90),
                                                 piece("Hole", -2, 16)] +
                   rough([(-2, 4), (-2, 6), (2, 4), (2, 6)]),
                   camera=(2, 9), radius=26, height=13)
    # 41: down from the raised tee and over the narrow bridge above the rough into the back wall
    # of a cross lane, right to a corner, and through wind up the last lane to the cup.
    c[40] = course(40, [piece("StartPiece", 0, 0, 0.5), floor(0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        piece("FloorBridge", 0, 9)] + fairway(12, 0, 6, axis="x") +
                   [piece("Wind", 6, 14, 0, 90), floor(6, 16), piece("Hole", 6, 18)] +
                   rough([(-2, 8), (-2, 10), (2, 8), (2, 10)]),
                   camera=(3, 9), radius=24, height=12)
    # 42: over the bump into the back wall, the turntable in a bay left of it, and right along
    # the cross lane to the cup at its open end above rough ground.
    c[41] = course(41, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBump", 0, 4), floor(0, 6),
                        piece("RotoSegment", -2, 6), floor(2, 6), piece("FloorLong", 5, 6, 0, 90),
                        piece("Hole", 8, 6)] +
                   rough([(10, 6)]),
                   camera=(4, 4), radius=19, height=9)
    # 43: the jump pad clears the rough ground to the back wall of a cross lane with the chest
    # in a bay left of the landing; the lane on the right is the safe way there. Then right to
    # the cup.
    c[42] = course(42, [piece("StartPiece", 2, 0), floor(0, 2), floor(2, 2), piece("Jumper", 0, 4), floor(2, 4),
                        floor(2, 6), divider(1, 4), divider(1, 6), floor(-2, 8), floor(0, 8), floor(2, 8),
                        floor(4, 8), piece("FloorLong", 7, 8, 0, 90), piece("Hole", 10, 8),
                        piece("TreasureBox", -2.4, 8, 0, 90)] + rough([(0, 6)]),
                   camera=(4, 5), radius=19, height=9, item=10)
    # 44: wind across the lane towards rough ground, into the back wall of a cross lane to a
    # corner, and up the last lane to the cup.
    c[43] = course(43, [piece("StartPiece", 0, 0), floor(0, 2), piece("Wind", 0, 4, 0, 270), floor(0, 6)] +
                   fairway(6, 2, 6, axis="x") + [floor(6, 8), piece("FloorLong", 6, 11), piece("Hole", 6, 14)] +
                   rough([(-2, 4), (-2, 6)]),
                   camera=(3, 7), radius=23, height=11)
    # 45: up the ramp through the door on the raised green into its back wall, along the top to
    # a corner and down the drop to the cup at its foot.
    c[44] = course(44, [piece("StartPiece", 0, 0), floor(0, 2), piece("Slope", 0, 5), piece("AutoDoor", 0, 8, 0.5)] +
                   fairway(10, 0, 6, 0.5, axis="x") + [piece("Slope", 6, 13, 0, 180), piece("Hole", 6, 16)],
                   camera=(3, 8), radius=22, height=11)
    # 46: the speed strip beside rough ground into the back wall, right along a lane past the
    # turntable in a bay to a corner, and up the last lane over a bump to the cup.
    c[45] = course(45, [piece("StartPiece", 0, 0), floor(0, 2), piece("Booster", 0, 4), floor(0, 6)] +
                   fairway(6, 2, 6, axis="x") + [piece("RotoSegment", 2, 4), floor(6, 8), floor(6, 10),
                                                 piece("FloorBump", 6, 12), piece("Hole", 6, 14)] +
                   rough([(-2, 4), (-2, 6)]),
                   camera=(3, 7), radius=24, height=12)
    # 47: the speed strip over the bump and up the lane into the back wall, crates in a bay right
    # of it, and left along the cross lane to the cup.
    c[46] = course(46, [piece("StartPiece", 0, 0), piece("Booster", 0, 2), piece("FloorBump", 0, 4), floor(0, 6),
                        floor(0, 8), floor(0, 10), floor(2, 10), floor(-2, 10), piece("FloorLong", -5, 10, 0, 90),
                        piece("Hole", -8, 10), crate(2.3, 10.4), crate(2.5, 9.5)],
                   camera=(-3, 5), radius=20, height=9)
    # 48: a fork: the bridge straight over the rough, or the long lane round it over a bump, at
    # whose far end the chest waits; the bridge lane ends against the back wall of a lane left to
    # a corner, and the last lane runs up to the cup.
    c[47] = course(47, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2), floor(4, 2),
                        piece("FloorBridge", 0, 5), floor(4, 4), piece("FloorBump", 4, 6), divider(3, 4), divider(3, 6),
                        floor(2, 8), floor(4, 8), floor(4, 10), piece("TreasureBox", 4, 10.4, 0, 180)] +
                   [floor(0, 8)] + fairway(10, -6, 0, axis="x") +
                   [floor(-6, 12), floor(-6, 14), piece("Hole", -6, 16)] + rough([(-2, 4), (-2, 6), (2, 4), (2, 6)]),
                   camera=(-1, 7), radius=24, height=12, item=11)
    # 49: up the ramp and over a narrow bridge above the rough into the raised green's back wall,
    # along the top to a corner and down the drop to the cup at its foot.
    c[48] = course(48, [piece("StartPiece", 0, 0), floor(0, 2), piece("Slope", 0, 5), piece("FloorBridge", 0, 9, 0.5)] +
                   fairway(12, 0, 6, 0.5, axis="x") + [piece("Slope", 6, 15, 0, 180), piece("Hole", 6, 18)] +
                   rough([(-2, 8), (-2, 10), (2, 8), (2, 10)], 0.5),
                   camera=(2, 9), radius=20, height=10)
    # 50: the speed strip into the back wall, then left through wind that blows towards the
    # rough ground on the way to the cup.
    c[49] = course(49, [piece("StartPiece", 0, 0), floor(0, 2), piece("Booster", 0, 4), floor(0, 6), floor(0, 8),
                        piece("Wind", -2, 8, 0, 180), floor(-4, 8), piece("Hole", -6, 8)] +
                   rough([(-2, 6), (-4, 6)]),
                   camera=(-3, 5), radius=21, height=10)
    # 51: the door on the raised tee meets a firm first putt, a drop into a dip, a ridge and a
    # second dip, then a ramp up to a long green and the cup: each dip holds a ball that falls
    # short of the next crest, so every putt starts from the same place.
    c[50] = course(50, [piece("StartPiece", 0, 0, 0.5), floor(0, 2, 0.5), piece("AutoDoor", 0, 4, 0.5),
                        piece("Slope", 0, 7, 0, 180), piece("Slope", 0, 11), piece("Slope", 0, 15, 0, 180),
                        piece("Slope", 0, 19)] + fairway(0, 22, 26, 0.5) + [piece("Hole", 0, 28, 0.5)],
                   camera=(0, 14), radius=23, height=11)
    # 52: the jump pad hops the rough ground; the turntable sweeps a bay beside the landing,
    # and a dip past it holds the ball for a putt up to the green and the cup.
    c[51] = course(51, [piece("StartPiece", 0, 0), floor(0, 2), piece("Jumper", 0, 4), floor(0, 8),
                        piece("RotoSegment", -2, 8), piece("Slope", 0, 11, -0.5, 180), piece("Slope", 0, 15, -0.5)] +
                   fairway(0, 18, 18) + [piece("Hole", 0, 20)] + rough([(0, 6)]),
                   camera=(0, 9), radius=19, height=9)
    # 53: rough ground with a bridge straight ahead of the tee and another beyond the rough on
    # the right, the chest in a bay off the first; then two dips, each holding a putt that
    # falls short of the next crest, and a ramp up to a long green and the cup.
    c[52] = course(52, [piece("StartPiece", 0, 0), floor(2, 2), floor(0, 2), floor(4, 2),
                        piece("FloorBridge", 0, 5), piece("FloorBridge", 4, 5),
                        floor(-2, 8), floor(0, 8), floor(2, 8), floor(4, 8), piece("TreasureBox", -2.4, 8, 0, 90),
                        piece("Slope", 0, 11, -0.5, 180), piece("Slope", 0, 15, -0.5),
                        piece("Slope", 0, 19, -0.5, 180), piece("Slope", 0, 23, -0.5)] +
                   fairway(0, 26, 32) + [piece("Hole", 0, 34)] +
                   rough([(-2, 4), (-2, 6), (2, 4), (2, 6), (6, 4), (6, 6)]),
                   camera=(2, 16), radius=24, height=12, item=15)
    # 54: over the bump and up the ramp into the wind on the raised fairway, which holds a
    # firm putt to the right rail on its way down into a dip; from there a putt up to the green
    # and the cup.
    c[53] = course(53, [piece("StartPiece", 0, 0), piece("FloorBump", 0, 2), piece("Slope", 0, 5),
                        piece("Wind", 0, 8, 0.5), piece("Slope", 0, 11, 0, 180), piece("Slope", 0, 15)] +
                   fairway(0, 18, 20, 0.5) + [piece("Hole", 0, 22, 0.5)],
                   camera=(0, 10), radius=20, height=9)
    # 55: the door meets a firm first putt and a dip holds it; then a narrow bridge over the
    # rough and wind that holds the ball to the right rail on its way into a second dip, and
    # the speed strip up the ramp to the raised green and its cup.
    c[54] = course(54, [piece("StartPiece", 0, 0), floor(0, 2), piece("AutoDoor", 0, 4),
                        piece("Slope", 0, 7, -0.5, 180), piece("Slope", 0, 11, -0.5), piece("FloorBridge", 0, 15),
                        piece("Wind", 0, 18), piece("Slope", 0, 21, -0.5, 180), piece("Slope", 0, 25, -0.5),
                        piece("Booster", 0, 28), piece("Slope", 0, 31), floor(0, 34, 0.5), piece("Hole", 0, 36, 0.5)] +
                   rough([(-2, 14), (-2, 16), (2, 14), (2, 16)]),
                   camera=(0, 18), radius=23, height=11)
    return c
