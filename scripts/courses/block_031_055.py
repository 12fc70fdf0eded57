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


def fairway(x, z0, z1, y=0.0):
    """Tiles z0..z1 (inclusive) of the lane at x, in the longest floor pieces that fit."""
    ps, z = [], z0
    while z <= z1:
        left = (z1 - z) // 2 + 1
        if left >= 3:
            ps.append(piece("FloorLong3", x, z + 2, y))
            z += 6
        elif left == 2:
            ps.append(piece("FloorLong", x, z + 1, y))
            z += 4
        else:
            ps.append(floor(x, z, y))
            z += 2
    return ps


def courses():
    c = {}
    # 31: two lanes from the tee: straight through the rising door, or over the bump beside
    # it; they meet on a long fairway to the cup.
    c[30] = course(30, [piece("StartPiece", 0, 0), floor(2, 0), floor(0, 2), floor(2, 2),
                        piece("AutoDoor", 0, 4), piece("FloorBump", 2, 4), divider(1, 4), divider(1, 6),
                        floor(0, 6), floor(2, 6), floor(2, 8)] + fairway(0, 8, 12) + [piece("Hole", 0, 14)],
                   camera=(1, 7), radius=16, height=8)
    # 32: a narrow bridge over rough ground, then wind that blows towards more of it; the
    # chest waits in a bay left of the fairway.
    c[31] = course(31, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBridge", 0, 5), floor(0, 8),
                        piece("Wind", 0, 10), floor(-2, 12), piece("TreasureBox", -2.4, 12, 0, 90)] +
                   fairway(0, 12, 16) + [piece("Hole", 0, 18)] +
                   rough([(-2, 4), (-2, 6), (2, 4), (2, 6), (2, 10)]),
                   camera=(0, 9), radius=19, height=9, item=8)
    # 33: a hole in one down the drop: the speed strip on the raised tee, the ramp down, the cup.
    c[32] = course(32, [piece("StartPiece", 0, 0, 0.5), piece("Booster", 0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        floor(0, 8), floor(0, 10), piece("Hole", 0, 12)],
                   camera=(0, 6), radius=15)
    # 34: a hole in one over the bump, with rough ground either side of the fairway.
    c[33] = course(33, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBump", 0, 4), floor(0, 6),
                        piece("Hole", 0, 8)] + rough([(x, z) for z in (2, 4, 6) for x in (-2, 2)]),
                   camera=(0, 4), radius=12)
    # 35: the turntable sweeps the left half of a wide green beside the line to the cup; a
    # bump and a crate guard the rest of it.
    c[34] = course(34, [piece("StartPiece", 2, 0), floor(0, 2), floor(2, 2), piece("RotoSegment", 0, 4),
                        floor(2, 4), floor(0, 6), piece("FloorBump", 2, 6), crate(0.3, 6.6)] +
                   fairway(2, 8, 18) + [piece("Hole", 2, 20)],
                   camera=(1, 10), radius=20, height=9)
    # 36: a fork: the jump pad hops the rough ground; the lane on the right goes round over
    # a bump. Then a long fairway with a bump and wind to the cup.
    c[35] = course(35, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2),
                        piece("Jumper", 0, 4), floor(2, 4), piece("FloorBump", 2, 6), divider(1, 4), divider(1, 6),
                        floor(2, 8)] + fairway(0, 8, 18) + [piece("FloorBump", 0, 20)] + fairway(0, 22, 24) +
                   [piece("Wind", 0, 26)] + fairway(0, 28, 30) + [piece("Hole", 0, 32)] + rough([(0, 6)]),
                   camera=(0, 16), radius=24, height=12)
    # 37: over the hill: up a ramp, wind across the top, down the other side to the cup.
    c[36] = course(36, [piece("StartPiece", 0, 0), floor(0, 2), piece("Slope", 0, 5), piece("Wind", 0, 8, 0.5),
                        floor(0, 10, 0.5), piece("Slope", 0, 13, 0, 180)] + fairway(0, 16, 18) +
                   [piece("Hole", 0, 20)],
                   camera=(0, 10), radius=20, height=10)
    # 38: the speed strip into a jump pad that clears the rough ground; the chest sits in a
    # bay beside the landing.
    c[37] = course(37, [piece("StartPiece", 0, 0), floor(0, 2), piece("Booster", 0, 4), piece("Jumper", 0, 6)] +
                   fairway(0, 10, 16) + [piece("Hole", 0, 18), floor(2, 10), piece("TreasureBox", 2.4, 10, 0, 270)] +
                   rough([(0, 8)]),
                   camera=(0, 9), radius=19, height=9, item=9)
    # 39: through the door onto a green strewn with crates, then a long fairway to the cup.
    c[38] = course(38, [piece("StartPiece", 0, 0), floor(0, 2), piece("AutoDoor", 0, 4)] +
                   [floor(x, z) for z in (6, 8) for x in (0, 2, 4)] + fairway(0, 10, 24) + [piece("Hole", 0, 26)] +
                   [crate(2.6, 7), crate(3.4, 7.8), crate(4.2, 6.4), crate(3.0, 8.7)],
                   camera=(0, 13), radius=22, height=11)
    # 40: a fork: the narrow bridge straight over the rough, or the lane round it; then up the
    # ramp, wind on the raised fairway and down again to the cup.
    c[39] = course(39, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2), floor(4, 2),
                        piece("FloorBridge", 0, 5), floor(4, 4), floor(4, 6), divider(3, 4), divider(3, 6),
                        floor(2, 8), floor(4, 8)] + fairway(0, 8, 10) + [piece("Slope", 0, 13)] +
                   fairway(0, 16, 18, 0.5) + [piece("Wind", 0, 20, 0.5, 180)] + fairway(0, 22, 26, 0.5) +
                   [piece("Slope", 0, 29, 0, 180)] + fairway(0, 32, 34) + [piece("Hole", 0, 36)] +
                   rough([(-2, 4), (-2, 6), (2, 4), (2, 6)]),
                   camera=(0, 19), radius=26, height=13)
    # 41: down from the raised tee to a fork: the bridge over the rough, or the lane on the
    # right where the wind blows towards it; then the fairway to the cup.
    c[40] = course(40, [piece("StartPiece", 0, 0, 0.5), floor(0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        floor(0, 8), floor(2, 8), floor(4, 8), piece("FloorBridge", 0, 11),
                        piece("Wind", 4, 10, 0, 180), floor(4, 12), floor(2, 14), floor(4, 14)] +
                   fairway(0, 14, 28) + [piece("Hole", 0, 30)] + rough([(-2, 10), (-2, 12), (2, 10), (2, 12)]),
                   camera=(0, 15), radius=24, height=12)
    # 42: over the bump, then the turntable sweeps the right half of a wide green beside the
    # line to the cup.
    c[41] = course(41, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBump", 0, 4), floor(0, 6),
                        piece("RotoSegment", 2, 6), floor(2, 8)] + fairway(0, 8, 16) + [piece("Hole", 0, 18)],
                   camera=(0, 9), radius=19, height=9)
    # 43: the jump pad clears the rough ground to a ledge with the chest in a bay beside it;
    # the lane on the right is the safe way on to the fairway.
    c[42] = course(42, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2), piece("Jumper", 0, 4), floor(2, 4),
                        floor(2, 6), divider(1, 4), divider(1, 6), floor(-2, 8), floor(2, 8)] +
                   fairway(0, 8, 16) + [piece("Hole", 0, 18), piece("TreasureBox", -2.4, 8, 0, 90)] +
                   rough([(0, 6)]),
                   camera=(0, 9), radius=19, height=9, item=10)
    # 44: wind across the lane towards rough ground, then a long fairway over a bump.
    c[43] = course(43, [piece("StartPiece", 0, 0), floor(0, 2), piece("Wind", 0, 4, 0, 180)] + fairway(0, 6, 18) +
                   [piece("FloorBump", 0, 20)] + fairway(0, 22, 26) + [piece("Hole", 0, 28)] +
                   rough([(-2, 4), (-2, 6)]),
                   camera=(0, 14), radius=23, height=11)
    # 45: up the ramp, through the door on the raised green and down the drop to the fairway.
    c[44] = course(44, [piece("StartPiece", 0, 0), floor(0, 2), piece("Slope", 0, 5), piece("AutoDoor", 0, 8, 0.5),
                        floor(0, 10, 0.5), piece("Slope", 0, 13, 0, 180)] + fairway(0, 16, 24) +
                   [piece("Hole", 0, 26)],
                   camera=(0, 13), radius=22, height=11)
    # 46: a fork: the speed strip down the lane beside the rough, or the safe lane over the
    # turntable; then a fairway over a bump to the cup.
    c[45] = course(45, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2),
                        piece("Booster", 0, 4), floor(0, 6), floor(0, 8),
                        floor(2, 4), piece("RotoSegment", 2, 6), floor(2, 8), floor(2, 10),
                        divider(1, 4), divider(1, 6), divider(1, 8)] + fairway(0, 10, 18) +
                   [piece("FloorBump", 0, 20)] + fairway(0, 22, 28) + [piece("Hole", 0, 30)] +
                   rough([(-2, 4), (-2, 6), (-2, 8)]),
                   camera=(0, 15), radius=24, height=12)
    # 47: the speed strip over the bump, then a fairway past crates to the cup.
    c[46] = course(46, [piece("StartPiece", 0, 0), piece("Booster", 0, 2), piece("FloorBump", 0, 4)] +
                   fairway(0, 6, 18) + [piece("Hole", 0, 20), crate(0.65, 10), crate(-0.65, 12.5)],
                   camera=(0, 10), radius=20, height=9)
    # 48: a fork: the bridge straight over the rough, or the long lane round it over a bump,
    # at whose far end the chest waits; then the fairway to the cup.
    c[47] = course(47, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2), floor(4, 2),
                        piece("FloorBridge", 0, 5), floor(4, 4), piece("FloorBump", 4, 6), divider(3, 4), divider(3, 6),
                        floor(2, 8), floor(4, 8), floor(4, 10), piece("TreasureBox", 4, 10.4, 0, 180)] +
                   fairway(0, 8, 28) + [piece("Hole", 0, 30)] + rough([(-2, 4), (-2, 6), (2, 4), (2, 6)]),
                   camera=(0, 15), radius=24, height=12, item=11)
    # 49: up the ramp, over a narrow bridge above the rough, down the drop and along the fairway.
    c[48] = course(48, [piece("StartPiece", 0, 0), floor(0, 2), piece("Slope", 0, 5), piece("FloorBridge", 0, 9, 0.5),
                        floor(0, 12, 0.5), piece("Slope", 0, 15, 0, 180)] + fairway(0, 18, 20) +
                   [piece("Hole", 0, 22)] + rough([(-2, 8), (-2, 10), (2, 8), (2, 10)], 0.5),
                   camera=(0, 11), radius=20, height=10)
    # 50: the speed strip, then wind towards the rough ground, and the fairway to the cup.
    c[49] = course(49, [piece("StartPiece", 0, 0), floor(0, 2), piece("Booster", 0, 4), floor(0, 6), floor(0, 8),
                        piece("Wind", 0, 10, 0, 180)] + fairway(0, 12, 18) + [piece("Hole", 0, 20)] +
                   rough([(-2, 8), (-2, 10), (-2, 12)]),
                   camera=(0, 11), radius=21, height=10)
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
