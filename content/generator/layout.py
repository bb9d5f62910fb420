"""Where things are in the town (metres; x east, z north, y up): shared by the city and the levels.

The town is a grid of avenues (north-south roads, at x = AVENUES) and streets (east-west, at
z = STREETS) 110 m apart, 1.1 km on each side, with the outer roads as its ring. Between them lie
blocks, block (i, j) between avenues i and i + 1 and streets j and j + 1 (i west to east, j south to
north). Every road has one lane each way, LANE_OFFSET from its centre line, driving on the right.
Most blocks are built up (city.py); the blocks named in PLACES are kept free of buildings for the
level places and parking areas that the levels build there.
"""


ROAD_SPACING = 110
AVENUES = [-550 + ROAD_SPACING * i for i in range(11)]  # x of the north-south roads
STREETS = [-550 + ROAD_SPACING * i for i in range(11)]  # z of the east-west roads
ROAD_WIDTH = 10
LANE_OFFSET = 2.5  # lane centre from the road's centre line
SIDEWALK_HEIGHT = 0.15
SIDEWALK_WIDTH = 4  # from the kerb to the buildings' front line
KERB_WIDTH = 0.3
# Each block's corners are paved at road level, SIDEWALK_WIDTH square: the kerb is cut there, so the
# zebra crossings that land on them need no step and a car that cuts a corner does not hit a kerb.
CORNER = SIDEWALK_WIDTH
CROSSING_DEPTH = 3  # metres of zebra, along the road it crosses
CROSSING_AT = ROAD_WIDTH / 2 + CORNER / 2  # from the crossing roads' centre to a zebra's middle
WALK_LINE = 2.9  # pedestrians walk this far in from the road's edge
TOWN_X = (AVENUES[0] - ROAD_WIDTH / 2, AVENUES[-1] + ROAD_WIDTH / 2)
TOWN_Z = (STREETS[0] - ROAD_WIDTH / 2, STREETS[-1] + ROAD_WIDTH / 2)

# Physics layers (pedestrians.py's collision_layers names them and says which pairs pass through).
PLAYER_LAYER = 16  # the player and its car: the pedestrians' spawners look for them
ZONE_LAYER = 17  # the spawners' triggers
SIDEWALK_LAYER = 18  # raised ground: kerbs stop cars, while pedestrians step up as their route goes
PEDESTRIAN_LAYER = 19

# Blocks kept for places, by name: (i, j). The centre of the town is the crossing of avenue 5 and
# street 5, at the origin.
PLACES = {
    "PetrolStation": (5, 5),   # north-east of the centre
    "CarWash": (3, 5),         # two blocks west of the petrol station
    "ParkingWest": (2, 3),     # open parking areas of the parking levels
    "ParkingEast": (7, 3),
    "Square": (4, 4),          # a square with trees: pick-ups and drop-offs around it
}


def block_bounds(i, j):
    """(x0, x1, z0, z1) of block (i, j) inside its kerbs' outer edge (the road's edge)."""
    half = ROAD_WIDTH / 2
    return (AVENUES[i] + half, AVENUES[i + 1] - half, STREETS[j] + half, STREETS[j + 1] - half)


def built_up(i, j):
    """Whether block (i, j) is a block of buildings (inside the town and not kept for a place)."""
    return 0 <= i < len(AVENUES) - 1 and 0 <= j < len(STREETS) - 1 and (i, j) not in PLACES.values()


def block_of(x, z):
    """The (i, j) of the block whose ground holds (x, z), or None on a road or outside the town."""
    for i in range(len(AVENUES) - 1):
        for j in range(len(STREETS) - 1):
            x0, x1, z0, z1 = block_bounds(i, j)
            if x0 <= x <= x1 and z0 <= z <= z1:
                return (i, j)
    return None


def block_centre(i, j):
    x0, x1, z0, z1 = block_bounds(i, j)
    return [(x0 + x1) / 2, 0, (z0 + z1) / 2]


def lane_point(avenue=None, street=None, along=0.0, heading=1):
    """A point on a lane: on avenue `avenue` at z = along (heading 1 north, -1 south), or on street
    `street` at x = along (heading 1 east, -1 west)."""
    if avenue is not None:
        return [AVENUES[avenue] + heading * LANE_OFFSET, 0, along]
    return [along, 0, STREETS[street] - heading * LANE_OFFSET]


def sidewalk_point(avenue=None, street=None, along=0.0, side=1):
    """A point on the sidewalk beside a road, `side` 1 east/north of it, -1 west/south."""
    off = ROAD_WIDTH / 2 + SIDEWALK_WIDTH / 2
    if avenue is not None:
        return [AVENUES[avenue] + side * off, SIDEWALK_HEIGHT, along]
    return [along, SIDEWALK_HEIGHT, STREETS[street] + side * off]
