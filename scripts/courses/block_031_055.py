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


def run(cells, y=0.0):
    """Plain floor on each (x, z) of `cells`."""
    return [floor(x, z, y) for x, z in cells]


def courses():
    c = {}
    # 31: two lanes: straight through the rising door, or over the bump beside it; then a
    # jog to the cup.
    c[30] = course(30, [piece("StartPiece", 0, 0), floor(0, 2), floor(0, 4), floor(2, 4),
                        piece("AutoDoor", 0, 6), piece("FloorBump", 2, 6), divider(1, 6), divider(1, 8)] +
                   run([(0, 8), (2, 8), (0, 10), (2, 10), (2, 12), (4, 12), (4, 14), (4, 16)]) +
                   [piece("Hole", 4, 18)],
                   camera=(2, 9), radius=18, height=8)
    # 32: a narrow bridge over rough ground, then wind that blows towards more of it; the
    # chest waits in a bay left of the green.
    c[31] = course(31, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBridge", 0, 5), floor(0, 8),
                        piece("Wind", 0, 10)] + run([(-2, 12), (0, 12), (2, 12), (2, 14)]) +
                   [piece("Hole", 2, 16), piece("TreasureBox", -2.4, 12, 0, 90)] +
                   rough([(-2, 4), (-2, 6), (2, 4), (2, 6), (2, 10)]),
                   camera=(0, 8), radius=18, height=8, item=8)
    # 33: a hole in one down the drop: the speed strip on the raised tee, the ramp down, the cup.
    c[32] = course(32, [piece("StartPiece", 0, 0, 0.5), piece("Booster", 0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        floor(0, 8), floor(0, 10), piece("Hole", 0, 12)],
                   camera=(0, 6), radius=15)
    # 34: a hole in one over the bump, with rough ground either side of the fairway.
    c[33] = course(33, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBump", 0, 4), floor(0, 6),
                        piece("Hole", 0, 8)] + rough([(x, z) for z in (2, 4, 6) for x in (-2, 2)]),
                   camera=(0, 4), radius=12)
    # 35: across the turntable, past a crate and round the corner to the cup.
    c[34] = course(34, [piece("StartPiece", 0, 0), floor(0, 2), floor(0, 4), piece("RotoSegment", 0, 6)] +
                   run([(0, 8), (0, 10), (2, 12)]) + [piece("FloorCorner", 0, 12), piece("Hole", 4, 12),
                                                      crate(0.5, 8.4)],
                   camera=(1, 7), radius=17, height=8)
    # 36: a fork: the jump pad hops the rough ground; the lane on the right goes round over
    # a bump. Then a jog left and back to the cup.
    c[35] = course(35, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2),
                        piece("Jumper", 0, 4), floor(2, 4), piece("FloorBump", 2, 6), divider(1, 4), divider(1, 6)] +
                   run([(0, 8), (2, 8), (0, 10), (0, 12), (-2, 12), (-2, 14), (-2, 16), (-2, 18), (0, 18),
                        (0, 20)]) + [piece("Hole", 0, 22)] + rough([(0, 6)]),
                   camera=(0, 11), radius=20, height=10)
    # 37: over the hill: up a ramp, wind across the top, down the other side and a jog to the cup.
    c[36] = course(36, [piece("StartPiece", 0, 0), floor(0, 2), piece("Slope", 0, 5), piece("Wind", 0, 8, 0.5),
                        floor(0, 10, 0.5), piece("Slope", 0, 13, 0, 180)] + run([(0, 16), (2, 16), (2, 18)]) +
                   [piece("Hole", 2, 20)],
                   camera=(1, 10), radius=20, height=10)
    # 38: the speed strip sends the ball round the wide curve and a corner back up the
    # course, over a bump to the cup; the chest sits in a bay beside the last tiles.
    c[37] = course(37, [piece("StartPiece", 0, 0), piece("Booster", 0, 2), piece("FloorCurve", 1, 5),
                        piece("FloorCorner", 4, 6, 0, 180), floor(4, 8), piece("FloorBump", 4, 10), floor(4, 12),
                        floor(4, 14), piece("Hole", 4, 16), floor(2, 12), piece("TreasureBox", 1.6, 12, 0, 90)],
                   camera=(2, 8), radius=18, height=8, item=9)
    # 39: through the door onto a green strewn with crates, then a jog to the cup.
    c[38] = course(38, [piece("StartPiece", 0, 0), floor(0, 2), piece("AutoDoor", 0, 4)] +
                   [floor(x, z) for z in (6, 8) for x in (0, 2, 4)] +
                   run([(4, 10), (4, 12), (2, 12), (2, 14)]) + [piece("Hole", 2, 16)] +
                   [crate(1.5, 7), crate(2.6, 7.6), crate(3.3, 6.4), crate(4.3, 8.6)],
                   camera=(2, 8), radius=18, height=8)
    # 40: a fork: the narrow bridge straight over the rough, or the lane round it; then up the
    # ramp, through the door on the raised green and a jog to the cup.
    c[39] = course(39, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2), floor(4, 2),
                        piece("FloorBridge", 0, 5), floor(4, 4), floor(4, 6), divider(3, 4), divider(3, 6),
                        floor(0, 8), floor(2, 8), floor(4, 8), piece("Slope", 0, 11),
                        piece("AutoDoor", 0, 14, 0.5)] + run([(0, 16), (2, 16), (2, 18), (2, 20)], 0.5) +
                   [piece("Hole", 2, 22, 0.5)] + rough([(-2, 4), (-2, 6), (2, 4), (2, 6)]),
                   camera=(2, 11), radius=21, height=10)
    # 41: down from the raised tee to a fork: the bridge over the rough, or the lane on the
    # right where the wind blows towards it; then a jog to the cup.
    c[40] = course(40, [piece("StartPiece", 0, 0, 0.5), floor(0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        floor(0, 8), floor(2, 8), floor(4, 8), piece("FloorBridge", 0, 11),
                        piece("Wind", 4, 10, 0, 180), floor(4, 12)] +
                   run([(0, 14), (2, 14), (4, 14), (4, 16), (4, 18), (2, 18)]) + [piece("Hole", 2, 20)] +
                   rough([(-2, 10), (-2, 12), (2, 10), (2, 12)]),
                   camera=(2, 10), radius=20, height=10)
    # 42: over the bump onto the turntable, then two jogs to the right to the cup.
    c[41] = course(41, [piece("StartPiece", 0, 0), floor(0, 2), piece("FloorBump", 0, 4), floor(0, 6),
                        piece("RotoSegment", 0, 8)] +
                   run([(0, 10), (0, 12), (2, 12), (2, 14), (2, 16), (4, 16)]) + [piece("Hole", 4, 18)],
                   camera=(2, 9), radius=18, height=8)
    # 43: the jump pad clears the rough ground to a ledge with the chest in a bay beside it;
    # the lane on the right is the safe way on to the cup.
    c[42] = course(42, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2), piece("Jumper", 0, 4), floor(2, 4),
                        floor(2, 6), divider(1, 4), divider(1, 6)] +
                   run([(-2, 8), (0, 8), (2, 8), (0, 10), (2, 10), (2, 12), (2, 14)]) +
                   [piece("Hole", 2, 16), piece("TreasureBox", -2.4, 8, 0, 90)] + rough([(0, 6)]),
                   camera=(1, 8), radius=18, height=8, item=10)
    # 44: past a crate, wind across the lane, the wide curve to the left and a corner back up
    # to the cup.
    c[43] = course(43, [piece("StartPiece", 0, 0), floor(0, 2), piece("Wind", 0, 4, 0, 180),
                        piece("FloorCurve", -1, 7, 0, 90), piece("FloorCorner", -4, 8, 0, 270), floor(-4, 10),
                        floor(-4, 12), piece("Hole", -4, 14), crate(0.5, 2.6)],
                   camera=(-2, 7), radius=18, height=8)
    # 45: up the ramp, through the door on the raised green, two corners and the drop to the cup.
    c[44] = course(44, [piece("StartPiece", 0, 0), floor(0, 2), piece("Slope", 0, 5), piece("AutoDoor", 0, 8, 0.5),
                        piece("FloorCorner", 0, 10, 0.5), piece("FloorCorner", 2, 10, 0.5, 180),
                        floor(2, 12, 0.5), floor(2, 14, 0.5), piece("Slope", 2, 17, 0, 180), piece("Hole", 2, 20)],
                   camera=(1, 10), radius=20, height=10)
    # 46: a fork: the speed strip down the lane beside the rough, or the safe lane over the
    # turntable; then a jog to the left to the cup.
    c[45] = course(45, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2),
                        piece("Booster", 0, 4), floor(0, 6), floor(0, 8),
                        floor(2, 4), piece("RotoSegment", 2, 6), floor(2, 8),
                        divider(1, 4), divider(1, 6), divider(1, 8)] +
                   run([(0, 10), (2, 10), (0, 12), (0, 14), (-2, 14), (-2, 16)]) + [piece("Hole", -2, 18)] +
                   rough([(-2, 4), (-2, 6), (-2, 8)]),
                   camera=(0, 9), radius=19, height=9)
    # 47: the speed strip over the bump, a jog to the right and crates before the cup.
    c[46] = course(46, [piece("StartPiece", 0, 0), piece("Booster", 0, 2), piece("FloorBump", 0, 4)] +
                   run([(0, 6), (0, 8), (0, 10), (2, 10), (2, 12), (2, 14)]) +
                   [piece("Hole", 2, 16), crate(2.4, 14), crate(1.6, 14.5)],
                   camera=(1, 8), radius=18, height=8)
    # 48: a fork: the bridge straight over the rough, or the long lane round it over a bump,
    # at whose far end the chest waits; then a jog to the left to the cup.
    c[47] = course(47, [piece("StartPiece", 0, 0), floor(0, 2), floor(2, 2), floor(4, 2),
                        piece("FloorBridge", 0, 5), floor(4, 4), piece("FloorBump", 4, 6), divider(3, 4), divider(3, 6)] +
                   run([(0, 8), (2, 8), (4, 8), (4, 10), (0, 10), (0, 12), (-2, 12), (-2, 14)]) +
                   [piece("Hole", -2, 16), piece("TreasureBox", 4, 10.4, 0, 180)] +
                   rough([(-2, 4), (-2, 6), (2, 4), (2, 6)]),
                   camera=(1, 8), radius=18, height=8, item=11)
    # 49: up the ramp, over a narrow bridge above the rough, down the drop and a jog to the cup.
    c[48] = course(48, [piece("StartPiece", 0, 0), piece("Slope", 0, 3), piece("FloorBridge", 0, 7, 0.5),
                        floor(0, 10, 0.5), piece("Slope", 0, 13, 0, 180)] + run([(0, 16), (2, 16), (2, 18)]) +
                   [piece("Hole", 2, 20)] + rough([(-2, 6), (-2, 8), (2, 6), (2, 8)], 0.5),
                   camera=(1, 10), radius=20, height=10)
    # 50: the speed strip, then wind towards the rough ground, and a jog to the cup.
    c[49] = course(49, [piece("StartPiece", 0, 0), floor(0, 2), piece("Booster", 0, 4), floor(0, 6), floor(0, 8),
                        piece("Wind", 0, 10, 0, 180)] + run([(0, 12), (2, 12), (2, 14)]) + [piece("Hole", 2, 16)] +
                   rough([(-2, 8), (-2, 10), (-2, 12)]),
                   camera=(1, 8), radius=18, height=8)
    # 51: down from the raised tee, through the door, round the wide curve and a corner to the cup.
    c[50] = course(50, [piece("StartPiece", 0, 0, 0.5), floor(0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        piece("AutoDoor", 0, 8), piece("FloorCurve", 1, 11), piece("FloorCorner", 4, 12, 0, 180),
                        floor(4, 14), floor(4, 16), piece("Hole", 4, 18)],
                   camera=(2, 9), radius=19, height=9)
    # 52: the jump pad hops a row of crates, the turntable, then a jog to the cup.
    c[51] = course(51, [piece("StartPiece", 0, 0), floor(0, 2), piece("Jumper", 0, 4), floor(0, 6), floor(0, 8),
                        piece("RotoSegment", 0, 10)] + run([(0, 12), (2, 12), (2, 14)]) + [piece("Hole", 2, 16)] +
                   [crate(x, 6.4) for x in (-0.5, 0, 0.5)],
                   camera=(1, 8), radius=18, height=8)
    # 53: rough ground down the middle with a bridge on either side, the chest in a bay off the
    # left one; then a jog to the cup.
    c[52] = course(52, [piece("StartPiece", 0, 0), floor(-2, 2), floor(0, 2), floor(2, 2),
                        piece("FloorBridge", -2, 5), piece("FloorBridge", 2, 5)] +
                   run([(-4, 8), (-2, 8), (0, 8), (2, 8), (0, 10), (0, 12), (2, 12), (2, 14)]) +
                   [piece("Hole", 2, 16), crate(0.5, 10.4), piece("TreasureBox", -4.4, 8, 0, 90)] +
                   rough([(-4, 4), (-4, 6), (0, 4), (0, 6), (4, 4), (4, 6)]),
                   camera=(0, 8), radius=18, height=8, item=15)
    # 54: over the bump, up the ramp and through the wind on the raised green to a jog.
    c[53] = course(53, [piece("StartPiece", 0, 0), piece("FloorBump", 0, 2), floor(0, 4), piece("Slope", 0, 7),
                        floor(0, 10, 0.5), piece("Wind", 0, 12, 0.5)] + run([(0, 14), (2, 14)], 0.5) +
                   [piece("Hole", 2, 16, 0.5)],
                   camera=(1, 8), radius=18, height=8)
    # 55: the door, the speed strip up the ramp, a narrow bridge over the rough and a jog to the cup.
    c[54] = course(54, [piece("StartPiece", 0, 0), floor(0, 2), piece("AutoDoor", 0, 4), piece("Booster", 0, 6),
                        piece("Slope", 0, 9), piece("FloorBridge", 0, 13, 0.5)] +
                   run([(0, 16), (-2, 16), (-2, 18)], 0.5) + [piece("Hole", -2, 20, 0.5)] +
                   rough([(-2, 12), (-2, 14), (2, 12), (2, 14)], 0.5),
                   camera=(-1, 10), radius=20, height=10)
    return c
