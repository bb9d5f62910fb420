"""The town's buildings: terraces of houses and towers along each built-up block's two avenue sides.

A building stands on the block's raised ground with its front (door, shop window, awning) towards the
avenue. Low houses have window bands floor by floor and some a pitched roof; towers have window
columns on every face, drawn as one dashed mark per face. Each terrace is one collider and one
navigation obstacle (the houses of a terrace share its depth), so a block costs two of each.
"""
import math

from layout import CORNER, SIDEWALK_HEIGHT
from scene_json import box, mesh


FLOOR = 3.2  # metres from floor to floor
GROUND_FLOOR = 4.0
WALL_LOOKS = ["BuildingBrick", "BuildingSand", "BuildingBlue", "BuildingGrey", "BuildingCream", "BuildingGreen",
              "BuildingRose", "BuildingOchre", "BuildingSlate", "BuildingWhite"]
TOWER_LOOKS = ["BuildingGrey", "BuildingBlue", "BuildingSlate", "BuildingWhite", "BuildingSand"]
AWNINGS = ["AwningRed", "AwningGreen", "AwningBlue", "AwningYellow"]


def floors_for(rng, centre_distance):
    """Taller towards the middle of the town: towers near it, houses at the edge."""
    if centre_distance < 200 and rng.random() < 0.45:
        return rng.choice([8, 10, 12, 15])
    if centre_distance < 380:
        return rng.choice([3, 4, 5, 6, 7])
    return rng.choice([2, 2, 3, 3, 4])


def front_face(name, material, front, w, d, y, height, length, depth=0.06):
    """A thin box standing out of the front wall (x = front * w / 2), centred on it along z."""
    return box(name, material, [front * (w / 2 + depth / 2), y, 0], [depth, height, length])


def house(rng, name, w, d, floors, front, centre_distance):
    """A building of `floors` above its shop floor, w across (x) and d along the avenue (z), at its
    base's centre; `front` is 1 when the avenue lies east (+x), -1 west."""
    tower = floors >= 8
    look = rng.choice(TOWER_LOOKS if tower else WALL_LOOKS)
    height = GROUND_FLOOR + (floors - 1) * FLOOR
    parts = [box("Walls", look, [0, height / 2, 0], [w, height, d])]
    # The ground floor: a shop window and a door on the front, an awning over some.
    parts.append(front_face("ShopWindow", "ShopWindow", front, w, d, 1.7, 2.4, d * 0.7))
    parts.append(front_face("Door", "Door", front, w, d, 1.2, 2.4, 1.6, depth=0.1))
    if rng.random() < 0.5:
        parts.append(front_face("Awning", rng.choice(AWNINGS), front, w, d, 3.2, 0.15, d * 0.72, depth=1.4))
    if tower:
        # Window columns over every face above the shop floor, one dashed mark per face.
        upper = height - GROUND_FLOOR
        mid = GROUND_FLOOR + upper / 2
        # The mark lies flat facing up with its dashes along z: rolled up onto the east face, then
        # turned round to each face in turn.
        for face, (x, z, yaw, across) in enumerate([(w / 2, 0, 0, d), (-w / 2, 0, 180, d),
                                                     (0, d / 2, 270, w), (0, -d / 2, 90, w)]):
            x, z = x and math.copysign(abs(x) + 0.03, x), z and math.copysign(abs(z) + 0.03, z)
            parts.append(mesh("Windows%d" % face, "Dashes", "Window", [x, mid, z], [upper - 1.5, 1, across - 1],
                              rotation=[0, yaw, -90]))
    else:
        # A band of windows round the building on every floor above the shop floor.
        for f in range(1, floors):
            parts.append(box("Windows%d" % f, "Window", [0, GROUND_FLOOR + (f - 1) * FLOOR + 1.5, 0],
                             [w + 0.06, 1.3, d + 0.06]))
    if not tower and floors <= 3 and w <= 15 and rng.random() < 0.7:
        # A pitched roof: a box on its edge, its ridge along the avenue.
        side = w / math.sqrt(2)
        parts.append(box("Roof", "RoofTiles", [0, height, 0], [side, side, d + 0.3], rotation=[0, 0, 45]))
    else:
        parts.append(box("Roof", "Roof", [0, height + 0.25, 0], [w + 0.3, 0.5, d + 0.3]))
        if rng.random() < 0.4:
            parts.append(box("RoofHouse", "RoofHouse", [rng.uniform(-w / 5, w / 5), height + 1.5, rng.uniform(-d / 5, d / 5)],
                             [min(5, w / 3), 2.5, min(6, d / 3)]))
    return parts, height


def terrace(rng, name, x, z0, z1, depth, front, centre_distance):
    """Houses side by side from z0 to z1, `depth` deep across x, centred on x; their collider and
    navigation obstacle cover the terrace's footprint up to its tallest roof."""
    houses = []
    z = z0
    tallest = 0
    index = 0
    while z1 - z > 1:
        width = min(z1 - z, rng.choice([14, 18, 22, 26, 30]))
        if z1 - z - width < 10:
            width = z1 - z  # no sliver at the end
        floors = floors_for(rng, centre_distance)
        w = depth if floors < 8 else min(depth, width)  # a tower stands square
        parts, height = house(rng, "House%d" % index, w, width, floors, front, centre_distance)
        tallest = max(tallest, height)
        houses.append({"name": "House%d" % index, "position": [front * (depth - w) / 2, 0, z + width / 2 - (z0 + z1) / 2],
                       "children": parts})
        z += width
        index += 1
    size = [depth, tallest + 1, z1 - z0]
    return {"name": name, "position": [x, SIDEWALK_HEIGHT, (z0 + z1) / 2], "components": [
        {"type": "BoxCollider", "fields": {"size": size, "center": [0, size[1] / 2, 0]}},
        {"type": "NavObstacle", "fields": {"size": size}}], "children": houses}


def block_buildings(rng, x0, x1, z0, z1, centre_distance):
    """The two terraces of a block (local to its centre): one along each avenue side, a courtyard
    between them. The ends keep the sidewalk's width free, like the fronts."""
    w = x1 - x0
    inner_z0, inner_z1 = -(z1 - z0) / 2 + CORNER, (z1 - z0) / 2 - CORNER
    out = []
    for side, label in ((-1, "West"), (1, "East")):
        depth = rng.choice([26, 30, 34, 38])
        x = side * (w / 2 - CORNER - depth / 2)
        out.append(terrace(rng, "Terrace" + label, x, inner_z0, inner_z1, depth, side, centre_distance))
    return out
