"""The town's ground: grass, roads with their marks and zebra crossings, and the blocks: raised
sidewalks with kerbs, corners cut to road level, lay-bys with parked cars, the buildings, trees,
street lights, benches and traffic lights. The blocks kept for places get their ground only: a lot at
road level with driveways (or, for the square, raised paving) inside a sidewalk ring.

Every raised surface is a box with its own collider and navigation surface on its top, so people walk
the sidewalks at their height; the road level is the ground's surface (gameplay.py).
"""
from buildings import block_buildings
from layout import *
from scene_json import box, mesh
from street_furniture import PARKED_PAINTS, place


LAYBY_DEPTH = 2.2
DRIVEWAY = 12  # metres of a lot's side open to the road
CAR_PITCH = 6.5
GREEN_AVENUES = {1, 3, 5, 7, 9}  # roads lined with trees, by index
GREEN_STREETS = {2, 4, 6, 8}
SIGNALLED = {1, 3, 5, 7, 9}  # crossings of these avenues and streets have traffic lights
LOT_LOOKS = {"Square": "SquarePaving"}


def grass():
    """Fields round the town, four strips that leave the asphalt alone (one layer less to draw)."""
    reach = 600
    (x0, x1), (z0, z1) = TOWN_X, TOWN_Z
    cx = (x0 + x1) / 2
    return [
        box("GrassNorth", "Grass", [cx, -0.05, z1 + reach / 2], [x1 - x0 + 2 * reach, 0.1, reach]),
        box("GrassSouth", "Grass", [cx, -0.05, z0 - reach / 2], [x1 - x0 + 2 * reach, 0.1, reach]),
        box("GrassWest", "Grass", [x0 - reach / 2, -0.05, (z0 + z1) / 2], [reach, 0.1, z1 - z0]),
        box("GrassEast", "Grass", [x1 + reach / 2, -0.05, (z0 + z1) / 2], [reach, 0.1, z1 - z0]),
    ]


def segments(crossings, low, high, margin):
    """The stretches of a road between the roads crossing it, as (start, end) pairs, `margin` short
    of each crossing's centre."""
    edges = [low] + [c for c in crossings if low < c < high] + [high]
    out = []
    for a, b in zip(edges, edges[1:]):
        start = a + (margin if a != low else 0)
        end = b - (margin if b != high else 0)
        if end - start > 1:
            out.append((start, end))
    return out


def zebras():
    """A zebra crossing on each arm of every crossing that has a block's corner at both its ends."""
    out = []
    for x in AVENUES:
        for z in STREETS:
            for dz in (-CROSSING_AT, CROSSING_AT):  # across the avenue, south and north of the crossing
                if block_of(x - CROSSING_AT, z + dz) and block_of(x + CROSSING_AT, z + dz):
                    out.append(mesh("Zebra", "Dashes", "LaneMark", [x, 0.006, z + dz],
                                    [CROSSING_DEPTH, 1, ROAD_WIDTH], rotation=[0, 90, 0]))
            for dx in (-CROSSING_AT, CROSSING_AT):  # across the street, west and east of it
                if block_of(x + dx, z - CROSSING_AT) and block_of(x + dx, z + CROSSING_AT):
                    out.append(mesh("Zebra", "Dashes", "LaneMark", [x + dx, 0.006, z], [CROSSING_DEPTH, 1, ROAD_WIDTH]))
    return out


def roads():
    width_x = TOWN_X[1] - TOWN_X[0]
    depth_z = TOWN_Z[1] - TOWN_Z[0]
    centre = [(TOWN_X[0] + TOWN_X[1]) / 2, -0.05, (TOWN_Z[0] + TOWN_Z[1]) / 2]
    parts = [box("Asphalt", "Asphalt", centre, [width_x, 0.1, depth_z])]
    margin = CROSSING_AT + CROSSING_DEPTH / 2 + 1  # the centre line stops short of the zebras
    for x in AVENUES:
        for a, b in segments(STREETS, TOWN_Z[0], TOWN_Z[1], margin):
            parts.append(mesh("CentreLine", "Dashes", "LaneMark", [x, 0.005, (a + b) / 2], [0.15, 1, b - a]))
    for z in STREETS:
        for a, b in segments(AVENUES, TOWN_X[0], TOWN_X[1], margin):
            parts.append(mesh("CentreLine", "Dashes", "LaneMark", [(a + b) / 2, 0.005, z], [0.15, 1, b - a],
                              rotation=[0, 90, 0]))
    return {"id": "roads", "name": "Roads", "children": parts + zebras()}


class Side:
    """One side of a block, seen from its road: `along` runs from one corner to the other, `inward`
    from the road's edge into the block; positions are local to the block's centre."""

    def __init__(self, name, w, d):
        self.name = name
        self.w, self.d = w, d
        self.length = d if name in ("West", "East") else w
        self.yaw = {"West": 270, "East": 90, "South": 180, "North": 0}[name]  # facing the road

    def point(self, along, inward, y=0.0):
        w, d = self.w / 2, self.d / 2
        x, z = {"West": (-w + inward, -d + along), "East": (w - inward, -d + along),
                "South": (-w + along, -d + inward), "North": (-w + along, d - inward)}[self.name]
        return [round(x, 3), y, round(z, 3)]

    def rect(self, name, material, a, b, c, e, height):
        """A box over along a..b and inward c..e, `height` tall on the road's level."""
        centre = self.point((a + b) / 2, (c + e) / 2, height / 2)
        across = [e - c, height, b - a] if self.name in ("West", "East") else [b - a, height, e - c]
        return box(name, material, centre, [round(v, 3) for v in across])


def raised(o):
    """A raised box one walks and drives into: a collider, and a walkable top."""
    o["components"] += [{"type": "BoxCollider"}, {"type": "NavSurface", "fields": {"size": [1, 1, 1]}}]
    o["layer"] = SIDEWALK_LAYER
    return o


def side_ground(side, gaps):
    """The side's sidewalk and kerb between the corners, broken by `gaps`: (a, b, depth) stretches of
    road level `depth` deep (a driveway is the whole sidewalk deep, a lay-by less), kerbed behind."""
    h, k = SIDEWALK_HEIGHT, KERB_WIDTH
    out = []
    stops = [(CORNER, CORNER, 0)] + sorted(gaps) + [(side.length - CORNER, side.length - CORNER, 0)]
    for (_, start, _), (end, _, _) in zip(stops, stops[1:]):
        if end - start > 0.1:
            out.append(raised(side.rect("Sidewalk", "Sidewalk", start, end, k, SIDEWALK_WIDTH, h)))
            out.append(side.rect("Kerb", "Kerb", start, end, 0, k, h))
    for a, b, depth in gaps:
        if depth < SIDEWALK_WIDTH:
            out.append(raised(side.rect("Sidewalk", "Sidewalk", a, b, depth + k, SIDEWALK_WIDTH, h)))
            out.append(side.rect("Kerb", "Kerb", a, b, depth, depth + k, h))
    return out


def in_gap(along, gaps):
    return any(a - 1 <= along <= b + 1 for a, b, _ in gaps)


def block_ground(w, d, interior_look, interior_raised, gaps_by_side):
    """The block's ground: its middle, four sides and four corners cut to road level."""
    inner = [w - 2 * SIDEWALK_WIDTH, d - 2 * SIDEWALK_WIDTH]
    if interior_raised:
        middle = raised(box("Middle", interior_look, [0, SIDEWALK_HEIGHT / 2, 0], [inner[0], SIDEWALK_HEIGHT, inner[1]]))
    else:
        middle = box("Lot", interior_look, [0, 0.005, 0], [inner[0], 0.01, inner[1]])
    out = [middle]
    for name in ("West", "East", "South", "North"):
        out += side_ground(Side(name, w, d), gaps_by_side.get(name, []))
    for sx in (-1, 1):
        for sz in (-1, 1):
            out.append(box("Corner", "CornerPaving", [sx * (w - CORNER) / 2, 0.01, sz * (d - CORNER) / 2],
                           [CORNER, 0.02, CORNER]))
    return out


def furniture(ids, sides, gaps_by_side, i, j, benches):
    """Street lights on every side, trees on the green roads' sides, a bench under a tree."""
    out = []
    for side in sides:
        gaps = gaps_by_side.get(side.name, [])
        for along in (25, 75):
            if not in_gap(along, gaps):
                out.append(place("StreetLight", ids.next("light"), side.point(along, 0.6, SIDEWALK_HEIGHT), side.yaw))
        green_road = (side.name == "West" and i in GREEN_AVENUES or side.name == "East" and i + 1 in GREEN_AVENUES
                      or side.name == "South" and j in GREEN_STREETS or side.name == "North" and j + 1 in GREEN_STREETS)
        if not green_road:
            continue
        for along in (12, 38, 62, 88):
            if not in_gap(along, gaps):
                out.append(place("Tree", ids.next("tree"), side.point(along, 1.1, SIDEWALK_HEIGHT)))
        if benches and not in_gap(50, gaps):
            out.append(place("Bench", ids.next("bench"), side.point(50, 3.4, SIDEWALK_HEIGHT), side.yaw))
            benches = False
    return out


def parked_cars(ids, side, gap, rng):
    """Cars parked nose to tail in a lay-by, facing the way the near lane drives."""
    a, b, _ = gap
    yaw = {"West": 0, "East": 180, "South": 90, "North": 270}[side.name]
    out = []
    slots = int((b - a) // CAR_PITCH)
    for s in range(slots):
        if rng.random() < 0.75:
            along = a + (b - a - slots * CAR_PITCH) / 2 + CAR_PITCH * (s + 0.5)
            paint = rng.choice(PARKED_PAINTS)
            out.append(place("Parked" + paint, ids.next("parked"), side.point(along, LAYBY_DEPTH / 2), yaw))
    return out


class Ids:
    """Numbered ids, one counter per kind."""

    def __init__(self):
        self.counts = {}

    def next(self, kind):
        n = self.counts.get(kind, 0)
        self.counts[kind] = n + 1
        return "%s%d" % (kind, n)


def built_block(ids, i, j, rng):
    x0, x1, z0, z1 = block_bounds(i, j)
    w, d = x1 - x0, z1 - z0
    sides = [Side(n, w, d) for n in ("West", "East", "South", "North")]
    gaps = {}
    pick = (i * 3 + j) % 4
    if pick in (0, 2):
        gaps[("East", "West")[pick // 2]] = [(30, 70, LAYBY_DEPTH)]
    children = block_ground(w, d, "Courtyard", True, gaps)
    centre = block_centre(i, j)
    distance = (centre[0] ** 2 + centre[2] ** 2) ** 0.5
    children += block_buildings(rng, x0, x1, z0, z1, distance)
    children += furniture(ids, sides, gaps, i, j, benches=True)
    for side in sides:
        for gap in gaps.get(side.name, []):
            children += parked_cars(ids, side, gap, rng)
    return {"name": "Block%d_%d" % (i, j), "position": centre, "children": children}


def place_block(ids, name, i, j):
    """A place's block: its lot (or the square's paving) inside a sidewalk ring, open to the road
    in the middle of each side unless it is the square. Its id is "place" + the place's name."""
    x0, x1, z0, z1 = block_bounds(i, j)
    w, d = x1 - x0, z1 - z0
    square = name == "Square"
    sides = [Side(n, w, d) for n in ("West", "East", "South", "North")]
    gaps = {} if square else {
        s.name: [(s.length / 2 - DRIVEWAY / 2, s.length / 2 + DRIVEWAY / 2, SIDEWALK_WIDTH)] for s in sides}
    children = block_ground(w, d, LOT_LOOKS.get(name, "LotAsphalt"), square, gaps)
    children += furniture(ids, sides, gaps, i, j, benches=False)
    return {"id": "place" + name, "name": name, "position": block_centre(i, j), "children": children}


def traffic_lights(ids):
    """Signals at the crossings of the SIGNALLED roads, one on each corner facing the traffic that
    comes towards it on the near lane."""
    out = []
    reach = ROAD_WIDTH / 2 + 0.6
    for a in SIGNALLED:
        for s in SIGNALLED:
            x, z = AVENUES[a], STREETS[s]
            for dx, dz, yaw in ((1, -1, 180), (-1, 1, 0), (-1, -1, 270), (1, 1, 90)):
                at = [x + dx * reach, 0, z + dz * reach]
                if block_of(at[0], at[2]):
                    out.append(place("TrafficLight", ids.next("signal"), at, yaw))
    return out


def blocks(rng):
    """Every block of the grid: built up, or the ground of a place."""
    ids = Ids()
    out = []
    for i in range(len(AVENUES) - 1):
        for j in range(len(STREETS) - 1):
            if built_up(i, j):
                out.append(built_block(ids, i, j, rng))
    for name, (i, j) in PLACES.items():
        out.append(place_block(ids, name, i, j))
    return {"id": "blocks", "name": "Blocks", "children": out + traffic_lights(ids)}
