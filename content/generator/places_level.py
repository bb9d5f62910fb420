"""A test level that uses every place in turn, in the Gameplay scene of the shipped town: written to
tests/fixtures/places_level/ (beside its hand-written scene list and first scene), where the bot plays
it (CTest `autoplay_places`). It starts in the car on the avenue west of the square, picks up a
student beside the square (who hands the car back with "Drive on"), drops it off further up the avenue,
fills up at the petrol station and ends in the car wash, with the car dirty from the start;
check-points between the places keep the way shown on the roads.
"""
import copy

from gameplay import scene as gameplay_scene
from layout import lane_point
from mode0 import gate
from places import car_wash, drop_off, petrol_station, pick_up


PREFIX = "test"


def _gate(id_, at, yaw):
    """A check-point on the road between two places, keeping the way shown on the roads."""
    g = gate(id_, (at, yaw))
    return {"objects": [g], "targets": [id_]}


def _places():
    # The way from place to place turns at the crossings, not across a block.
    return [pick_up(PREFIX, avenue=4, along=-60, side=1, count=1, student=True),
            drop_off(PREFIX, avenue=4, along=-20, side=1),
            _gate("testGateCrossing", lane_point(avenue=4, along=0, heading=1), 0),
            _gate("testGate0", lane_point(street=5, along=-98, heading=1), 90),
            _gate("testGate1", lane_point(street=5, along=-3, heading=1), 90),
            petrol_station(PREFIX),
            _gate("testGate2", lane_point(avenue=6, along=100, heading=1), 0),
            _gate("testGate3", lane_point(street=6, along=100, heading=-1), 90),
            _gate("testGate4", lane_point(street=6, along=-100, heading=-1), 90),
            _gate("testGate5", lane_point(avenue=4, along=100, heading=-1), 0),
            car_wash(PREFIX)]


def _level(places):
    return {"isTPSActive": False, "isPlayerCarActive": True, "isAlreadyCarDirty": True,
            "ActiveControllerStartIndex": 1, "CurrentLevel": "placesLevel",
            "ObjectiveTask": "Pick up the student, drop them off, fill up and get the car washed",
            "CarStartPosition": "placesCarStart", "CarDestinationPoint": "placesCarEnd",
            "NextDetinationTarget": [t for p in places for t in p["targets"]]}


def _dirty_car(car, handler):
    """The car's dirt: its body's clean and dirty materials on the rig, the dirt values of the car."""
    body = next(c for c in car["children"] if c["name"] == "Body")
    body["id"] = "carBody"
    rig = next(c for c in car["components"] if c["type"] == "PlayerManager")["fields"]
    rig.update({"CarBodyParts": ["carBody"], "OrignalCarBodyM": ["CarPaint"],
                "DirtyBodyMatrials": ["DirtyCarPaint", "DirtyInterior", "DirtyGlass"],
                # The car has no door parts of its own; the rig reads the door paint from these.
                "OrignalDoorM": ["Trim", "Glass", "CarPaint"], "DirtyDoorMatrials": ["Trim", "Glass", "DirtyCarPaint"]})
    part = {"No_Dust_RustIntensity_Value": 0, "Full_Dust_RustIntensity_Value": 1,
            "No_Dust_DirtIntensity_Value": 0, "Full_Dust_DirtIntensity_Value": 1, "RemoveDustEffectSpeed": 1}
    handler["CarList"] = [{"Tyer": "Tyres", "dustEffect": [part] * 4}]


def scene():
    places = _places()
    out = copy.deepcopy(gameplay_scene())
    objects = out["objects"]
    manager = next(o for o in objects if o.get("id") == "levelManager")
    handler = manager["components"][0]["fields"]
    handler["GameModes"] = [{"GameLevels": [_level(places)]}]
    _dirty_car(next(o for o in objects if o.get("id") == "car"), handler)
    # Fuel for the whole level: the places take their time.
    canvas = next(o for o in objects if o.get("id") == "canvas")
    timer = next(c for c in canvas["children"] if c.get("id") == "fuelTimer")
    next(c for c in timer["components"] if c["type"] == "TimerForAD")["fields"]["SetMaxValue"] = 400
    root = {"id": "placesLevel", "name": "PlacesLevel", "active": False, "children": [
        {"id": "placesCarStart", "name": "CarStart", "position": lane_point(avenue=4, along=-100, heading=1)},
        # The level ends in the car wash; the car marker's end point stays out of the way.
        {"id": "placesCarEnd", "name": "CarEnd", "position": [0, 0, -900]}]}
    for place in places:
        root["children"] += place["objects"]
    objects.append(root)
    return out
