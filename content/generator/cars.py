"""Cars: the player's car (body, glass, lights, wheels, doors, seats) and the traffic models."""
from scene_json import box, mesh


def car_look(paint, lit=True):
    """A car facing +z on its origin: body, cabin glass, bumpers, lights."""
    parts = [
        box("Body", paint, [0, 0.72, 0], [1.8, 0.55, 4.3]),
        box("Cabin", "Glass", [0, 1.22, -0.25], [1.6, 0.5, 2.2]),
        box("Roof", paint, [0, 1.5, -0.3], [1.58, 0.06, 1.9]),
        box("BumperFront", "Trim", [0, 0.52, 2.17], [1.84, 0.22, 0.12]),
        box("BumperRear", "Trim", [0, 0.52, -2.17], [1.84, 0.22, 0.12]),
        box("TailLights", "TailLight", [0, 0.82, -2.16], [1.5, 0.12, 0.05]),
    ]
    if lit:
        # Lamps the renderer lights with the car's state: head lights, and indicators at each corner.
        parts.append(box("HeadLights", "HeadLight", [0, 0.8, 2.16], [1.5, 0.14, 0.05]))
        for side, x in (("Left", -0.82), ("Right", 0.82)):
            for z in (2.17, -2.17):
                parts.append(box("Indicator" + side, "Indicator", [x, 0.62, z], [0.16, 0.1, 0.06]))
    return parts


def wheel(name, position):
    """A wheel object the car controller turns and steers; the tyre and rim turn with it."""
    return {"id": name, "name": name, "position": position, "children": [
        mesh("Tyre", "Cylinder", "Tyres", [0, 0, 0], [0.7, 0.12, 0.7], rotation=[0, 0, 90]),
        mesh("Rim", "Cylinder", "Rims", [0, 0, 0], [0.42, 0.125, 0.42], rotation=[0, 0, 90]),
        box("Spoke", "Trim", [0, 0, 0], [0.26, 0.08, 0.5])]}


def traffic_car(id_, paint):
    # The wheels are a box an axle: the town's traffic is many cars, and round wheels cost more
    # triangles than all the houses in view.
    look = car_look(paint)
    for axle, z in (("Front", 1.3), ("Rear", -1.3)):
        look.append(box("Wheels" + axle, "Tyres", [0, 0.35, z], [1.84, 0.7, 0.7]))
    return {"id": id_, "name": "TrafficCar", "components": [
        {"type": "RigidBody", "fields": {"isKinematic": True}},
        {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4.5], "center": [0, 0.85, 0]}}], "children": look}


def car():
    wheels = [wheel("wheelFL", [-0.8, 0.35, 1.3]), wheel("wheelFR", [0.8, 0.35, 1.3]),
              wheel("wheelRL", [-0.8, 0.35, -1.3]), wheel("wheelRR", [0.8, 0.35, -1.3])]
    return {"id": "car", "name": "PlayerCar", "tag": "Player", "active": False, "position": [0, 0, -40],
            # PLAYER_LAYER (layout.py): the pedestrians' spawners look for the car, which stays in the
            # world while its driver gets in and out (the character's colliders go off in the seat).
            "layer": 16,
            "components": [
                {"type": "RigidBody", "fields": {"mass": 1200}},
                {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4.5], "center": [0, 1.1, 0]}},
                {"type": "CarController", "fields": {"wheelObjects": [w["id"] for w in wheels]}},
                {"type": "MinimapCamera"}, {"type": "MinimapItem", "fields": {"color": "#2080ff"}},
                {"type": "PlayerManager", "fields": {
                    "DoorSetting": "driverDoor", "DestinationPath": "path", "Driver": "driver",
                    "CarDoorEntrySystem": "doorEntry", "TempLeftDoor": "leftDoor", **place_points_fields()}}],
            "children": car_look("CarPaint") + wheels + place_points() + [
                {"id": "doorEntry", "name": "DoorEntry", "active": False},
                {"id": "leftDoor", "name": "LeftDoor", "position": [-1, 0.6, 0.4]},
                {"id": "animatedDoor", "name": "AnimatedDoor", "position": [-1, 0.6, 0.4],
                 "components": [{"type": "Animator"}]},
                {"id": "driverDoor", "name": "DriverDoor", "position": [-1, 0, 0.4],
                 "components": [{"type": "EntryPointCheck", "fields": {
                     "Manager": "car", "DoorAnimation": "animatedDoor", "PlayerStartSitPos": "besideSeat",
                     "PlayerSittPos": "seat"}}],
                 "children": [{"id": "besideSeat", "name": "BesideSeat", "position": [-0.3, 0, 0]},
                              # Low enough that the character, who stays standing, keeps its head under the roof.
                              {"id": "seat", "name": "Seat", "position": [0.6, -0.3, 0]}]},
                {"id": "driver", "name": "Driver", "active": False, "position": [-0.4, 0.5, 0.4]},
                {"id": "path", "name": "Path", "components": [
                    {"type": "PathDrawToTestination", "fields": {
                        "drawpath": "path", "CurrentMaterial": "PathArrows", "Currentagent": "pathAgent",
                        "target": "pathTarget"}},
                    {"type": "LineRenderer", "fields": {"width": 1.5, "material": "PathArrows"}}],
                 "children": [{"id": "pathAgent", "name": "PathAgent",
                               "components": [{"type": "NavAgent", "fields": {"isStopped": True}}]}]}]}


# ---- The points the level places use on the player car (places.py) --------------------------------
# The passengers get in and out on the kerb side (right, driving on the right), through the rear door,
# and ride standing low enough to keep their heads under the roof; the worker of the petrol station
# fills up at the filler on the left rear.

def place_points_fields():
    return {"PetrolFillingPoint": "fillingPoint", "OpenDoorForPassaengerPos": "passengerDoor",
            "PassaengerSittingPoint": "passengerSeat", "LastSittingIdlePos": "passengerPose",
            "StartForExitPos": "passengerExit", "AvailableSite": [True, True, True], "CarDoor": "passengerDoorModel"}


def place_points():
    return [
        {"id": "fillingPoint", "name": "FillingPoint", "position": [-1.5, 0, -1.2], "rotation": [0, 90, 0]},
        {"id": "passengerDoor", "name": "PassengerDoor", "position": [1.6, 0, -0.6], "rotation": [0, 270, 0]},
        {"id": "passengerSeat", "name": "PassengerSeat", "position": [0.4, -0.3, -0.7]},
        {"id": "passengerPose", "name": "PassengerPose", "position": [0.4, -0.3, -0.8]},
        {"id": "passengerExit", "name": "PassengerExit", "position": [2.6, 0, -0.6], "rotation": [0, 90, 0]},
        {"id": "passengerDoorModel", "name": "PassengerDoorModel", "position": [1, 0.6, -0.6],
         "components": [{"type": "Animator"}]}]
