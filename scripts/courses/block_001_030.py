"""Courses 1 to 30: the controls, then each obstacle alone, then pairs of them."""
from courselib import piece, course, lane


def courses():
    c = {}
    # 1-3: straight lanes of growing length and a wide green.
    c[0] = course(0, lane(4), camera=(0, 3))
    # 2 opens on a tee box three tiles wide, so it does not look like 1.
    c[1] = course(1, lane(6) + [piece("Floor", -2, 0), piece("Floor", 2, 0)], camera=(0, 5), radius=13)
    wide = [piece("StartPiece", -1 * 2, 0), piece("Floor", 0, 0)] + [piece("Floor", x, z) for z in (2, 4) for x in (-2, 0)] + \
        [piece("Floor", -2, 6), piece("Hole", 0, 6)]
    c[2] = course(2, wide, camera=(-1, 3), radius=12)
    # 4: one bend to the right.
    bend = [piece("StartPiece", 0, 0), piece("FloorCorner", 0, 2), piece("Hole", 2, 2)]
    c[3] = course(3, bend, camera=(1, 1), radius=10)
    # 5: a ramp up to a raised green.
    ramp = [piece("StartPiece", 0, 0), piece("Slope", 0, 3), piece("Floor", 0, 6, 0.5), piece("Hole", 0, 8, 0.5)]
    c[4] = course(4, ramp, camera=(0, 4), radius=12)
    # 6: the speed strip; the chest waits in a side bay.
    boost = lane(5, {2: "Booster"}) + [piece("Floor", 2, 2), piece("TreasureBox", 2.4, 2, 0, 270)]
    c[5] = course(5, boost, camera=(0, 4), radius=12, item=12)
    # 7: a bump across the lane.
    c[6] = course(6, lane(5, {2: "FloorBump"}), camera=(0, 4), radius=12)
    # 8: the rising door.
    c[7] = course(7, lane(5, {2: "AutoDoor"}), camera=(0, 4), radius=12)
    # 9: the jump pad.
    c[8] = course(8, lane(5, {2: "Jumper"}), camera=(0, 4), radius=12)
    # 10: wind across the lane.
    c[9] = course(9, lane(5, {2: "Wind"}), camera=(0, 4), radius=12)
    # 11: the turntable, in a bay beside the lane: whichever way its paddle points, a firm
    # straight putt passes it, and a pulled one meets it. The cup lies past the reach of one
    # stroke, so the first putt is laid up short of it.
    c[10] = course(10, lane(9) + [piece("Floor", -2, 4), piece("RotoSegment", -2, 6), piece("Floor", -2, 8)],
                   camera=(-1, 7), radius=13)
    # 12: crates in the way: a gate of two past the reach of one stroke, with room to lay up
    # before it. The tee box is two tiles wide, the tee on its left.
    crates = lane(9) + [piece("Floor", 2, 0)] + [piece("Crate", x, 10, 0.225) for x in (-0.7, 0.7)]
    c[11] = course(11, crates, camera=(0, 7), radius=13)
    # 13: a narrow bridge over rough ground.
    bridge = [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("FloorBridge", 0, 5), piece("Floor", 0, 8),
              piece("Hole", 0, 10)] + [piece("OBGround", x, z) for z in (4, 6) for x in (-2, 2)]
    c[12] = course(12, bridge, camera=(0, 5), radius=14)
    # 14: a drop: down a ramp from the raised tee.
    # A long run of flat tiles after the ramp takes the pace the drop gives, so the cup wants a
    # second putt.
    drop = [piece("StartPiece", 0, 0, 0.5), piece("Floor", 0, 2, 0.5), piece("Slope", 0, 5, 0, 180)] + \
        [piece("Floor", 0, z) for z in range(8, 18, 2)] + [piece("Hole", 0, 18)]
    c[13] = course(13, drop, camera=(0, 9), radius=15)
    # 15: rough ground either side of the fairway.
    rough = lane(5) + [piece("OBGround", x, z) for z in (2, 4, 6) for x in (-2, 2)]
    c[14] = course(14, rough, camera=(0, 4), radius=12)
    # 16: the wide curve, chest on the inside of the bend.
    curve = [piece("StartPiece", 0, 0), piece("FloorCurve", 1, 3), piece("Hole", 4, 4), piece("Floor", 4, 6),
             piece("TreasureBox", 4, 6.4, 0, 180)]
    c[15] = course(15, curve, camera=(2, 3), radius=11, item=13)
    # 17-20: two kinds together.
    # 17: the speed strip up the ramp onto a raised green long enough that the cup wants a
    # second putt.
    c[16] = course(16, [piece("StartPiece", 0, 0), piece("Booster", 0, 2), piece("Slope", 0, 5)] +
                   [piece("Floor", 0, z, 0.5) for z in range(8, 18, 2)] + [piece("Hole", 0, 18, 0.5)],
                   camera=(0, 9), radius=14)
    c[17] = course(17, lane(6, {2: "FloorBump", 3: "AutoDoor"}), camera=(0, 5), radius=13)
    # 19: a long lane into the bend, with the turntable in the bay its inside leaves, clear of
    # the line round it: the first putt comes up the lane, the second goes round the corner.
    c[18] = course(18, [piece("StartPiece", 0, 0)] + [piece("Floor", 0, z) for z in (2, 4, 6, 8, 10)] +
                   [piece("FloorCorner", 0, 12), piece("Hole", 2, 12), piece("RotoSegment", 2, 10)],
                   camera=(1, 6), radius=11)
    # 20: wind over the tee's lane, then the narrow bridge and a long green beyond it.
    c[19] = course(19, [piece("StartPiece", 0, 0), piece("Wind", 0, 2), piece("FloorBridge", 0, 5)] +
                   [piece("Floor", 0, z) for z in range(8, 16, 2)] + [piece("Hole", 0, 16)] +
                   [piece("OBGround", x, z) for z in (4, 6) for x in (-2, 2)], camera=(0, 8), radius=14)
    # 21: the door on the first putt, then a long lane on to the cup.
    c[20] = course(20, lane(9, {2: "AutoDoor"}), camera=(0, 8), radius=13)
    # 22: the speed strip carries the ball over a bump.
    c[21] = course(21, lane(6, {2: "Booster", 4: "FloorBump"}), camera=(0, 5), radius=13)
    # 23: a green two tiles wide with a crate either side of the line, then the lane goes on
    # from its right half: a jog the first putt crosses on the diagonal.
    c[22] = course(22, [piece("StartPiece", 0, 0), piece("Floor", 0, 2)] +
                   [piece("Floor", x, z) for z in (4, 6, 8) for x in (0, 2)] +
                   [piece("Floor", 2, z) for z in (10, 12, 14)] + [piece("Hole", 2, 16)] +
                   [piece("Crate", -0.4, 6, 0.225), piece("Crate", 2.5, 4.5, 0.225)], camera=(1, 8), radius=12)
    # 24: wind over a fairway with rough ground either side.
    c[23] = course(23, lane(9, {2: "Wind"}) + [piece("OBGround", x, z) for z in (2, 4, 6, 8, 10, 12, 14)
                                               for x in (-2, 2)], camera=(0, 8), radius=13)
    # 25: the door on the first putt, then up a ramp to a long raised green.
    c[24] = course(24, [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("Floor", 0, 4), piece("AutoDoor", 0, 6),
                        piece("Slope", 0, 9)] + [piece("Floor", 0, z, 0.5) for z in range(12, 18, 2)] +
                   [piece("Hole", 0, 18, 0.5)],
                   camera=(0, 9), radius=14)
    # 26: the jump pad and a bump; the chest waits in a side bay.
    c[25] = course(25, lane(10, {2: "Jumper", 4: "FloorBump"}) + [piece("Floor", 2, 2),
                                                                 piece("TreasureBox", 2.4, 2, 0, 270)],
                   camera=(0, 8), radius=13, item=14)
    # 27: over the jump pad up the lane, a jog to the right across a green two tiles wide and
    # three long, and a lane past a crate to the cup: a putt for each.
    c[26] = course(26, [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("Jumper", 0, 4)] +
                   [piece("Floor", 0, z) for z in (6, 8)] + [piece("Floor", x, z) for z in (10, 12, 14) for x in (0, 2)] +
                   [piece("Floor", 2, z) for z in (16, 18, 20, 22)] + [piece("Hole", 2, 24),
                                                                        piece("Crate", 2.7, 20, 0.225)],
                   camera=(1, 5), radius=14)
    # 28: down from the raised tee onto a narrow bridge, and a green beyond it long enough that
    # the cup wants a second putt.
    c[27] = course(27, [piece("StartPiece", 0, 0, 0.5), piece("Floor", 0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        piece("FloorBridge", 0, 9)] + [piece("Floor", 0, z) for z in (12, 14, 16)] +
                   [piece("Hole", 0, 18)] + [piece("OBGround", x, z) for z in (8, 10) for x in (-2, 2)],
                   camera=(0, 6), radius=15)
    # 29: a bump, then wind across the lane before the cup.
    c[28] = course(28, lane(6, {2: "FloorBump", 3: "Wind"}), camera=(0, 5), radius=13)
    # 30: a speed strip up a ramp onto a raised green that jogs right across a green two tiles
    # wide and three long, then wind across the last lane before the cup: a putt for each.
    h = 0.5
    c[29] = course(29, [piece("StartPiece", 0, 0), piece("Booster", 0, 2), piece("Slope", 0, 5), piece("Floor", 0, 8, h)] +
                   [piece("Floor", x, z, h) for z in (10, 12, 14) for x in (0, 2)] +
                   [piece("Floor", 2, z, h) for z in (16, 20, 22)] +
                   [piece("Wind", 2, 18, h), piece("Hole", 2, 24, h)], camera=(1, 6), radius=15)
    return c

