"""Courses 56 to 80: the hard middle. Longer courses of three or more stages, several kinds
of obstacle on each, forks with a risky short cut and a safe longer way, raised greens and
the drops down from them."""
import math

from courselib import piece, course, FOOT, rot


class Layout:
    """Pieces on the grid by the tiles they cover: a piece put on a tile replaces whatever
    covered it, so a stage can be drawn wide and then have its obstacles set into it."""

    def __init__(self):
        self.by_cell = {}   # tile (i, j) -> key of the piece covering it
        self.floors = {}    # key -> piece
        self.extras = []
        self.next_key = 0

    def cells(self, name, x, z, yaw):
        out = []
        for lx, lz in FOOT.get(name, [(0, 0)]):
            dx, dz = rot(lx, lz, yaw)
            out.append((round((x + dx) / 2), round((z + dz) / 2)))
        return out

    def put(self, name, x, z, y=0.0, yaw=0):
        cs = self.cells(name, x, z, yaw)
        for c in cs:
            key = self.by_cell.get(c)
            if key is not None:
                gone = self.floors.pop(key)
                for d in self.cells(gone["name"], gone["position"][0], gone["position"][2],
                                    gone["rotation"][1]):
                    self.by_cell.pop(d, None)
        key = self.next_key
        self.next_key += 1
        self.floors[key] = piece(name, x, z, y, yaw)
        for c in cs:
            self.by_cell[c] = key
        return self

    def tiles(self, xs, zs, y=0.0, name="Floor"):
        for z in zs:
            for x in xs:
                self.put(name, x, z, y)
        return self

    def up(self, x, z0, y=0.0):
        """A ramp over tiles z0 and z0 + 2 rising 0.5 m from height y."""
        return self.put("Slope", x, z0 + 1, y)

    def down(self, x, z0, y=0.5):
        """A drop over tiles z0 and z0 + 2 falling 0.5 m from height y."""
        return self.put("Slope", x, z0 + 1, y - 0.5, 180)

    def dip(self, x, z0, y=0.5):
        """A dip over tiles z0 to z0 + 6: down half a metre from y and up again. A ball that
        rolls into it comes to rest where the slopes meet, z = z0 + 3, over a wide range of
        speeds, so the next stroke starts from a known place."""
        return self.down(x, z0, y).up(x, z0 + 4, y - 0.5)

    def chute(self, x, z, y=0.0):
        """Walls that narrow the tile before the cup at (x, z + 2) to a chute 0.7 m wide,
        with a funnel at its mouth: a putt that enters it runs straight over the cup."""
        for side in (-1, 1):
            self.extras.append(piece("Wall", x + side * 0.45, z + 1.6, y, 0, (1, 1, 1.4)))
            a = math.degrees(math.atan2(0.55, 1.2))
            self.extras.append(piece("Wall", round(x + side * 0.725, 3), z - 0.4, y, round((-side * a) % 360, 2),
                                     (1, 1, 0.66)))
        return self

    def rough(self, xs, zs, y=0.0):
        for z in zs:
            for x in xs:
                self.extras.append(piece("OBGround", x, z, y))
        return self

    def rail(self, x, z, side, y=0.0):
        """A wall on one edge of tile (x, z) that the closing walls leave open (beside rough
        ground): side is "-x", "+x", "-z" or "+z"."""
        d = {"-x": (-1, 0), "+x": (1, 0), "-z": (0, -1), "+z": (0, 1)}[side]
        yaw = (0 if d[0] != 0 else 90) + (180 if d[0] == 1 or d[1] == 1 else 0)
        self.extras.append(piece("Wall", round(x + 1.1 * d[0], 3), round(z + 1.1 * d[1], 3), y, yaw, (1, 1, 1.2)))
        return self

    def crate(self, x, z, y=0.0):
        self.extras.append(piece("Crate", x, z, y + 0.225))
        return self

    def chest(self, x, z, y=0.0, yaw=0):
        self.extras.append(piece("TreasureBox", x, z, y, yaw))
        return self

    def pieces(self):
        ps = list(self.floors.values())
        ps.sort(key=lambda p: 0 if p["name"] == "StartPiece" else 1)
        return ps + self.extras


def courses():
    c = {}

    # 56: a speed strip up the ramp and over its crest into a dip, the narrow bridge over
    # rough ground and wind that holds the ball to the right rail on its way into a second
    # dip, a third dip and a ramp up to a long green: each dip holds a putt short of the next crest.
    L = Layout()
    L.put("StartPiece", 0, 0).put("Booster", 0, 2).up(0, 4).down(0, 8).up(0, 12)
    L.put("FloorBridge", 0, 17, 0.5).rough([-2, 2], [16, 18], 0.5).put("Wind", 0, 20, 0.5)
    L.down(0, 22).up(0, 26).down(0, 30).up(0, 34).tiles([0], [38, 40, 42], 0.5).put("Hole", 0, 44, 0.5)
    c[55] = course(55, L.pieces(), camera=(0, 22), radius=21, height=11)

    # 57: the turntable in a bay beside the tee and crates at the side, then wind across a
    # wide green that carries a firm putt over to the right-hand lane (the jog) and holds it
    # to the rail; a dip there, and a long green beyond it to the cup.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([2], [0]).tiles([0], [2, 4, 6]).put("RotoSegment", 2, 2).crate(-0.55, 6.55)
    L.tiles([0, 2], [8]).crate(2.55, 8.55).put("Wind", 0, 10).put("Wind", 2, 10)
    L.down(2, 12, 0).up(2, 16, -0.5).tiles([2], [20, 22, 24]).put("Hole", 2, 26)
    c[56] = course(56, L.pieces(), camera=(2, 10), radius=16, height=9)

    # 58: a long lane up a ramp to the raised green with a side bay (the chest of ball 16),
    # wind across the green that holds a firm putt to the right rail on its way into a dip,
    # and a long putt up from the dip to the cup.
    L = Layout()
    L.put("StartPiece", 0, 0).put("FloorLong", 0, 3).up(0, 6)
    L.tiles([-2, 0], [10], 0.5).chest(-2.4, 10, 0.5, 90).put("Wind", 0, 12, 0.5)
    L.down(0, 14).up(0, 18).tiles([0], [22, 24, 26], 0.5).put("Hole", 0, 28, 0.5)
    c[57] = course(57, L.pieces(), camera=(1, 9), radius=15, height=9, item=16)

    # 59: the door on the raised tee meets a firm first putt, a drop into a dip, wind on the
    # crest beyond that holds the ball to the right rail on its way into a second dip, and a
    # bump on the long green before the cup.
    L = Layout()
    L.put("StartPiece", 0, 0, 0.5).tiles([0], [2], 0.5).put("AutoDoor", 0, 4, 0.5).down(0, 6).up(0, 10)
    L.put("Wind", 0, 14, 0.5).down(0, 16).up(0, 20).put("FloorBump", 0, 24, 0.5).tiles([0], [26, 28], 0.5)
    L.put("Hole", 0, 30, 0.5)
    c[58] = course(58, L.pieces(), camera=(0, 13), radius=17, height=10)

    # 60: the rising door, a green with the turntable to the side and a crate in the corner,
    # then a lane and a ramp up to the raised green and its cup.
    L = Layout()
    # The tee box and the tile after it are two wide, the door on the left of the run-up.
    L.put("StartPiece", 0, 0).tiles([2], [0, 2]).tiles([0], [2]).put("AutoDoor", 0, 4).tiles([0, 2], [6, 10, 12])
    L.put("RotoSegment", 2, 8).tiles([0], [8]).crate(-0.55, 12.55)
    L.put("FloorLong", 2, 15).up(2, 18).tiles([0, 2], [22], 0.5).tiles([0], [24], 0.5).put("Hole", 2, 24, 0.5)
    c[59] = course(59, L.pieces(), camera=(1, 12), radius=17, height=10)

    # 61: a hole in one: a speed strip up the ramp to the raised cup; the back wall stops
    # a firm putt.
    L = Layout()
    L.put("StartPiece", 0, 0).put("Booster", 0, 2).tiles([0], [4]).up(0, 6)
    L.tiles([0], [10], 0.5).put("Hole", 0, 12, 0.5)
    c[60] = course(60, L.pieces(), camera=(0, 6), radius=14, height=7)

    # 62: the jump pad's short cut over rough ground, or the lane beside it through the door,
    # into a dip; wind on the crest beyond holds the ball to the right rail on its way into a
    # second dip, and a ramp up to a long green with the cup at its far end.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([2], [0]).tiles([0, 2], [2])
    L.put("Jumper", 0, 4).tiles([2], [4]).rough([0], [6])
    L.put("AutoDoor", 2, 6).rail(2, 6, "-x").tiles([0, 2], [8])
    L.down(0, 10, 0).up(0, 14, -0.5).put("Wind", 0, 18).down(0, 20, 0).up(0, 24, -0.5)
    L.tiles([0], [28, 30, 32, 34]).put("Hole", 0, 36)
    c[61] = course(61, L.pieces(), camera=(1, 18), radius=17, height=9)

    # 63: a bump beside the tee's lane, a wide ramp up to a raised green (the chest of ball 17
    # in its right-hand corner), a dip that holds a firm putt past it, wind on the crest
    # beyond that holds the ball to the right rail on its way into a second dip, a third dip
    # and a ramp up to the long green, the cup at its far end.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([2], [0]).tiles([0], [2]).put("FloorBump", 2, 2)
    L.tiles([0, 2], [4]).up(0, 6).up(2, 6).tiles([0, 2], [10], 0.5).chest(2.4, 10, 0.5, 270)
    L.down(0, 12).up(0, 16).put("Wind", 0, 20, 0.5).down(0, 22).up(0, 26).down(0, 30).up(0, 34)
    L.tiles([0], [38, 40, 42], 0.5).put("Hole", 0, 44, 0.5)
    c[62] = course(62, L.pieces(), camera=(1, 22), radius=22, height=11, item=17)

    # 64: a dip before the fork: the narrow bridge over rough ground straight on, or the
    # railed lane on the left past the turntable in its bay; wind where they meet holds the
    # ball to the right rail on its way into a second dip, then a ramp up to a long green and the cup
    # at its far end.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0, -2], [2]).put("RotoSegment", -2, 4).tiles([-2], [6, 8, 10, 12, 14])
    L.down(0, 4, 0).up(0, 8, -0.5).put("FloorBridge", 0, 13).rough([2], [12, 14])
    for z in (4, 6, 8, 10, 12, 14):
        L.rail(-2, z, "+x")
    L.tiles([-2, 0], [16]).put("Wind", 0, 18).down(0, 20, 0).up(0, 24, -0.5).tiles([0], [28, 30, 32, 34])
    L.put("Hole", 0, 36)
    c[63] = course(63, L.pieces(), camera=(0, 18), radius=18, height=10)

    # 65: the door meets a firm first putt and a dip holds it; a corner to the right onto a
    # speed strip across, a corner back whose curved rail stops the ball, and a ramp up to
    # a green with the cup at its far end.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).put("AutoDoor", 0, 4).down(0, 6, 0).up(0, 10, -0.5).tiles([0], [14])
    L.put("FloorCorner", 0, 16).put("Booster", 2, 16, 0, 90).put("FloorCorner", 4, 16, 0, 180)
    L.up(4, 18).tiles([4], [22, 24], 0.5).put("Hole", 4, 26, 0.5)
    c[64] = course(64, L.pieces(), camera=(2, 13), radius=13, height=8)

    # 66: the wide curve to the right onto a lane across, wind there that holds the ball to
    # the curve's far rail, a dip along the lane and a long green beyond it to the cup.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).put("FloorCurve", 1, 5).put("Wind", 4, 6, 0, 270)
    L.put("Slope", 7, 6, -0.5, 270).put("Slope", 11, 6, -0.5, 90)
    L.tiles([14, 16, 18], [6]).put("Hole", 20, 6)
    c[65] = course(65, L.pieces(), camera=(10, 3), radius=15, height=9)

    # 67: the jump pad's short cut over rough ground or the railed lane beside it (with a
    # bay holding the chest of ball 18) into a dip, wind beside the turntable's bay that holds
    # the ball to the right rail on its way into a second dip, a third dip, and a green with
    # crates at the side and the cup at its far end.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([2], [0]).tiles([0, 2], [2]).put("Jumper", 0, 4).tiles([2], [4])
    L.rough([0], [6]).tiles([2, 4], [6]).rail(2, 6, "-x").chest(4.4, 6, 0, 270)
    L.tiles([0, 2], [8]).down(0, 10, 0).up(0, 14, -0.5).put("Wind", 0, 18).put("RotoSegment", -2, 18)
    L.down(0, 20, 0).up(0, 24, -0.5).down(0, 28, 0).up(0, 32, -0.5).tiles([0, 2], [36])
    L.tiles([0], [38, 40]).crate(2.55, 35.5).crate(2.55, 36.4).put("Hole", 0, 42)
    c[66] = course(66, L.pieces(), camera=(1, 19), radius=19, height=11, item=18)

    # 68: a hole in one over the jump pad: the pad lifts a firm putt over a tile of rough
    # ground onto the green, and the back wall stops it.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).put("Jumper", 0, 4).rough([0], [6]).tiles([0], [8, 10])
    L.put("Hole", 0, 12)
    c[67] = course(67, L.pieces(), camera=(0, 5), radius=13, height=7)

    # 69: a drop from the raised tee into a dip, the narrow bridge over rough ground and wind
    # that holds the ball to the right rail on its way into a second dip, a ramp up to the
    # high green and a third dip on it, and the cup at the far end of the green beyond.
    L = Layout()
    L.put("StartPiece", 0, 0, 0.5).tiles([2], [0], 0.5).tiles([0, 2], [2], 0.5).down(0, 4).up(0, 8)
    L.put("FloorBridge", 0, 13, 0.5).rough([-2, 2], [12, 14], 0.5).put("Wind", 0, 16, 0.5)
    L.down(0, 18).up(0, 22).up(0, 26, 0.5).down(0, 30, 1.0).up(0, 34, 0.5)
    L.tiles([0], [38, 40], 1.0).put("Hole", 0, 42, 1.0)
    c[68] = course(68, L.pieces(), camera=(2, 19), radius=23, height=12)

    # 70: a speed strip into a dip, a bump and wind that holds the ball to the right rail on
    # its way into a second dip, and a second strip up the ramp to the raised green and its cup.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).put("Booster", 0, 4).down(0, 6, 0).up(0, 10, -0.5)
    L.put("FloorBump", 0, 14).put("Wind", 0, 16).down(0, 18, 0).up(0, 22, -0.5)
    L.put("Booster", 0, 26).up(0, 28).tiles([0], [32], 0.5).put("Hole", 0, 34, 0.5)
    c[69] = course(69, L.pieces(), camera=(0, 16), radius=17, height=10)

    # 71: a dip before the fork: the narrow bridge over rough ground straight on, or the
    # speed strip up the railed lane on the right; where they meet, wind that holds the ball
    # to the right rail on its way into a second dip (the chest of ball 19 in a bay at the
    # end of the crossing), a bump, a third dip and the cup at the top of its ramp.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).down(0, 4, 0).up(0, 8, -0.5).tiles([0, 2, 4], [12]).tiles([2, 4], [18])
    L.put("FloorBridge", 0, 15).rough([-2, 2], [14, 16]).put("Booster", 4, 14).tiles([4], [16])
    L.tiles([6], [18]).chest(6.4, 18, 0, 270).rail(4, 14, "-x").rail(4, 16, "-x").crate(4.55, 18.55)
    L.put("Wind", 0, 18).down(0, 20, 0).up(0, 24, -0.5).put("FloorBump", 0, 28).down(0, 30, 0).up(0, 34, -0.5)
    L.put("Hole", 0, 38)
    c[70] = course(70, L.pieces(), camera=(2, 19), radius=18, height=10, item=19)

    # 72: two bumps, wind beyond them that holds the ball to the right rail on its way into a
    # dip, and a long climb up from it to the cup at the top.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([-2], [0, 2]).tiles([0], [2]).put("FloorBump", 0, 4).put("FloorBump", -2, 4)
    L.put("Wind", 0, 6).down(0, 8, 0).up(0, 12, -0.5).up(0, 16, 0).put("Hole", 0, 20, 0.5)
    c[71] = course(71, L.pieces(), camera=(-1, 10), radius=13, height=8)

    # 73: wind over the raised tee's lanes towards rough ground, a drop past the turntable
    # and crates at the side, then the jump pad's short cut over rough ground or the railed
    # lane beside it, a ramp up and a dip before the chute to the cup.
    L = Layout()
    L.put("StartPiece", 0, 0, 0.5).tiles([2], [0], 0.5).tiles([0, 2], [2, 6], 0.5)
    L.put("Wind", 0, 4, 0.5).put("Wind", 2, 4, 0.5).rough([4], [4], 0.5).down(0, 8).down(2, 8)
    L.tiles([0, 2, 4], [12, 16]).put("RotoSegment", 4, 14).tiles([0, 2], [14])
    L.tiles([2, 4], [18, 20, 22]).crate(4.55, 20.3).crate(4.55, 20.9)
    L.put("Jumper", 2, 24).rough([2], [26]).tiles([4], [24, 26]).rail(4, 26, "-x")
    L.tiles([2, 4], [28]).up(4, 30).tiles([4], [34, 36], 0.5).dip(4, 38, 0.5).tiles([4], [46], 0.5)
    L.put("Hole", 4, 48, 0.5).chute(4, 46, 0.5)
    c[72] = course(72, L.pieces(), camera=(2, 16), radius=22, height=11)

    # 74: a long lane into the wide curve and a corner back, a speed strip up a ramp, then
    # the narrow bridge over rough ground or the windy lane beside it (its wind holds the ball
    # to the rail), a drop and a wide ramp up to the raised green and the chute to the cup.
    L = Layout()
    L.put("StartPiece", 0, 0).put("FloorLong3", 0, 4).put("FloorCurve", 1, 9).put("FloorCorner", 4, 10, 0, 180)
    L.put("Booster", 4, 12).up(4, 14).tiles([2, 4], [18], 0.5)
    L.put("FloorBridge", 2, 21, 0.5).rough([0], [20, 22], 0.5)
    L.put("Wind", 4, 20, 0.5, 180).tiles([4], [22], 0.5).rail(4, 20, "-x", 0.5).rail(4, 22, "-x", 0.5)
    L.down(2, 24).down(4, 24).tiles([2, 4], [28]).up(2, 30).up(4, 30).tiles([2, 4], [34], 0.5)
    L.tiles([2], [36], 0.5).put("Hole", 4, 36, 0.5).chute(4, 34, 0.5)
    c[73] = course(73, L.pieces(), camera=(2, 17), radius=21, height=11)

    # 75: the door into a dip that holds the first putt, wind towards rough ground, a wide ramp
    # up into a second dip on the raised level, bumps beside the cup.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).put("AutoDoor", 0, 4).dip(0, 6, 0.0).dip(2, 6, 0.0)
    L.put("Wind", 0, 14, 0, 180).put("Wind", 2, 14, 0, 180).rough([-2], [14])
    L.up(0, 16).up(2, 16).dip(0, 20, 0.5).dip(2, 20, 0.5).tiles([0], [28], 0.5).put("FloorBump", 2, 28, 0.5)
    L.put("Hole", 0, 30, 0.5).chute(0, 28, 0.5)
    c[74] = course(74, L.pieces(), camera=(1, 12), radius=18, height=10)

    # 76: the longest run: a drop from the raised tee past the turntable (a bay beyond it
    # holds the chest of ball 20), wind, a fork of the narrow bridge or the railed lane,
    # bumps, a wide ramp, and on the raised green the jump pad's short cut over rough ground
    # or the lane round it, into a wide dip before the chute to the cup.
    L = Layout()
    L.put("StartPiece", 0, 0, 0.5).tiles([2], [0], 0.5).tiles([0, 2], [2, 4], 0.5).down(0, 6).down(2, 6)
    L.tiles([0, 2, 4], [10, 14, 22]).put("RotoSegment", 4, 12).tiles([0, 2], [12])
    L.tiles([6], [14]).chest(6.4, 14, 0, 270)
    L.put("Wind", 0, 16).put("Wind", 2, 16).put("Wind", 4, 16)
    L.put("FloorBridge", 0, 19).rough([-2, 2], [18, 20])
    L.tiles([4], [18, 20]).rail(4, 18, "-x").rail(4, 20, "-x")
    L.put("FloorBump", 0, 24).put("FloorBump", 2, 24).put("FloorBump", 4, 24).tiles([2, 4], [26])
    L.up(2, 28).up(4, 28).tiles([2, 4], [32, 38], 0.5)
    L.put("Jumper", 2, 34, 0.5).rough([2], [36], 0.5).tiles([4], [34, 36], 0.5).rail(4, 36, "-x", 0.5)
    L.dip(2, 40, 0.5).dip(4, 40, 0.5).tiles([2, 4], [48], 0.5).put("Hole", 4, 50, 0.5).chute(4, 48, 0.5)
    c[75] = course(75, L.pieces(), camera=(2, 20), radius=26, height=13, item=20)

    # 77: a corner to the left onto a speed strip that drives the ball into a second corner,
    # whose rail holds it at one spot at the foot of a ramp up the lane, a bump on the raised
    # lane and a dip before the chute to the cup.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).put("FloorCorner", 0, 4, 0, 90).put("Booster", -2, 4, 0, 270)
    L.put("FloorCorner", -4, 4, 0, 270)
    L.up(-4, 6).put("FloorBump", -4, 10, 0.5).put("FloorLong", -4, 13, 0.5).tiles([-4], [16], 0.5)
    L.dip(-4, 18, 0.5).tiles([-4], [26], 0.5).put("Hole", -4, 28, 0.5).chute(-4, 26, 0.5)
    c[76] = course(76, L.pieces(), camera=(-2, 8), radius=14, height=9)

    # 78: up two wide ramps to the high green and down two drops with wind between them, a
    # dip and the chute to the cup.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([2], [0]).up(0, 2).up(2, 2).tiles([0, 2], [6], 0.5)
    L.up(0, 8, 0.5).up(2, 8, 0.5).tiles([0, 2], [12], 1.0).down(0, 14, 1.0).down(2, 14, 1.0)
    L.put("Wind", 0, 18, 0.5, 180).put("Wind", 2, 18, 0.5, 180).down(0, 20, 0.5).down(2, 20, 0.5)
    L.tiles([0, 2], [24]).tiles([0, 2], [26]).dip(2, 28, 0.0).tiles([2], [36]).put("Hole", 2, 38).chute(2, 36)
    c[77] = course(77, L.pieces(), camera=(1, 13), radius=18, height=10)

    # 79: island hopping: the jump pad over rough ground onto a railed island, a narrow
    # bridge in line with the pad, a speed strip onto a second bridge, and a ramp whose top
    # drops into a dip before the chute to the cup; the bridges lie on the line of the jump,
    # so a straight putt stays on them.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).put("Jumper", 0, 4).rough([0], [6])
    L.tiles([0, 2], [8, 10, 16]).rail(2, 10, "+z").put("FloorBridge", 0, 13).rough([-2, 2], [12, 14])
    L.put("Booster", 0, 18).tiles([2], [18]).rail(2, 18, "+z")
    L.put("FloorBridge", 0, 21).rough([-2, 2], [20, 22]).tiles([0], [24]).up(0, 26)
    L.dip(0, 30, 0.5).tiles([0], [38], 0.5).put("Hole", 0, 40, 0.5).chute(0, 38, 0.5)
    c[78] = course(78, L.pieces(), camera=(1, 13), radius=19, height=10)

    # 80: the door two tiles past the tee, then a wide ramp up to the raised green and the cup
    # in its far corner.
    L = Layout()
    L.put("StartPiece", 0, 0).tiles([0], [2]).put("AutoDoor", 0, 4).tiles([0, 2], [6]).up(0, 8).up(2, 8)
    L.tiles([0, 2], [12], 0.5).tiles([0], [14], 0.5).put("Hole", 2, 14, 0.5)
    c[79] = course(79, L.pieces(), camera=(1, 7), radius=14, height=8)

    return c
