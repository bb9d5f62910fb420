"""The town: grass, roads with lane marks, blocks with sidewalks, kerbs and buildings, pedestrians, traffic."""
from layout import *
from people import person_look
from cars import traffic_car
from scene_json import box, mesh


def segments(crossings, low, high):
    """The stretches of a road between the roads crossing it, as (start, end) pairs."""
    edges = [low] + [c for c in crossings if low < c < high] + [high]
    half = ROAD_WIDTH / 2
    out = []
    for a, b in zip(edges, edges[1:]):
        start = a + (half if a != low else 0)
        end = b - (half if b != high else 0)
        if end - start > 1:
            out.append((start, end))
    return out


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


def roads():
    width_x = TOWN_X[1] - TOWN_X[0]
    depth_z = TOWN_Z[1] - TOWN_Z[0]
    centre = [(TOWN_X[0] + TOWN_X[1]) / 2, -0.05, (TOWN_Z[0] + TOWN_Z[1]) / 2]
    parts = [box("Asphalt", "Asphalt", centre, [width_x, 0.1, depth_z])]
    for x in AVENUES:
        for i, (a, b) in enumerate(segments(STREETS, TOWN_Z[0], TOWN_Z[1])):
            parts.append(mesh("Avenue%d_%d" % (x, i), "Dashes", "LaneMark", [x, 0.005, (a + b) / 2], [0.15, 1, b - a]))
    for z in STREETS:
        for i, (a, b) in enumerate(segments(AVENUES, TOWN_X[0], TOWN_X[1])):
            parts.append(mesh("Street%d_%d" % (z, i), "Dashes", "LaneMark", [(a + b) / 2, 0.005, z], [0.15, 1, b - a],
                              rotation=[0, 90, 0]))
    return {"id": "roads", "name": "Roads", "children": parts}


BUILDING_LOOKS = ["BuildingBrick", "BuildingSand", "BuildingBlue", "BuildingGrey", "BuildingCream", "BuildingGreen"]


def block(name, x0, x1, z0, z1, rng):
    """A raised sidewalk with kerbs round it and buildings on it."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    h = SIDEWALK_HEIGHT
    children = [
        box("Sidewalk", "Sidewalk", [0, h / 2, 0], [w - 2 * KERB_WIDTH, h, d - 2 * KERB_WIDTH]),
        box("KerbWest", "Kerb", [-w / 2 + KERB_WIDTH / 2, h / 2, 0], [KERB_WIDTH, h, d]),
        box("KerbEast", "Kerb", [w / 2 - KERB_WIDTH / 2, h / 2, 0], [KERB_WIDTH, h, d]),
        box("KerbSouth", "Kerb", [0, h / 2, -d / 2 + KERB_WIDTH / 2], [w - 2 * KERB_WIDTH, h, KERB_WIDTH]),
        box("KerbNorth", "Kerb", [0, h / 2, d / 2 - KERB_WIDTH / 2], [w - 2 * KERB_WIDTH, h, KERB_WIDTH]),
    ]
    components = [{"type": "BoxCollider", "fields": {"size": [w, h, d], "center": [0, h / 2, 0]}}]
    # Buildings stand 4 m in from the kerb, two or three along each block, in a row on each long side.
    inner_w, inner_d = w - 8, d - 8
    count = 2 if d < 60 else 3
    lot = inner_d / count
    for side in (-1, 1):
        for i in range(count):
            bw = inner_w / 2 - 2
            bd = lot - 3
            height = rng.choice([8, 11, 14, 18, 24])
            bx = side * (inner_w / 4 + 1)
            bz = -inner_d / 2 + lot * (i + 0.5)
            look = rng.choice(BUILDING_LOOKS)
            children.append({"name": "Building", "position": [bx, h, bz], "components": [
                {"type": "BoxCollider", "fields": {"size": [bw, height, bd], "center": [0, height / 2, 0]}},
                {"type": "NavObstacle", "fields": {"size": [bw, height, bd]}}], "children": [
                box("Walls", look, [0, height / 2, 0], [bw, height, bd]),
                box("Roof", "Roof", [0, height + 0.15, 0], [bw + 0.4, 0.3, bd + 0.4]),
                # A band of windows on the side that faces the avenue.
                box("Windows", "Window", [-side * (bw / 2 + 0.02), height / 2 + 1, 0], [0.05, height - 4, bd - 2])]})
    return {"name": name, "position": [cx, 0, cz], "components": components, "children": children}


def blocks(rng):
    """Every block of the grid but the places' ones, built up."""
    places = set(PLACES.values())
    out = []
    for i in range(len(AVENUES) - 1):
        for j in range(len(STREETS) - 1):
            if (i, j) not in places:
                out.append(block("Block%d_%d" % (i, j), *block_bounds(i, j), rng))
    return {"id": "blocks", "name": "Blocks", "children": out}


def pedestrians(rng):
    people = []
    shirts = ["ShirtRed", "ShirtBlue", "ShirtGreen"]
    spots = []
    for x in AVENUES[4:7]:
        for z in range(-15, 245, 37):
            if any(abs(z - s) < 8 for s in STREETS):
                continue
            spots.append([x + rng.choice([-1, 1]) * (ROAD_WIDTH / 2 + 1.5), SIDEWALK_HEIGHT, z])
    for i, at in enumerate(spots):
        people.append({"id": "pedestrian%d" % i, "name": "Pedestrian", "tag": "people", "position": at,
                       "rotation": [0, rng.choice([0, 90, 180, 270]), 0], "components": [
                           {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
                           {"type": "RigidBody", "fields": {"isKinematic": True}}, {"type": "RagDoll"}],
                       "children": person_look(shirts[i % len(shirts)])})
    return {"id": "walkingPeople", "name": "WalkingPeople", "children": people}


def traffic():
    lanes = []
    low, high = TOWN_Z[0] + 5, TOWN_Z[1] - 5
    for x in AVENUES:
        for direction, offset in ((1, LANE_OFFSET), (-1, -LANE_OFFSET)):
            if x == 0 and direction == 1:
                continue  # the player's lane stays free for the level
            lanes.append({"id": "lane%d%s" % (x, "N" if direction == 1 else "S"), "name": "Lane",
                          "position": [x + offset, 0, 0], "components": [{"type": "RoadLane", "fields": {
                              "points": [[0, 0, low], [0, 0, high]], "direction": direction, "speedLimit": 9}}]})
    models = [traffic_car("trafficRed", "TrafficRed"), traffic_car("trafficBlue", "TrafficBlue"),
              traffic_car("trafficWhite", "TrafficWhite"), traffic_car("trafficYellow", "TrafficYellow")]
    return [
        {"id": "lanes", "name": "Lanes", "children": lanes},
        # The cars the traffic copies; never shown themselves.
        {"id": "trafficModels", "name": "TrafficModels", "active": False, "children": models},
        {"id": "trafficCars", "name": "TrafficCars"},
        {"id": "traffic", "name": "Traffic", "active": False, "components": [{"type": "TrafficSystem", "fields": {
            "holder": "trafficCars", "lanes": [l["id"] for l in lanes], "carTemplates": [m["id"] for m in models],
            "maxCars": 10, "spawnRadius": 140, "minSpawnDistance": 35, "despawnRadius": 180, "spawnSpacing": 18}}]}]
