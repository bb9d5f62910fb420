"""The level controller (its level table comes from the modes' modules) and the destination markers."""
from cars import PLAYER_CAR_IDS, player_car_details, player_car_wheels
from mode1 import parking_levels
from mode2 import records as free_drive_records
from scene_json import mesh


def level_manager(mode0_records):
    return {"id": "levelManager", "name": "LevelManager", "components": [{"type": "GamePlayHandler", "fields": {
        "TP_Player": "player", "PlayerVeh_Cam": "driveCamera", "TPS_Cam": "footCamera", "PlayerCar": PLAYER_CAR_IDS,
        # The other vehicles by the controller's index: 1 in level 8 (the van), 2 in level 7 (the bus).
        "PlayerOtherVehicleList": ["bus", "van", "bus"],
        "Environment": "environment", "CarSound": "carSound", "FadeSystemForCutCam": "fadeSystem",
        "CarEnterpoint": "driverDoor", "CurrentCarIndex": 0, "CarList": [player_car_details()],
        "meshRenderers": player_car_wheels(), "TrafficHolder": "trafficCars",
        "TrafficSystem": "traffic", "MinimapRoute": "minimap", "MinimapInUI": "minimap",
        "PersonDestinationPartical": "personMarker", "CarDestinationPartical": "carMarker",
        "othervehiclePartical": "otherMarker", "VanDoor": "vanDoorCut", "tempMaxSpeed": 150,
        "GameModes": [{"GameLevels": mode0_records}, {"GameLevels": parking_levels()[0]},
                      {"GameLevels": free_drive_records()}]}}]}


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
                          "spread": 1.4}}]}]},
        # The goal of the other vehicle (the bus, the van): a larger ring for a larger vehicle.
        {"id": "otherMarker", "name": "OtherVehicleMarker", "position": [-100, 0, 100], "components": [
            {"type": "DestinationPartical", "fields": {"isOtherVahicle": True, "InnerPartical": "otherGlow"}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8, 3, 12], "center": [0, 1.5, 0]}}],
         "children": [mesh("Ring", "Cylinder", "Marker", [0, 0.05, 0], [8, 0.05, 8]),
                      {"id": "otherGlow", "name": "Glow", "components": [{"type": "ParticleEffect", "fields": {
                          "color": "#60ff90b0", "size": 0.3, "rate": 40, "lifetime": 2.0, "speed": 1.5,
                          "spread": 2.0}}]}]}]
