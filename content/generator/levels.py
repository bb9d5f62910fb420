"""The level controller and its levels: start and end points, gates, arrows, cut-scenes, markers."""
from layout import *
from mode1 import parking_levels
from mode2 import records as free_drive_records
from scene_json import box, mesh


FOOT_START = [0, 0, 0]


FOOT_END = [0, 0, 6]


CAR_START = [LANE_OFFSET, 0, 7]


GATES = [[LANE_OFFSET, 0, 75], [LANE_OFFSET, 0, 145], [LANE_OFFSET, 0, 200]]


CAR_END = [LANE_OFFSET, 0, 228]


OBJECTIVES = [
    "Walk to your car and drive through the gates",
    "Drive to the square",
    "Take the avenue north",
    "Pass the three gates",
    "Beat the clock",
    "Mind the fuel",
    "Night drive",
    "Back to the square",
    "The long way round",
    "Last drive of the day",
]


def level_manager():
    def level(objective):
        return {"isTPSActive": True, "isPlayerCarActive": True, "IsAvailStartCutCam": True,
                "IsAvailEndCutCam": True, "ActiveControllerStartIndex": 0, "ActiveNextControllerIndex": 1,
                "CurrentLevel": "town", "ObjectiveTask": objective, "TPSStartPosition": "footStart",
                "TPSDestinationPoint": "footEnd", "CarStartPosition": "carStart", "CarDestinationPoint": "carEnd",
                "StartCutCam": "startCut", "EndCutCam": "endCut",
                "NextDetinationTarget": ["carSpot", "gate1", "gate2", "gate3"]}

    return {"id": "levelManager", "name": "LevelManager", "components": [{"type": "GamePlayHandler", "fields": {
        "TP_Player": "player", "PlayerVeh_Cam": "driveCamera", "TPS_Cam": "footCamera", "PlayerCar": ["car"],
        "Environment": "environment", "CarSound": "carSound", "FadeSystemForCutCam": "fadeSystem",
        "CarEnterpoint": "driverDoor", "CurrentCarIndex": 0, "TrafficHolder": "trafficCars",
        "TrafficSystem": "traffic", "MinimapRoute": "minimap", "MinimapInUI": "minimap",
        "PersonDestinationPartical": "personMarker", "CarDestinationPartical": "carMarker", "tempMaxSpeed": 150,
        "GameModes": [{"GameLevels": [level(o) for o in OBJECTIVES]}, {"GameLevels": parking_levels()[0]},
                      {"GameLevels": free_drive_records()}]}}]}


def gate(id_, at, arrow):
    arch = {"id": id_ + "Arch", "name": "Arch", "children": [
        box("PostLeft", "Gate", [-4, 2, 0], [0.4, 4, 0.4]), box("PostRight", "Gate", [4, 2, 0], [0.4, 4, 0.4]),
        box("Beam", "Gate", [0, 4.1, 0], [8.4, 0.5, 0.4])]}
    return {"id": id_, "name": id_.capitalize(), "active": False, "position": at, "components": [
        {"type": "OnOFFActive", "fields": {"UseTrigger": True, "isplaySound": True, "Target": arch["id"],
                                           "EnableObject": [arrow]}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8, 4, 2]}},
        {"type": "MinimapItem", "fields": {"color": "#ffd000"}}], "children": [arch]}


def arrow(id_, at):
    """A chevron on the road pointing north to the next gate."""
    return {"id": id_, "name": id_.capitalize(), "active": False, "position": at, "children": [
        box("Left", "Arrow", [-0.55, 0.01, 0], [0.3, 0.02, 1.7], rotation=[0, -40, 0]),
        box("Right", "Arrow", [0.55, 0.01, 0], [0.3, 0.02, 1.7], rotation=[0, 40, 0])]}


def town():
    children = [
        {"id": "footStart", "name": "FootStart", "position": FOOT_START},
        {"id": "footEnd", "name": "FootEnd", "position": FOOT_END},
        {"id": "carStart", "name": "CarStart", "position": CAR_START},
        {"id": "carEnd", "name": "CarEnd", "position": CAR_END},
        # The walking leg's target: where the car waits.
        {"id": "carSpot", "name": "CarSpot", "active": False, "position": CAR_START,
         "components": [{"type": "MinimapItem", "fields": {"color": "#2080ff"}}]}]
    for i, at in enumerate(GATES, 1):
        children.append(gate("gate%d" % i, at, "arrow%d" % i))
    for i, at in enumerate(GATES, 1):
        children.append(arrow("arrow%d" % i, [at[0], 0, at[2] - 12]))
    children += [
        {"id": "startCut", "name": "StartCutScene", "active": False,
         "components": [{"type": "TimelinePlayer", "fields": {"duration": 4}}]},
        {"id": "endCut", "name": "EndCutScene", "active": False,
         "components": [{"type": "TimelinePlayer", "fields": {"duration": 8}}]}]
    return {"id": "town", "name": "Town", "active": False, "children": children}


def markers():
    ring = mesh("Ring", "Cylinder", "Marker", [0, 0.05, 0], [6, 0.05, 6])
    ring["id"] = "ring"
    return [
        {"id": "personMarker", "name": "PersonMarker", "position": [0, 0, -50], "components": [
            {"type": "DestinationPartical", "fields": {"isTPS": True}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 2, 2]}}],
         "children": [mesh("Ring", "Cylinder", "Marker", [0, 0.05, 0], [2, 0.05, 2])]},
        {"id": "carMarker", "name": "CarMarker", "position": [100, 0, -100], "components": [
            {"type": "DestinationPartical", "fields": {
                "isCar": True, "Particals": "burst", "ChildObj": "ring", "InnerPartical": "glow"}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 2, 6]}}],
         "children": [{"id": "burst", "name": "Burst", "active": False, "components": [{"type": "ParticleEffect", "fields": {
                          "color": "#ffd040d0", "size": 0.35, "rate": 120, "lifetime": 1.0, "speed": 7, "spread": 1.2}}]},
                      ring,
                      {"id": "glow", "name": "Glow", "components": [{"type": "ParticleEffect", "fields": {
                          "color": "#60ff90b0", "size": 0.25, "rate": 40, "lifetime": 2.0, "speed": 1.5,
                          "spread": 1.4}}]}]}]
