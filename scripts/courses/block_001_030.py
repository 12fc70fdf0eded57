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
    # straight putt passes it, and a pulled one meets it.
    c[10] = course(10, lane(6) + [piece("Floor", -2, 4), piece("RotoSegment", -2, 6), piece("Floor", -2, 8)],
                   camera=(-1, 5), radius=13)
    # 12: crates in the way.
    # The tee box is two tiles wide, the tee on its left.
    crates = lane(6) + [piece("Floor", 2, 0)] + [piece("Crate", x, 6, 0.225) for x in (-0.5, 0, 0.5)]
    c[11] = course(11, crates, camera=(0, 5), radius=13)
    # 13: a narrow bridge over rough ground.
    bridge = [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("FloorBridge", 0, 5), piece("Floor", 0, 8),
              piece("Hole", 0, 10)] + [piece("OBGround", x, z) for z in (4, 6) for x in (-2, 2)]
    c[12] = course(12, bridge, camera=(0, 5), radius=14)
    # 14: a drop: down a ramp from the raised tee.
    # Two flat tiles after the ramp let the ball the drop has sped up slow to the cup.
    drop = [piece("StartPiece", 0, 0, 0.5), piece("Floor", 0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
            piece("Floor", 0, 8), piece("Floor", 0, 10), piece("Hole", 0, 12)]
    c[13] = course(13, drop, camera=(0, 6), radius=15)
    # 15: rough ground either side of the fairway.
    rough = lane(5) + [piece("OBGround", x, z) for z in (2, 4, 6) for x in (-2, 2)]
    c[14] = course(14, rough, camera=(0, 4), radius=12)
    # 16: the wide curve, chest on the inside of the bend.
    curve = [piece("StartPiece", 0, 0), piece("FloorCurve", 1, 3), piece("Hole", 4, 4), piece("Floor", 4, 6),
             piece("TreasureBox", 4, 6.4, 0, 180)]
    c[15] = course(15, curve, camera=(2, 3), radius=11, item=13)
    # 17-20: two kinds together.
    c[16] = course(16, [piece("StartPiece", 0, 0), piece("Booster", 0, 2), piece("Slope", 0, 5),
                        piece("Floor", 0, 8, 0.5), piece("Hole", 0, 10, 0.5)], camera=(0, 5), radius=14)
    c[17] = course(17, lane(6, {2: "FloorBump", 3: "AutoDoor"}), camera=(0, 5), radius=13)
    # 19: the bend, with the turntable in the bay its inside leaves, clear of the line round it.
    c[18] = course(18, [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("FloorCorner", 0, 4),
                        piece("Hole", 2, 4), piece("RotoSegment", 2, 2)], camera=(1, 2), radius=11)
    c[19] = course(19, [piece("StartPiece", 0, 0), piece("Wind", 0, 2), piece("FloorBridge", 0, 5),
                        piece("Floor", 0, 8), piece("Hole", 0, 10)] +
                   [piece("OBGround", x, z) for z in (4, 6) for x in (-2, 2)], camera=(0, 5), radius=14)
    # 21: the door, then a jog to the right (short enough that the flag shows from the tee).
    c[20] = course(20, [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("AutoDoor", 0, 4),
                        piece("Floor", 0, 6), piece("Floor", 2, 6), piece("Floor", 2, 8), piece("Hole", 2, 10)],
                   camera=(1, 5), radius=13)
    # 22: the speed strip carries the ball over a bump.
    c[21] = course(21, lane(6, {2: "Booster", 4: "FloorBump"}), camera=(0, 5), radius=13)
    # 23: a jog to the right, then two staggered crates in the way to the cup.
    c[22] = course(22, [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("Floor", 0, 4),
                        piece("Floor", 2, 4), piece("Floor", 2, 6), piece("Hole", 2, 8)] +
                   [piece("Crate", 2.5, 6, 0.225), piece("Crate", 1.5, 5.5, 0.225)], camera=(1, 4), radius=12)
    # 24: wind over a fairway with rough ground either side.
    c[23] = course(23, lane(6, {2: "Wind"}) + [piece("OBGround", x, z) for z in (2, 4, 6, 8) for x in (-2, 2)],
                   camera=(0, 5), radius=13)
    # 25: up a ramp to a door on the raised green.
    c[24] = course(24, [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("Slope", 0, 5),
                        piece("AutoDoor", 0, 8, 0.5), piece("Hole", 0, 10, 0.5)], camera=(0, 5), radius=14)
    # 26: the jump pad and a bump; the chest waits in a side bay.
    c[25] = course(25, lane(6, {2: "Jumper", 4: "FloorBump"}) + [piece("Floor", 2, 2),
                                                                 piece("TreasureBox", 2.4, 2, 0, 270)],
                   camera=(0, 5), radius=13, item=14)
    # 27: over the jump pad, a jog to the right and past a crate to the cup.
    c[26] = course(26, [piece("StartPiece", 0, 0), piece("Floor", 0, 2), piece("Jumper", 0, 4), piece("Floor", 0, 6),
                        piece("Floor", 2, 6), piece("Floor", 2, 8), piece("Hole", 2, 10),
                        piece("Crate", 2.5, 8, 0.225)], camera=(1, 5), radius=14)
    # 28: down from the raised tee onto a narrow bridge.
    c[27] = course(27, [piece("StartPiece", 0, 0, 0.5), piece("Floor", 0, 2, 0.5), piece("Slope", 0, 5, 0, 180),
                        piece("FloorBridge", 0, 9), piece("Hole", 0, 12)] +
                   [piece("OBGround", x, z) for z in (8, 10) for x in (-2, 2)], camera=(0, 6), radius=15)
    # 29: a bump, then wind across the lane before the cup.
    c[28] = course(28, lane(6, {2: "FloorBump", 3: "Wind"}), camera=(0, 5), radius=13)
    # 30: a speed strip up a ramp, a jog on the raised green, then wind across the last tile.
    c[29] = course(29, [piece("StartPiece", 0, 0), piece("Booster", 0, 2), piece("Slope", 0, 5),
                        piece("Floor", 0, 8, 0.5), piece("Floor", 2, 8, 0.5), piece("Wind", 2, 10, 0.5),
                        piece("Hole", 2, 12, 0.5)], camera=(1, 6), radius=15)
    return c

