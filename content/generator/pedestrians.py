"""The town's pedestrians: on every built-up block a group walks round the block's sidewalks, and on every other block one of them goes back and forth over the
zebra crossing to the next block east. A group is shown while the player is within GROUP_REACH of its
block (a spawner's trigger round it) and hidden again when the player leaves."""
from layout import *
from people import person_look


GROUP_REACH = 130  # metres round a block in which its people are out


def collision_layers():
    """The scene's physics layers. The spawners' zones meet nothing but the player, so the traffic and
    the people inside them cost nothing; pedestrians pass through the raised ground (their agents keep
    them on its top, where a body would catch on each kerb) and stand on the road level's ground."""
    names = [""] * (PEDESTRIAN_LAYER + 1)
    for layer, name in ((0, "Default"), (5, "UI"), (PLAYER_LAYER, "Player"), (ZONE_LAYER, "PeopleZones"),
                        (SIDEWALK_LAYER, "Sidewalks"), (PEDESTRIAN_LAYER, "Pedestrians")):
        names[layer] = name
    ignore = [("PeopleZones", other) for other in ("Default", "UI", "PeopleZones", "Sidewalks", "Pedestrians")]
    ignore.append(("Pedestrians", "Sidewalks"))
    return {"type": "CollisionLayers", "fields": {"names": names, "ignore": [{"a": a, "b": b} for a, b in ignore]}}
SHIRTS = ["ShirtRed", "ShirtBlue", "ShirtGreen", "ShirtYellow", "ShirtWhite", "ShirtPurple"]


def pedestrian(shirt):
    return {"name": "Pedestrian", "tag": "people", "layer": PEDESTRIAN_LAYER, "components": [
        {"type": "NavAgent", "fields": {"speed": 1.4}},
        {"type": "Animator"},
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        # No gravity: the agent holds it on the sidewalk's top, which its body passes through.
        {"type": "RigidBody", "fields": {"useGravity": False, "freezeRotation": {"x": True, "y": True, "z": True}}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
        {"type": "RagDoll", "fields": {"getUpTime": 60}},
        {"type": "People"}], "children": person_look(shirt)}


TEMPLATES = {"Waypoint": {"name": "Waypoint", "tag": "Waypoint", "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 2, 1], "center": [0, 1, 0]}}]}}
TEMPLATES.update({"Pedestrian" + shirt[5:]: pedestrian(shirt) for shirt in SHIRTS})


def corner_point(i, j, corner):
    """A corner's paving (at road level), WALK_LINE in from both roads."""
    x0, x1, z0, z1 = block_bounds(i, j)
    x = x0 + WALK_LINE if corner[1] == "W" else x1 - WALK_LINE
    z = z0 + WALK_LINE if corner[0] == "S" else z1 - WALK_LINE
    return [round(x, 3), 0, round(z, 3)]


def sidewalk_end(i, j, corner, side):
    """Where the sidewalk of `side` ("W", "E", "S" or "N") begins beside `corner`, on its top."""
    x, _, z = corner_point(i, j, corner)
    step = CORNER - WALK_LINE + 0.7
    if side in "WE":
        z += step if corner[0] == "S" else -step
    else:
        x += step if corner[1] == "W" else -step
    return [round(x, 3), SIDEWALK_HEIGHT, round(z, 3)]


def waypoint_id(i, j, key):
    return "walk%d_%d%s" % (i, j, key)


def round_the_block(i, j):
    """The waypoints of the walk round block (i, j), clockwise: each corner's paving, then both ends of
    the next sidewalk, so that walkers step up onto each sidewalk and keep to its top."""
    points = []
    for corner, side, next_corner in (("SW", "W", "NW"), ("NW", "N", "NE"), ("NE", "E", "SE"), ("SE", "S", "SW")):
        points.append((corner, corner_point(i, j, corner)))
        points.append((side + corner, sidewalk_end(i, j, corner, side)))
        points.append((side + next_corner, sidewalk_end(i, j, next_corner, side)))
    return points


def group(i, j, rng):
    waypoints = [{"template": "Waypoint", "id": waypoint_id(i, j, key), "position": at} for key, at in round_the_block(i, j)]
    loop = [w["id"] for w in waypoints]
    people = []

    def person(kind, route, start):
        people.append({"template": "Pedestrian" + rng.choice(SHIRTS)[5:], "id": "%s%d_%d_%d" % (kind, i, j, len(people)),
                       "active": False, "position": corner_point(i, j, "SW"),
                       "fields": {"People": {"Waypoints": route, "indexValue": start}}})

    for n in range(rng.choice([3, 4, 5])):
        route = loop if n % 2 == 0 else loop[::-1]
        person("walker", route, rng.randrange(len(route)))
    if (i + j) % 2 == 0 and built_up(i + 1, j):
        person("crosser", [waypoint_id(i, j, "SE"), waypoint_id(i + 1, j, "SW")], 0)
    x0, x1, z0, z1 = block_bounds(i, j)
    reach = [x1 - x0 + 2 * GROUP_REACH, 30, z1 - z0 + 2 * GROUP_REACH]
    spawner = {"name": "Spawner", "layer": ZONE_LAYER, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": reach, "center": [0, 5, 0]}},
        {"type": "PeopleSpawner", "fields": {"ActivePeople": [p["id"] for p in people]}}],
        "position": block_centre(i, j)}
    return waypoints, [spawner] + people


def pedestrians(rng):
    waypoints, groups = [], []
    for i in range(len(AVENUES) - 1):
        for j in range(len(STREETS) - 1):
            if built_up(i, j):
                w, g = group(i, j, rng)
                waypoints += w
                groups.append({"name": "People%d_%d" % (i, j), "children": g})
    return {"id": "walkingPeople", "name": "WalkingPeople", "components": [collision_layers()], "children": [
        {"id": "waypoints", "name": "Waypoints", "children": waypoints}] + groups}
