"""The level places: the petrol station, the car wash, and passenger pick-up and drop-off spots.

Each builder returns {"objects": [...], "targets": [id, ...], "target": id}: the objects go into the
level's root (the level controller switches the root on; the root stands at the origin, the places
are in town coordinates), and `targets` are the ids to put into the level's target chain
(`NextDetinationTarget`), in order, at the place's turn; `target` is the place's own among them.
Every id starts with `prefix`, so each level that uses a place has its own copy. The buildings that
stand whatever the level (the station's canopy and kiosk, the car wash's hall) come from
petrol_station_look() and car_wash_look(), once, in the environment. The HUD objects the places use
are hud.place_controls(): `petrolFilling` and the student's `driveOn` button.

The working parts:
- the petrol station: a check-point on the avenue before its driveway, the bay under the canopy, a
  check-point on the avenue after the driveway out. Driving into the bay stops the car, the worker
  walks over and fills up (the filling indicator shows) and after 18 s the level moves on.
- the car wash: a check-point on the avenue before its driveway, then its entrance: the wash takes
  the car over, plays its cut-scene and completes the level, so it is a level's last target.
- a pick-up or drop-off spot: a check-point on the lane beside the kerb is the target. It switches
  its zone on when it becomes the target (so passing the place earlier does nothing) and moves the
  level on as the car enters; the zone, left on, stops the car and boards the passengers, or lets the
  first passenger out (so a pick-up comes before it in the same level). The zone's ring on the road
  is where to stop: the drop-off does not stop the car itself.
"""
from city import DRIVEWAY
from layout import *
from people import person_look
from scene_json import box, mesh


def _sidewalk_spot(avenue, street, along, side):
    """The kerb-side lane point, the sidewalk point beside it, and the lane's heading in degrees."""
    walk = sidewalk_point(avenue=avenue, street=street, along=along, side=side)
    if avenue is not None:
        # East of an avenue the lane runs north, west of it south (driving on the right).
        return lane_point(avenue=avenue, along=along, heading=side), walk, (0 if side == 1 else 180)
    # North of a street the lane runs west, south of it east.
    return lane_point(street=street, along=along, heading=-side), walk, (270 if side == 1 else 90)


# The trigger of a pick-up or drop-off zone and of its check-point, on the lane: long enough that a
# car slowing for the ring is inside it before it stands.
ZONE_SIZE = [3, 3, 8]


# ---- Markers ---------------------------------------------------------------------------------------

def stop_ring(id_, radius=3.0):
    """The ring on the road where the car is to stop, with its glow; hidden when the car arrives."""
    return {"id": id_, "name": "StopMarker", "children": [
        mesh("Ring", "Cylinder", "StopMarker", [0, 0.03, 0], [radius * 2, 0.02, radius * 2]),
        {"name": "Glow", "position": [0, 0.3, 0], "components": [{"type": "ParticleEffect", "fields": {
            "color": "#ffb030b0", "size": 0.3, "rate": 30, "lifetime": 1.6, "speed": 1.2, "spread": 1.2}}]}]}


def _check_point(id_, at, yaw, size, color, zone=None, sound=True):
    """A target that moves the level on when the car enters it; for a pick-up or drop-off it also
    switches `zone` on when it becomes the target (and never off)."""
    components = [
        {"type": "OnOFFActive", "fields": {"UseTrigger": True, "isplaySound": sound}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": size, "center": [0, 1.5, 0]}},
        {"type": "MinimapItem", "fields": {"color": color}}]
    if zone:
        components.insert(1, {"type": "EnableMeSimple", "fields": {"EnableObject": zone}})
    return {"id": id_, "name": "CheckPoint", "active": False, "position": at, "rotation": [0, yaw, 0],
            "components": components}


def _driveway(id_, avenue, z, color):
    """The way into or out of a place's lot: the avenue in front of the driveway in the middle of the
    block's side, across both lanes, so the way shown turns in (or out) there rather than over a kerb."""
    return _check_point(id_, [AVENUES[avenue], 0, z], 0, [ROAD_WIDTH, 3, DRIVEWAY], color, sound=False)


# ---- Passengers ------------------------------------------------------------------------------------

def passenger(id_, shirt, student=False, trousers="Trousers"):
    """A waiting passenger, switched off until its zone places it at its spot."""
    look = person_look(shirt, trousers)
    fields = {"VoiceOverSource": id_, "VoiceOver": ["ThankYou", "StudentHello", "StudentSeatBelt"]}
    if student:
        # A backpack on the student's back, and the HUD's "Drive on" button shown once it sits.
        look.append(box("Backpack", "Backpack", [0, 1.15, -0.22], [0.36, 0.44, 0.18]))
        look.append(box("BackpackFlap", "BackpackFlap", [0, 1.3, -0.32], [0.3, 0.12, 0.04]))
        fields.update({"isStudent": True, "ActiveActrolbtn": "driveOn"})
    # On the pedestrians' layer, which passes through the raised sidewalks' kerbs.
    return {"id": id_, "name": "Student" if student else "Passenger", "active": False, "layer": PEDESTRIAN_LAYER,
            "components": [
        {"type": "NavAgent", "fields": {"speed": 2}},
        {"type": "Animator"},
        {"type": "RigidBody", "fields": {"freezeRotation": {"x": True, "y": True, "z": True}}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1}},
        {"type": "Passenger", "fields": fields}], "children": look}


# Clothes of the passengers, by turn: shirt and trousers.
CLOTHES = [("ShirtRed", "Trousers"), ("ShirtTeal", "Jeans"), ("ShirtYellow", "Trousers"), ("ShirtPurple", "Jeans")]


def pick_up(prefix, avenue=None, street=None, along=0.0, side=1, count=1, student=False):
    """Passengers waiting on the sidewalk beside a road (the arguments of layout.sidewalk_point);
    `count` of them, the last a student with a backpack when `student`. The car stops in the zone on
    the kerb-side lane and they walk over and get in."""
    lane, walk, yaw = _sidewalk_spot(avenue, street, along, side)
    zone = prefix + "PickUp"
    riders, spots = [], []
    for i in range(count):
        shirt, trousers = CLOTHES[i % len(CLOTHES)]
        is_student = student and i == count - 1
        riders.append(passenger("%sPassenger%d" % (prefix, i), "StudentShirt" if is_student else shirt,
                                is_student, trousers))
        # Side by side along the kerb, facing the road.
        spots.append({"id": "%sSpot%d" % (prefix, i), "name": "Spot%d" % i,
                      "position": [_kerb_offset(), walk[1], 1.2 * i - 0.6 * (count - 1)],
                      "rotation": [0, 270, 0]})
    objects = [
        {"id": zone, "name": "PickUp", "active": False, "position": lane, "rotation": [0, yaw, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": ZONE_SIZE, "center": [0, 1.5, 0]}},
            {"type": "PickUpManager", "fields": {
                "_Passenger": [r["id"] for r in riders], "StartingPoints": [s["id"] for s in spots],
                "InnterPartical": prefix + "PickUpRing", "ActiveNavmeshBuilder": prefix + "PickUpPavement"}}],
         "children": [stop_ring(prefix + "PickUpRing"), _pavement(prefix + "PickUpPavement")] + spots + [
             _bus_stop_sign()]},
        _check_point(prefix + "PickUpPoint", lane, yaw, ZONE_SIZE, "#40d060", zone)] + riders
    return {"objects": objects, "targets": [prefix + "PickUpPoint"], "target": prefix + "PickUpPoint"}


def drop_off(prefix, avenue=None, street=None, along=0.0, side=1):
    """Where the first passenger on board gets out (the arguments of layout.sidewalk_point): it walks
    off across the sidewalk."""
    lane, walk, yaw = _sidewalk_spot(avenue, street, along, side)
    zone = prefix + "DropOff"
    objects = [
        {"id": zone, "name": "DropOff", "active": False, "position": lane, "rotation": [0, yaw, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": ZONE_SIZE, "center": [0, 1.5, 0]}},
            {"type": "ExitManager", "fields": {
                "PassengerDestinationPoint": prefix + "Home", "InnterPartical": prefix + "DropOffRing",
                "ActiveNavmeshBuilder": prefix + "DropOffPavement"}}],
         "children": [stop_ring(prefix + "DropOffRing"), _pavement(prefix + "DropOffPavement"),
                      # Across the sidewalk, facing away from the road.
                      {"id": prefix + "Home", "name": "Home", "position": [_kerb_offset() + 1.5, walk[1], 3],
                       "rotation": [0, 90, 0]}]},
        _check_point(prefix + "DropOffPoint", lane, yaw, ZONE_SIZE, "#40d060", zone)]
    return {"objects": objects, "targets": [prefix + "DropOffPoint"], "target": prefix + "DropOffPoint"}


def _kerb_offset():
    """Metres from the kerb-side lane's centre to the middle of the sidewalk, to the car's right."""
    return ROAD_WIDTH / 2 + SIDEWALK_WIDTH / 2 - LANE_OFFSET


def _pavement(id_):
    """The stretch of sidewalk the passengers walk on, switched on when the car arrives."""
    return {"id": id_, "name": "Pavement", "active": False, "position": [_kerb_offset(), SIDEWALK_HEIGHT, 0],
            "components": [{"type": "NavSurface", "fields": {"size": [SIDEWALK_WIDTH, 0, 12]}}]}


def _bus_stop_sign():
    return {"name": "StopSign", "position": [_kerb_offset() - 1.2, SIDEWALK_HEIGHT, 2.5], "children": [
        mesh("Pole", "Cylinder", "SignPole", [0, 1.2, 0], [0.1, 1.2, 0.1]),
        box("Plate", "StopSign", [0, 2.5, 0], [0.05, 0.6, 0.6])]}


# ---- The petrol station ----------------------------------------------------------------------------
# In the block PLACES["PetrolStation"], a drive-through between the driveways in the middle of its
# west and east sides: the car turns in off the avenue on the west, drives east under the canopy,
# between two pump islands, into the bay, and leaves by the east driveway. The kiosk stands south of
# the lane, the price sign on the sidewalk beside the way in.

def _station_origin():
    x0, _, z0, _ = block_bounds(*PLACES["PetrolStation"])
    return x0, z0


def _station(dx, dz, y=0.0):
    x0, z0 = _station_origin()
    return [x0 + dx, y, z0 + dz]


STATION_BAY = (25, 50)          # the bay's middle, from the block's south-west corner
STATION_ISLANDS = (44, 56)      # z of the two pump islands (from the block's south edge)
STATION_CANOPY = (25, 50, 18, 18)  # middle x, z and size x, z of the canopy
STATION_CLEARANCE = 2  # metres the routes keep off the islands


def _pump(name, at):
    return {"name": name, "position": at, "children": [
        box("Body", "PumpBody", [0, 0.9, 0], [0.7, 1.8, 0.45]),
        box("Top", "PumpTop", [0, 1.9, 0], [0.74, 0.2, 0.5]),
        box("ScreenWest", "PumpScreen", [-0.36, 1.35, 0], [0.02, 0.3, 0.3]),
        box("ScreenEast", "PumpScreen", [0.36, 1.35, 0], [0.02, 0.3, 0.3]),
        box("Holster", "Trim", [0, 0.9, 0.25], [0.2, 0.3, 0.08]),
        mesh("Hose", "Cylinder", "Trim", [0.1, 0.7, 0.3], [0.05, 0.35, 0.05])]}


def _island(name, z):
    cx, _, sx, _ = STATION_CANOPY
    length = sx - 4
    solid = [length, 2.5, 1.4]
    keep_off = [length + 2 * STATION_CLEARANCE, 2.5, 1.4 + 2 * STATION_CLEARANCE]
    return {"name": name, "position": _station(cx, z), "components": [
        {"type": "BoxCollider", "fields": {"size": solid, "center": [0, 1.25, 0]}},
        {"type": "NavObstacle", "fields": {"size": keep_off}}], "children": [
        box("Kerb", "IslandKerb", [0, 0.1, 0], [length, 0.2, 1.4]),
        _pump("PumpWest", [-2.2, 0.2, 0]), _pump("PumpEast", [2.2, 0.2, 0]),
        # The canopy's pillars stand on the islands' ends.
        box("PillarWest", "CanopyPillar", [-length / 2 + 0.4, 2.8, 0], [0.5, 5.2, 0.5]),
        box("PillarEast", "CanopyPillar", [length / 2 - 0.4, 2.8, 0], [0.5, 5.2, 0.5])]}


def petrol_station_look():
    """The station's buildings, in PLACES["PetrolStation"]: stand in the environment for every level."""
    cx, cz, sx, sz = STATION_CANOPY
    # South-east of the canopy, clear of the way out to the east.
    kiosk = {"name": "Kiosk", "position": _station(48, 30), "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 4, 12], "center": [0, 2, 0]}},
        {"type": "NavObstacle", "fields": {"size": [12, 4, 14]}}], "children": [
        box("Walls", "KioskWall", [0, 2, 0], [10, 4, 12]),
        box("Roof", "CanopyRoof", [0, 4.15, 0], [10.6, 0.3, 12.6]),
        box("Fascia", "StationRed", [0, 3.5, 6.05], [10, 0.7, 0.1]),
        box("Window", "Window", [-1.5, 1.7, 6.03], [5, 2, 0.06]),
        box("WindowWest", "Window", [-5.03, 1.7, 1], [0.06, 2, 7]),
        box("FasciaWest", "StationRed", [-5.05, 3.5, 0], [0.1, 0.7, 12]),
        box("Door", "KioskDoor", [3, 1.2, 6.03], [1.6, 2.4, 0.06])]}
    sign = {"name": "PriceSign", "position": _station(2.5, 64), "children": [
        box("Pole", "SignPole", [0, 3, 0], [0.4, 6, 0.4]),
        box("Board", "StationRed", [0, 6.6, 0], [0.3, 2.4, 2.2]),
        box("BoardWhite", "KioskWall", [-0.16, 6.3, 0], [0.02, 1.4, 1.9]),
        *[box("Price%d" % i, "PumpScreen", [-0.18, 6.7 - 0.45 * i, 0], [0.02, 0.3, 1.4]) for i in range(3)],
        box("Logo", "StationYellow", [-0.16, 7.5, 0], [0.02, 0.4, 1.9])]}
    canopy = {"name": "Canopy", "position": _station(cx, cz), "children": [
        box("Roof", "CanopyRoof", [0, 5.6, 0], [sx, 0.5, sz]),
        box("FasciaWest", "StationRed", [-sx / 2, 5.5, 0], [0.1, 0.9, sz]),
        box("FasciaEast", "StationRed", [sx / 2, 5.5, 0], [0.1, 0.9, sz]),
        box("FasciaSouth", "StationRed", [0, 5.5, -sz / 2], [sx, 0.9, 0.1]),
        box("FasciaNorth", "StationRed", [0, 5.5, sz / 2], [sx, 0.9, 0.1]),
        box("Stripe", "StationYellow", [-sx / 2 - 0.06, 5.3, 0], [0.02, 0.2, sz]),
        box("Lights", "HeadLight", [0, 5.33, 0], [sx - 4, 0.04, 0.6])]}
    return {"name": "PetrolStationBuildings", "children": [
        box("Forecourt", "Forecourt", _station(32, 46, 0.015), [48, 0.01, 44]),
        canopy, _island("IslandSouth", STATION_ISLANDS[0]), _island("IslandNorth", STATION_ISLANDS[1]),
        kiosk, sign]}


def _worker(id_, post):
    look = person_look("WorkerOveralls", "WorkerOveralls")
    look.append(box("Cap", "StationRed", [0, 1.77, 0.04], [0.27, 0.08, 0.32]))
    return {"id": id_, "name": "Worker", "active": False, "position": post, "layer": PEDESTRIAN_LAYER, "components": [
        {"type": "NavAgent", "fields": {"speed": 2.5, "angularSpeed": 0}},
        {"type": "Animator"},
        {"type": "RigidBody", "fields": {"isKinematic": True}},
        {"type": "OilFillingWorker", "fields": {"StartPoint": id_ + "Post"}}], "children": look}


def petrol_station(prefix):
    """The bay under the canopy, its stop point, the worker and the worker's post, and the ways in and
    out on the avenues: "targets" lists the way in, the bay and the way out, in the chain's order."""
    bay = prefix + "PetrolBay"
    bx, bz = STATION_BAY
    post = _station(bx + 15, bz + 1.5)
    i, _ = PLACES["PetrolStation"]
    entrance = _driveway(prefix + "PetrolIn", i, _station(0, bz)[2], "#ffd000")
    exit_ = _driveway(prefix + "PetrolOut", i + 1, _station(0, bz)[2], "#ffd000")
    worker = _worker(prefix + "Worker", post)
    return {"objects": [
        # The car drives in heading east and is parked facing east, the filling point on its left,
        # towards the north island where the worker comes to. The bay takes the car in as soon as it
        # is in the lane between the islands, or about to be, before it can touch one.
        {"id": bay, "name": "PetrolBay", "active": False, "position": _station(bx, bz), "rotation": [0, 90, 0],
         "components": [
             {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8, 2, 18], "center": [0, 1, -4]}},
             {"type": "OilFillingCheckPoint", "fields": {
                 "worker": worker["id"], "CarStopDestinationPoint": prefix + "PetrolCarStop",
                 "InnerPartical": prefix + "PetrolRing"}},
             {"type": "MinimapItem", "fields": {"color": "#ffd000"}}],
         "children": [stop_ring(prefix + "PetrolRing"),
                      {"id": prefix + "PetrolCarStop", "name": "CarStop"}]},
        {"id": worker["id"] + "Post", "name": "WorkerPost", "position": post, "rotation": [0, 270, 0]},
        worker, entrance, exit_],
        "targets": [entrance["id"], bay, exit_["id"]], "target": bay}


# ---- The car wash ----------------------------------------------------------------------------------
# In the block PLACES["CarWash"]: a hall open at both ends, in line with the driveway in the middle of
# the block's east side, entered from the avenue there heading west. Inside, brushes either side and one over the car, a gantry of water
# nozzles and a drying rig.

def _wash(dx, dz, y=0.0):
    _, x1, z0, _ = block_bounds(*PLACES["CarWash"])
    return [x1 - dx, y, z0 + dz]


WASH_SPOT = (27, 50)  # the car's place in the hall, metres in from the block's east and south edges
WASH_HALL = (16, 6.4, 4.6)  # length (x), width (z), height


def car_wash_look():
    """The car wash's hall, in PLACES["CarWash"]: stands in the environment for every level."""
    length, width, height = WASH_HALL
    wall = [length, height, 0.3]
    obstacle = {"type": "NavObstacle", "fields": {"size": wall}}
    side = lambda name, z: {"name": name, "position": [0, 0, z], "components": [
        {"type": "BoxCollider", "fields": {"size": wall, "center": [0, height / 2, 0]}}, obstacle], "children": [
        box("Wall", "WashWall", [0, height / 2, 0], wall),
        box("Band", "WashBlue", [0, height - 0.5, z / abs(z) * 0.17], [length, 0.6, 0.04])]}
    return {"name": "CarWashBuildings", "position": _wash(*WASH_SPOT), "children": [
        box("Apron", "Forecourt", [4, 0.005, 0], [length + 14, 0.01, width + 4]),
        side("WallNorth", width / 2), side("WallSouth", -width / 2),
        box("Roof", "WashRoof", [0, height + 0.2, 0], [length + 0.6, 0.4, width + 0.6]),
        box("SignEast", "WashBlue", [length / 2 + 0.05, height - 0.2, 0], [0.1, 0.9, width - 1]),
        box("SignStripe", "KioskWall", [length / 2 + 0.11, height - 0.2, 0], [0.02, 0.25, width - 2]),
        box("Floor", "WashFloor", [0, 0.01, 0], [length, 0.01, width - 0.6])]}


def _brush(id_, at, spin, upright=True):
    """A brush that spins when the wash starts: a drum with bristle fins, turning about its axis."""
    drum = [0.8, 1.2, 0.8] if upright else [0.7, 2.4, 0.7]
    tilt = [0, 0, 0] if upright else [90, 0, 0]
    fins = [box("Fin%d" % i, "BrushStrip", [0, 0, 0], [0.06, drum[1] * 2, drum[0] + 0.25], rotation=[0, 45 * i, 0])
            for i in range(4)]
    return {"id": id_, "name": "Brush", "position": at, "rotation": tilt, "components": [
        {"type": "RotateObj", "enabled": False, "fields": {"Rotate": [0, spin, 0]}}],
        "children": [mesh("Drum", "Cylinder", "Brush", [0, 0, 0], drum)] + fins}


def _spray(id_, at, color="#a8d8ffc0", clip="WashWater"):
    """A spray of water (or air) that hisses while it is shown."""
    return {"id": id_, "name": "Spray", "active": False, "position": at, "components": [
        {"type": "ParticleEffect", "fields": {"color": color, "size": 0.18, "rate": 160, "lifetime": 0.7,
                                              "speed": 4, "spread": 1.6}},
        {"type": "AudioSource", "fields": {"clip": clip, "loop": True, "volume": 0.5, "spatialBlend": 1}}]}


# The wash's cut-scene, in seconds: as long as the wash's water and most of its drying.
WASH_CUT = 20


def _wash_cut_tracks(cut, gantry, swing, spot):
    """The cut-scene's moves: the camera from the entrance, then inside past the car's nose, then
    outside again; the water gantry running along the car and back twice while the water is on (5 s to
    18 s), the drying rig swinging over it from 9 s."""
    at = lambda dx, y, dz: [spot[0] + dx, y, spot[2] + dz]
    # Cuts (two keys at one time) rather than glides through the machines.
    camera = [(0, at(17, 3, 1.2), [8, 266, 0]), (6, at(11, 3.2, 2), [11, 260, 0]),
              (6, at(-6.5, 3.3, 2.6), [19, 112, 0]), (13, at(-6.5, 3.3, -2.6), [19, 68, 0]),
              (13, at(18, 2.5, -2), [5, 276, 0]), (WASH_CUT, at(14, 2.8, -1), [7, 272, 0])]
    run = [(0, 3), (5, 3), (8.5, -3), (12, 3), (15.5, -3), (18, 0)]
    swings = [(0, 0), (9, 0)] + [(9 + 1.5 * (n + 1), 12 if n % 2 == 0 else -12) for n in range(6)] + [(WASH_CUT, 0)]
    return [
        {"target": cut, "keys": [{"time": t, "position": p, "rotation": r} for t, p, r in camera]},
        {"target": gantry, "keys": [{"time": t, "position": at(dx, 0, 0)} for t, dx in run]},
        {"target": swing, "keys": [{"time": t, "position": at(5, 0, 0), "rotation": [0, 0, r]} for t, r in swings]}]


def car_wash(prefix):
    """The wash bay: the entrance trigger, brushes, water and air, the cut-scene, and the way in off the
    avenue: "targets" lists the way in and the entrance. The wash completes the level, so the entrance
    is the level's last target."""
    length, width, height = WASH_HALL
    spot = _wash(*WASH_SPOT)
    at = lambda dx, y, dz: [spot[0] + dx, y, spot[2] + dz]
    entrance = prefix + "CarWashEntrance"
    way_in = _driveway(prefix + "CarWashIn", PLACES["CarWash"][0] + 1, spot[2], "#40d0ff")
    cut = prefix + "WashCut"
    brushes = [_brush(prefix + "BrushNorth", at(-2, 1.25, 1.9), 6), _brush(prefix + "BrushSouth", at(-2, 1.25, -1.9), -6),
               _brush(prefix + "BrushTop", at(2, 2.4, 0), 8, upright=False)]
    # The water rides on the gantry, the air on the drying rig.
    water = [_spray(prefix + "WaterNorth", [0, 2.6, 2.4]), _spray(prefix + "WaterSouth", [0, 2.6, -2.4]),
             _spray(prefix + "WaterTop", [0, 3.0, 0])]
    air = [_spray(prefix + "AirNorth", [0, 2.6, 1.6], "#f0f6ffa0", "WashAir"),
           _spray(prefix + "AirSouth", [0, 2.6, -1.6], "#f0f6ffa0", "WashAir")]
    gantry = {"id": prefix + "WashGantry", "name": "WaterGantry", "position": at(0, 0, 0),
              "components": [{"type": "Animator", "enabled": False}], "children": [
        box("PostNorth", "WashSteel", [0, 1.6, 2.7], [0.25, 3.2, 0.25]),
        box("PostSouth", "WashSteel", [0, 1.6, -2.7], [0.25, 3.2, 0.25]),
        box("Beam", "WashSteel", [0, 3.3, 0], [0.3, 0.3, 5.6]),
        *[box("Nozzle%d" % i, "WashBlue", [0, 3.1, -2 + i], [0.15, 0.2, 0.15]) for i in range(5)]] + water}
    swing = {"id": prefix + "WashSwing", "name": "DryingRig", "position": at(5, 0, 0),
             "components": [{"type": "Animator", "enabled": False}], "children": [
        box("Beam", "WashSteel", [0, 3.6, 0], [0.4, 0.4, 5.8]),
        box("Blower", "WashBlue", [0, 3.2, 0], [0.8, 0.5, 3.5])] + air}
    return {"objects": [
        # The car drives in heading west.
        {"id": entrance, "name": "CarWashEntrance", "active": False, "position": at(length / 2 + 2, 0, 0),
         "rotation": [0, 270, 0], "components": [
             {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3, 2, 3], "center": [0, 1, 0]}},
             {"type": "CarWashStart", "fields": {
                 "CutCam_Cam": cut, "PlayerPosReset": prefix + "WashSpot", "Partical": prefix + "WashRing",
                 "WaterCannonMove": gantry["id"], "SwingMove": swing["id"],
                 "WaterPartical": [w["id"] for w in water], "WindPartical": [a["id"] for a in air],
                 "StartDray": [b["id"] for b in brushes]}},
             {"type": "MinimapItem", "fields": {"color": "#40d0ff"}}],
         "children": [stop_ring(prefix + "WashRing")]},
        {"id": prefix + "WashSpot", "name": "WashSpot", "position": spot, "rotation": [0, 270, 0], "children": [
            # Shown when the wash is done: a sparkle over the clean car.
            {"name": "Sparkle", "active": False, "position": [0, 2, 0], "components": [
                {"type": "ParticleEffect", "fields": {"color": "#fff8c0e0", "size": 0.25, "rate": 60,
                                                      "lifetime": 1.5, "speed": 2.5, "spread": 2}}]}]},
        # The cut-scene's camera: it starts before the entrance, looking in at the car.
        {"id": cut, "name": "WashCutScene", "active": False, "position": at(length / 2 + 7, 3, 1.2),
         "rotation": [8, 266, 0], "components": [
             {"type": "TimelinePlayer", "fields": {
                 "duration": WASH_CUT, "transformTracks": _wash_cut_tracks(cut, gantry["id"], swing["id"], spot)}},
             {"type": "Camera", "fields": {"depth": 5}}]},
        gantry, swing, way_in] + brushes,
        "targets": [way_in["id"], entrance], "target": entrance}
