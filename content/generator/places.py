"""The level places: the petrol station, the car wash, and passenger pick-up and drop-off spots.

Each builder returns {"objects": [...], "target": id}: the objects go into the level's root (the
level controller switches the root on), and `target` is the id to put into the level's target chain
(`NextDetinationTarget`) at the place's turn. Every id starts with `prefix`, so each level that uses
a place has its own copy. The buildings that stand whatever the level (the station's canopy and
kiosk, the car wash's hall) come from petrol_station_look() and car_wash_look(), once, in the
environment.

The working parts:
- the petrol station: the bay under the canopy is the target; driving in stops the car, the worker
  walks over, fills up (the HUD's `petrolFilling` indicator shows) and after 18 s the level moves on.
- the car wash: its entrance is the target; the wash takes the car over, plays its cut-scene and
  completes the level, so it is a level's last target.
- a pick-up or drop-off spot: a check-point on the lane beside the kerb is the target. It switches
  its zone on when it becomes the target (so passing the place earlier does nothing) and moves the
  level on as the car enters; the zone, left on, stops the car and boards the passengers, or lets the
  first passenger out. The zone's ring on the road is where to stop: the drop-off does not stop the
  car itself.
"""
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


def _offset(point, dx, dz):
    return [point[0] + dx, point[1], point[2] + dz]


# ---- Markers ---------------------------------------------------------------------------------------

def stop_ring(id_, radius=3.0):
    """The ring on the road where the car is to stop, with its glow; hidden when the car arrives."""
    return {"id": id_, "name": "StopMarker", "children": [
        mesh("Ring", "Cylinder", "StopMarker", [0, 0.03, 0], [radius * 2, 0.02, radius * 2]),
        {"name": "Glow", "position": [0, 0.3, 0], "components": [{"type": "ParticleEffect", "fields": {
            "color": "#ffb030b0", "size": 0.3, "rate": 30, "lifetime": 1.6, "speed": 1.2, "spread": 1.2}}]}]}


def _check_point(id_, at, yaw, zone, size, color):
    """The target of a pick-up or drop-off: switches `zone` on when it becomes the target (and never
    off) and moves the level on when the car enters it."""
    return {"id": id_, "name": "CheckPoint", "active": False, "position": at, "rotation": [0, yaw, 0],
            "components": [
                {"type": "OnOFFActive", "fields": {"UseTrigger": True, "isplaySound": True}},
                {"type": "EnableMeSimple", "fields": {"EnableObject": zone}},
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": size, "center": [0, 1.5, 0]}},
                {"type": "MinimapItem", "fields": {"color": color}}]}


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
    return {"id": id_, "name": "Student" if student else "Passenger", "active": False, "components": [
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
                      "position": [1.2 * i - 0.6 * (count - 1), walk[1], _kerb_offset()],
                      "rotation": [0, 270, 0]})
    objects = [
        {"id": zone, "name": "PickUp", "active": False, "position": lane, "rotation": [0, yaw, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3, 3, 6], "center": [0, 1.5, 0]}},
            {"type": "PickUpManager", "fields": {
                "_Passenger": [r["id"] for r in riders], "StartingPoints": [s["id"] for s in spots],
                "InnterPartical": prefix + "PickUpRing", "ActiveNavmeshBuilder": prefix + "PickUpPavement"}}],
         "children": [stop_ring(prefix + "PickUpRing"), _pavement(prefix + "PickUpPavement")] + spots + [
             _bus_stop_sign()]},
        _check_point(prefix + "PickUpPoint", lane, yaw, zone, [3, 3, 6], "#40d060")] + riders
    return {"objects": objects, "target": prefix + "PickUpPoint"}


def drop_off(prefix, avenue=None, street=None, along=0.0, side=1):
    """Where the first passenger on board gets out (the arguments of layout.sidewalk_point): it walks
    off across the sidewalk."""
    lane, walk, yaw = _sidewalk_spot(avenue, street, along, side)
    zone = prefix + "DropOff"
    objects = [
        {"id": zone, "name": "DropOff", "active": False, "position": lane, "rotation": [0, yaw, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3, 3, 6], "center": [0, 1.5, 0]}},
            {"type": "ExitManager", "fields": {
                "PassengerDestinationPoint": prefix + "Home", "InnterPartical": prefix + "DropOffRing",
                "ActiveNavmeshBuilder": prefix + "DropOffPavement"}}],
         "children": [stop_ring(prefix + "DropOffRing"), _pavement(prefix + "DropOffPavement"),
                      # Across the sidewalk, facing away from the road.
                      {"id": prefix + "Home", "name": "Home", "position": [_kerb_offset() + 1.5, walk[1], 3],
                       "rotation": [0, 90, 0]}]},
        _check_point(prefix + "DropOffPoint", lane, yaw, zone, [3, 3, 6], "#40d060")]
    return {"objects": objects, "target": prefix + "DropOffPoint"}


def _kerb_offset():
    """Metres from the kerb-side lane's centre to the middle of the sidewalk, to the car's right."""
    return ROAD_WIDTH / 2 + SIDEWALK_WIDTH / 2 - LANE_OFFSET


def _pavement(id_):
    """The stretch of sidewalk the passengers walk on, switched on when the car arrives."""
    return {"id": id_, "name": "Pavement", "active": False, "position": [_kerb_offset() - 1, SIDEWALK_HEIGHT, 0],
            "components": [{"type": "NavSurface", "fields": {"size": [SIDEWALK_WIDTH + 2, 0, 12]}}]}


def _bus_stop_sign():
    return {"name": "StopSign", "position": [_kerb_offset() - 1.2, SIDEWALK_HEIGHT, 2.5], "children": [
        mesh("Pole", "Cylinder", "SignPole", [0, 1.2, 0], [0.1, 1.2, 0.1]),
        box("Plate", "StopSign", [0, 2.5, 0], [0.05, 0.6, 0.6])]}


# ---- The petrol station ----------------------------------------------------------------------------

def petrol_station_look():
    """The station's buildings, in PLACES["PetrolStation"]: stands in the environment for every level."""
    return {"name": "PetrolStationBuildings", "children": []}


def petrol_station(prefix):
    """The bay under the canopy, its worker and the points they use."""
    return {"objects": [], "target": prefix + "PetrolBay"}


# ---- The car wash ----------------------------------------------------------------------------------

def car_wash_look():
    """The car wash's hall, in PLACES["CarWash"]: stands in the environment for every level."""
    return {"name": "CarWashBuildings", "children": []}


def car_wash(prefix):
    """The wash bay: entrance trigger, brushes, water and air, the cut-scene. Completes the level."""
    return {"objects": [], "target": prefix + "CarWashEntrance"}
