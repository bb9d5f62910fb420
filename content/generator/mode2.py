"""Traffic Jam Mode: a free drive through the town in dense traffic.

The menu's loading screen opens the Gameplay scene with mode 2, for which the level controller
switches nothing on. So the free drive starts itself: the starter, a short timeline that is on in
every Gameplay scene, switches the free drive's root on when it ends (the controller's ActiveLevel).
Every level that the controller does start (the objective panel of mode 0, the roots of Parking
Mode) switches the starter off first (DisableMe on its object), so it only ever ends in mode 2.
The root then places the car and hands it to the player, and runs its own traffic: twice the cars,
spawned closer, on the town's lanes.
"""
from layout import lane_point
from level_start import FREE_DRIVE_STARTER, controller, hint, start_timeline

ROOT = "freeDrive"
START = "freeDriveCarStart"
OBJECTIVE = "Traffic Jam: drive where you like through the busy town"


def records():
    """Mode 2's entries in the level table: one free drive, whatever level the store holds."""
    record = {"isPlayerCarActive": True, "ActiveControllerStartIndex": 1, "ActiveNextControllerIndex": 1,
              "CurrentLevel": ROOT, "ObjectiveTask": OBJECTIVE, "CarStartPosition": START}
    return [dict(record) for _ in range(10)]


def _dense_traffic(town_traffic):
    """A second traffic system on the town's lanes with the town's car models, packed closer."""
    town = next(c for o in town_traffic for c in o.get("components", []) if c["type"] == "TrafficSystem")
    fields = dict(town["fields"])
    fields.update({"player": "car", "holder": "freeDriveCars", "maxCars": 40, "spawnRadius": 120,
                   "minSpawnDistance": 25, "despawnRadius": 150, "spawnSpacing": 10, "spawnClearance": 7,
                   "seed": 22})
    return {"id": "freeDriveTraffic", "name": "DenseTraffic", "components": [{"type": "TrafficSystem",
                                                                             "fields": fields}]}


def objects(town_traffic):
    """The starter and the free drive's root; `town_traffic` is the town's traffic objects."""
    start = start_timeline(
        START,
        # The HUD's level display: a free drive without end instead of a level number.
        {"target": "levelCaption", "component": "Text", "op": "setText", "arg": "FREE"},
        {"target": "levelNumber", "component": "Text", "op": "setText", "arg": "\u221e"})
    # The levels' destination markers have no place in a free drive.
    root = {"id": ROOT, "name": "TrafficJam", "active": False, "components": [
        {"type": "ObjectOnOff", "fields": {"OnDeactivateObjs": ["personMarker", "carMarker"]}}], "children": [
        {"id": START, "name": "CarStart", "position": lane_point(avenue=5, along=-60, heading=1)},
        start, hint("freeDriveHint", OBJECTIVE), {"id": "freeDriveCars", "name": "Cars"},
        _dense_traffic(town_traffic)]}
    starter = {"id": FREE_DRIVE_STARTER, "name": "TrafficJamStarter", "components": [
        {"type": "TimelinePlayer", "fields": {"duration": 0.3, "onStopped": [controller("ActiveLevel", ROOT)]}}]}
    return [starter, root]
