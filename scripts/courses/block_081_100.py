"""Courses 81 to 100, the finale under the earth sky: the course floats in space, so rough
ground and open edges drop the ball off the course. Longer courses with several stages,
obstacles combined and more than one route; 100 is a tour of every kind.

Positions are given in tiles (i, j): tile (i, j) is centred on x = 2i, z = 2j."""
import math

from courselib import piece, course


def T(name, i, j, h=0.0, yaw=0):
    """A one-tile piece on tile (i, j)."""
    return piece(name, 2 * i, 2 * j, h, yaw)


def Z2(name, i, j, h=0.0, yaw=0):
    """A two-tile piece along z covering tiles (i, j) and (i, j + 1)."""
    return piece(name, 2 * i, 2 * j + 1, h, yaw)


def X2(name, i, j, h=0.0, yaw=90):
    """A two-tile piece along x covering tiles (i, j) and (i + 1, j)."""
    return piece(name, 2 * i + 1, 2 * j, h, yaw)


def C2(i, j, h=0.0, yaw=0):
    """The wide curve on the 2 x 2 tiles from (i, j) to (i + 1, j + 1)."""
    return piece("FloorCurve", 2 * i + 1, 2 * j + 1, h, yaw)


def floors(cells, h=0.0):
    return [T("Floor", i, j, h) for i, j in cells]


def rough(cells, h=0.0):
    return [T("OBGround", i, j, h) for i, j in cells]


def crate(x, z, h=0.0):
    return piece("Crate", x, z, h + 0.225)


def chest(i, j, side, h=0.0):
    """The chest at the far side of bay tile (i, j), facing back into the bay; side is the
    direction (+1 or -1 along x) the bay opens away from the fairway."""
    return piece("TreasureBox", 2 * i + 0.4 * side, 2 * j, h, 270 if side > 0 else 90)


def void(cells, sides):
    """Open edges: no wall on `sides` ((di, dj) pairs) of each of the cells, so a ball that
    leaves there falls into space."""
    return tuple(((c, s)) for c in cells for s in sides)


def dipz(i, j, h):
    """A dip along +z on tiles (i, j) to (i, j + 3): down half a metre from h and up again.
    A ball that rolls into it comes to rest where the two slopes meet, z = 2j + 3, over a
    wide range of speeds, so the next stroke starts from a known place."""
    return [Z2("Slope", i, j, h - 0.5, 180), Z2("Slope", i, j + 2, h - 0.5)]


def chute(i, j, h=0.0, yaw=0):
    """Walls that narrow tile (i, j) and the cup's tile after it (heading `yaw`: 0 is +z, 90
    +x, 270 -x) to a chute 0.7 m wide, with a funnel at its mouth: a putt that enters it
    runs straight over the cup, wherever across the lane it started."""
    a = math.radians(yaw)
    fx, fz, rx, rz = math.sin(a), math.cos(a), math.cos(a), -math.sin(a)
    splay = math.degrees(math.atan2(0.55, 1.2))
    out = []
    for side in (-1, 1):
        for u, v, turn, length in ((0.45, 1.6, 0, 1.4), (0.725, -0.4, -side * splay, 0.66)):
            x = 2 * i + side * u * rx + v * fx
            z = 2 * j + side * u * rz + v * fz
            out.append(piece("Wall", round(x, 3), round(z, 3), h, round((yaw + turn) % 360, 2), (1, 1, length)))
    return out


def courses():
    c = {}
    H = 0.5

    # 81: the door, then the fork: the narrow bridge over rough ground straight on, or the
    # lane on the right with a speed strip and a bump; both meet before a dip, and a bump
    # and a second dip lead to the chute before the cup.
    # The tee stands in the middle of a tee box three tiles wide.
    p = [T("StartPiece", 0, 0), T("Floor", -1, 0), T("Floor", 1, 0), T("Floor", 0, 1), T("AutoDoor", 0, 2)]
    p += floors([(i, j) for j in (3, 4) for i in (-1, 0, 1, 2)])
    p += [Z2("FloorBridge", 0, 5), T("Booster", 2, 5), T("FloorBump", 2, 6)]
    p += rough([(-1, 5), (-1, 6), (1, 5), (1, 6)])
    p += floors([(0, 7), (1, 7), (2, 7), (0, 8)]) + dipz(0, 9, 0) + [T("FloorBump", 0, 13)] + dipz(0, 14, 0)
    p += [T("Floor", 0, 18), T("Hole", 0, 19)] + chute(0, 18)
    c[80] = course(80, p, camera=(0, 9), radius=18, height=10)

    # 82: up a ramp to two flat tiles where a firm putt comes to rest, then the jump pad
    # across a gap and wind at the players' back that carries the ball into a dip; a
    # crosswind, a second dip and the chute before the cup. The chest waits in the bay left
    # of the landing.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), Z2("Slope", 0, 2), T("Floor", 0, 4, H), T("Floor", 0, 5, H)]
    p += [T("Jumper", 0, 6, H)] + rough([(0, 7)], H) + floors([(0, 8), (0, 9), (-1, 8)], H)
    p += [T("Wind", 0, 10, H, 270), chest(-1, 8, -1, H)] + dipz(0, 11, H) + [T("Wind", 0, 15, H)]
    p += dipz(0, 16, H) + [T("Floor", 0, 20, H), T("Hole", 0, 21, H)] + chute(0, 20, H)
    c[81] = course(81, p, camera=(0, 11), radius=20, height=11, item=21)

    # 83: a lane past the turntable in its bay, a corner onto an alley past crates, and
    # two corners back to a cup in line with the tee, against the end wall of the last
    # straight.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), T("Floor", 0, 2), T("RotoSegment", -1, 2), T("Floor", 0, 3)]
    p += [T("FloorCorner", 0, 4), T("Floor", 1, 4), T("Floor", 2, 4), T("FloorCorner", 3, 4, 0, 180), T("Floor", 3, 5)]
    p += [T("FloorCorner", 3, 6, 0, 90), T("Floor", 2, 6), T("Floor", 1, 6), T("Hole", 0, 6)]
    p += [crate(2.6, 8.65), crate(4.4, 7.25)]
    c[82] = course(82, p, camera=(2, 8), radius=18, height=11)

    # 84: through the door on the raised tee into a dip, then the narrow bridge or the safe
    # way round it to a second dip, a speed strip up the ramp to a third on the high green,
    # and a last dip before the cup.
    p = [T("StartPiece", 0, 0, H), T("Floor", 0, 1, H), T("AutoDoor", 0, 2, H)] + dipz(0, 3, H)
    p += floors([(0, 7), (1, 7), (2, 7), (2, 8), (2, 9), (0, 10), (1, 10), (2, 10)], H)
    p += [Z2("FloorBridge", 0, 8, H)] + rough([(-1, 8), (-1, 9), (1, 8), (1, 9)], H) + dipz(0, 11, H)
    p += [T("Booster", 0, 15, H), Z2("Slope", 0, 16, H)] + dipz(0, 18, 1.0) + [T("Floor", 0, 22, 1.0)]
    p += dipz(0, 23, 1.0) + [T("Floor", 0, 27, 1.0), T("Hole", 0, 28, 1.0)] + chute(0, 27, 1.0)
    c[83] = course(83, p, camera=(1, 13), radius=22, height=12)

    # 85: wind over an open edge, a bump, a jog left, then a lane past the turntable in
    # its bay and a second wind towards the other open edge, a dip, a bump and a second dip
    # before the chute to the cup; the chest sits in the bay right of the jog.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), T("Wind", 0, 2), T("Floor", 0, 3), T("FloorBump", 0, 4)]
    p += floors([(0, 5), (-1, 5), (-1, 6), (1, 5), (-1, 7)]) + [T("RotoSegment", 0, 7), T("Floor", -1, 8)]
    p += [T("Wind", -1, 9, 0, 180), T("Floor", -1, 10), chest(1, 5, 1)] + dipz(-1, 11, 0)
    p += [T("FloorBump", -1, 15)] + dipz(-1, 16, 0) + [T("Floor", -1, 20), T("Hole", -1, 21)] + chute(-1, 20)
    edges = void([(0, 2), (0, 3)], [(1, 0)]) + void([(-1, 9), (-1, 10)], [(-1, 0)])
    c[84] = course(84, p, camera=(0, 11), radius=22, height=12, open_edges=edges, item=22)

    # 86: a gate of crates in the alley, the curve onto a speed strip straight into the
    # jump pad over a gap, a landing strip and two corners back, whose rails leave the
    # ball against the outer wall of the last straight, a long putt from the cup.
    p = [T("StartPiece", 0, 0), Z2("FloorLong", 0, 1), T("Floor", 0, 3), C2(0, 4)]
    p += [crate(-0.7, 3.6), crate(0.7, 4.4)]
    p += [T("Booster", 2, 5, 0, 90), T("Jumper", 3, 5, 0, 90)] + rough([(4, 5)])
    p += floors([(5, 5), (6, 5)]) + [T("FloorCorner", 7, 5, 0, 180)] + floors([(7, 6), (7, 7)])
    p += [T("FloorCorner", 7, 8, 0, 90)] + floors([(6, 8), (5, 8), (4, 8), (3, 8)]) + [T("Hole", 2, 8)]
    c[85] = course(85, p, camera=(4, 10), radius=22, height=13)

    # 87: down from the raised tee to a fork: two bumps straight on (the first stops the
    # ball that comes down the drop), the door on the lane to the left, rough ground
    # between; then up the ramp to the raised green with the turntable in a bay beside it,
    # and two dips with a bump between before the chute to the cup.
    p = [T("StartPiece", 0, 0, H), T("Floor", 0, 1, H), Z2("Slope", 0, 2, 0, 180)]
    p += floors([(-2, 4), (-1, 4), (0, 4)]) + [T("AutoDoor", -2, 5), T("Floor", -2, 6)]
    p += [T("FloorBump", 0, 5), T("FloorBump", 0, 6)] + rough([(-1, 5), (-1, 6)])
    p += floors([(-2, 7), (-1, 7), (0, 7)]) + [Z2("Slope", 0, 8), T("RotoSegment", 1, 10, H), T("Floor", 0, 10, H)]
    p += dipz(0, 11, H) + [T("FloorBump", 0, 15, H)] + dipz(0, 16, H)
    p += [T("Floor", 0, 20, H), T("Hole", 0, 21, H)] + chute(0, 20, H)
    c[86] = course(86, p, camera=(0, 11), radius=21, height=12)

    # 88: the leap: a speed strip into the jump pad over rough ground, or the slow lane
    # round it past a crate, into a dip; a headwind, a second dip and the chute to the cup.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), T("Booster", 0, 2), T("Jumper", 0, 3)] + rough([(0, 4)])
    p += floors([(1, 1), (1, 2), (1, 3), (1, 4), (1, 5), (0, 5), (0, 6)]) + [crate(2, 6)] + dipz(0, 7, 0)
    p += [T("Wind", 0, 11, 0, 180)] + dipz(0, 12, 0) + [T("Floor", 0, 16), T("Hole", 0, 17)] + chute(0, 16)
    c[87] = course(87, p, camera=(0, 7), radius=16, height=9)

    # 89: a corner into a tailwind that carries the ball into the corner back, where it
    # stops; a dip, a bump, a crosswind over an open edge and a second dip before the cup.
    p = [T("StartPiece", 0, 0, H), T("Floor", 0, 1, H), T("FloorCorner", 0, 2, H), T("Wind", 1, 2, H)]
    p += [T("FloorCorner", 2, 2, H, 180)] + dipz(2, 3, H) + [T("FloorBump", 2, 7, H), T("Wind", 2, 8, H)]
    p += dipz(2, 9, H) + [T("Floor", 2, 13, H), T("Hole", 2, 14, H)] + chute(2, 13, H)
    edges = void([(2, 8)], [(1, 0)])
    c[88] = course(88, p, camera=(2, 7), radius=17, height=10, open_edges=edges)

    # 90: a hole in one over a bump and through the speed strip, rough ground either side.
    p = [T("StartPiece", 0, 0), T("FloorBump", 0, 1), T("Booster", 0, 2), T("Floor", 0, 3), T("Hole", 0, 4)]
    p += rough([(-1, 2), (1, 2), (-1, 3), (1, 3)])
    c[89] = course(89, p, camera=(0, 5), radius=13, height=7)

    # 91: two turntables in bays either side of a jog: the lane runs past the first, the
    # jog is a putt across, and the last lane runs past the second to a cup against the
    # end wall.
    p = [T("StartPiece", 0, 0)] + floors([(0, 1), (0, 2), (0, 3), (0, 4), (1, 4), (1, 5), (1, 6), (1, 7)])
    p += [T("RotoSegment", 1, 2), T("RotoSegment", 0, 6), T("Hole", 1, 8)]
    c[90] = course(90, p, camera=(1, 6), radius=16, height=10)

    # 92: a crosswind over an open edge before a dip, the narrow bridge over rough ground,
    # a second dip and a tailwind to the cup.
    p = [T("StartPiece", 0, 0, H), T("Floor", 0, 1, H), T("Wind", 0, 2, H)] + dipz(0, 3, H)
    p += [Z2("FloorBridge", 0, 7, H)] + rough([(-1, 7), (-1, 8), (1, 7), (1, 8)], H)
    p += dipz(0, 9, H) + [T("Floor", 0, 13, H), T("Wind", 0, 14, H, 270), T("Hole", 0, 15, H)]
    edges = void([(0, 2)], [(1, 0)])
    c[91] = course(91, p, camera=(0, 7), radius=15, height=9, open_edges=edges)

    # 93: the long climb: a speed strip up the first ramp to the door at its top, a wide
    # landing and a jog to the second ramp, crates beside the line on the top green, then
    # two dips with a headwind between before the chute to the cup; the chest in the bay
    # left of the landing.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), T("Booster", 0, 2), Z2("Slope", 0, 3), T("AutoDoor", 0, 5, H)]
    p += floors([(i, j) for j in (6, 7) for i in (-1, 0, 1)] + [(-2, 6), (0, 8), (1, 8)], H) + [Z2("Slope", 1, 9, H)]
    p += floors([(1, 11), (2, 11), (2, 12), (1, 12)], 1.0) + dipz(1, 13, 1.0) + [T("Wind", 1, 17, 1.0, 180)]
    p += dipz(1, 18, 1.0) + [T("Floor", 1, 22, 1.0), T("Hole", 1, 23, 1.0)] + chute(1, 22, 1.0)
    p += [crate(4.5, 22.4, 1.0), crate(4.4, 24.3, 1.0), chest(-2, 6, -1, H)]
    c[92] = course(92, p, camera=(1, 12), radius=22, height=13, item=23)

    # 94: a wide green round a hole of rough ground, a bump on each lane beside it and a
    # crate in a bay off each lane; the cup in the middle of the far green.
    p = [T("StartPiece", 0, 0)]
    p += floors([(i, j) for j in (1, 2, 5) for i in (-1, 0, 1)] + [(-1, 6), (1, 6), (-1, 4), (1, 3), (-2, 4), (2, 3)])
    p += [T("FloorBump", -1, 3), T("FloorBump", 1, 4)] + rough([(0, 3), (0, 4)])
    p += [crate(-4.3, 8), crate(4.3, 6), T("Hole", 0, 6)]
    c[93] = course(93, p, camera=(0, 6), radius=17, height=10)

    # 95: down from the raised tee, a corner onto the speed strip and a corner back up to
    # the cup.
    p = [T("StartPiece", 0, 0, H), Z2("Slope", 0, 1, 0, 180), T("Floor", 0, 3), T("FloorCorner", 0, 4)]
    p += [T("Booster", 1, 4, 0, 90), T("FloorCorner", 2, 4, 0, 180), T("Floor", 2, 5), T("Floor", 2, 6)]
    p += [T("Hole", 2, 7)]
    c[94] = course(94, p, camera=(1, 7), radius=16, height=10)

    # 96: the gauntlet: a bump on an open lane, the door where the first putt meets its
    # window, then wind that blows a careless ball into the turntable in the bay beside it;
    # three dips (a bump, then wind over an open edge between them) before the chute to the
    # cup.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), T("FloorBump", 0, 2), T("Floor", 0, 3), T("AutoDoor", 0, 4)]
    p += floors([(0, 5), (0, 6)]) + [T("Wind", 0, 7), T("Floor", 0, 8), T("RotoSegment", 1, 8)]
    p += floors([(0, 9), (0, 10)]) + dipz(0, 11, 0) + [T("FloorBump", 0, 15)] + dipz(0, 16, 0)
    p += [T("Wind", 0, 20, 0, 180)] + dipz(0, 21, 0) + [T("Floor", 0, 25), T("Hole", 0, 26)] + chute(0, 25)
    edges = void([(0, 1), (0, 2), (0, 3)], [(-1, 0)]) + void([(0, 20)], [(-1, 0)])
    c[95] = course(95, p, camera=(0, 11), radius=21, height=12, open_edges=edges)

    # 97: the jump over the island green into the dip beyond it, crates along the island's
    # right side, or the long way round over the bridge; a bump, a second dip, a headwind and
    # a third dip before the chute to the cup.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), T("Booster", 0, 2), T("Jumper", 0, 3)] + rough([(0, 4)])
    p += floors([(0, 5), (1, 5), (0, 6), (1, 6), (0, 7), (1, 7)]) + [crate(2.5, 12.2), crate(2.6, 10.4)]
    p += dipz(0, 8, 0) + [T("FloorBump", 0, 12)] + dipz(0, 13, 0) + [T("Wind", 0, 17, 0, 180)] + dipz(0, 18, 0)
    p += [T("Floor", 0, 22), T("Hole", 0, 23)] + chute(0, 22)
    p += floors([(-1, 1), (-1, 2), (-1, 3), (-1, 6)]) + [Z2("FloorBridge", -1, 4)] + rough([(-2, 4), (-2, 5)])
    c[96] = course(96, p, camera=(0, 7), radius=17, height=10)

    # 98: the climb and turn: up a ramp, a corner onto a speed strip along the top, the
    # corner back, the drop and the jump pad over a gap to a landing, a dip and the chute to
    # the cup; the chest in the bay below the top.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), Z2("Slope", 0, 2), T("FloorCorner", 0, 4, H)]
    p += [T("Booster", 1, 4, H, 90), T("Floor", 2, 4, H), T("FloorCorner", 3, 4, H, 180), T("Floor", 3, 5, H)]
    p += [T("Floor", 2, 3, H), piece("TreasureBox", 4, 5.6, H, 0)]
    p += [Z2("Slope", 3, 6, 0, 180), T("Floor", 3, 8), T("Jumper", 3, 9)] + rough([(3, 10)])
    p += floors([(3, 11), (3, 12), (3, 13)]) + dipz(3, 14, 0) + [T("Floor", 3, 18), T("Hole", 3, 19)] + chute(3, 18)
    c[97] = course(97, p, camera=(2, 12), radius=23, height=13, item=24)

    # 99: the door, then two narrow bridges side by side over rough ground; the right one
    # lines up with the tee over a bump into a dip, the left one leads round by the lane
    # behind it; a crosswind over an open edge, a second dip and the chute to the cup.
    # The tee box is two tiles wide, the tee on its right, in line with the door.
    p = [T("StartPiece", 1, 0), T("Floor", 1, 1), T("AutoDoor", 1, 2), T("Floor", 0, 0), T("Floor", 0, 1)]
    p += floors([(i, j) for j in (3, 4) for i in (-1, 0, 1)])
    p += [Z2("FloorBridge", -1, 5), Z2("FloorBridge", 1, 5)]
    p += rough([(-2, 5), (-2, 6), (0, 5), (0, 6), (2, 5), (2, 6)])
    p += floors([(-1, 7), (0, 7), (0, 8), (1, 8), (1, 9)]) + [T("FloorBump", 1, 7)] + dipz(1, 10, 0)
    p += [T("Wind", 1, 14)] + dipz(1, 15, 0) + [T("Floor", 1, 19), T("Hole", 1, 20)] + chute(1, 19)
    edges = void([(1, 14)], [(1, 0)])
    c[98] = course(98, p, camera=(1, 9), radius=19, height=10, open_edges=edges)

    # 100: the grand tour. The door on the way out, a speed strip up the ramp, a corner
    # onto the raised straight, the bridge over rough ground, wind across the straight before
    # the drop, a bump, the jump pad over the last gap (or the slow lane round it past crates)
    # and two corners back to the cup.
    p = [T("StartPiece", 0, 0), T("Floor", 0, 1), T("AutoDoor", 0, 2), T("Floor", 0, 3), T("Booster", 0, 4)]
    p += [Z2("Slope", 0, 5), T("FloorCorner", 0, 7, H), T("Floor", 1, 7, H)]
    p += [X2("FloorBridge", 2, 7, H)] + rough([(2, 6), (3, 6), (2, 8), (3, 8)], H) + [T("Wind", 4, 7, H, 90)]
    p += [X2("Slope", 5, 7, 0, 270), T("FloorCorner", 7, 7, 0, 180), T("FloorBump", 7, 8), T("Floor", 7, 9)]
    p += [T("Jumper", 7, 10)] + rough([(7, 11)])
    p += floors([(8, 9), (8, 10), (8, 11), (8, 12), (7, 12)]) + [crate(16.4, 20.2), crate(15.6, 22.6)]
    p += [T("FloorCorner", 7, 13, 0, 90)] + floors([(6, 13), (5, 13)])
    p += [T("FloorCorner", 4, 13, 0, 270), T("Floor", 4, 14), T("Hole", 4, 15)]
    c[99] = course(99, p, camera=(5, 15), radius=30, height=17)
    return c
