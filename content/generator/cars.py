"""Cars: the player's car (body, glass, lights, wheels, doors, seats) and the traffic models."""
from scene_json import box, mesh
from vehicles import trailer, trailer_rig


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
        mesh("Tyre", "Cylinder", "Tyres", [0, 0, 0], [0.7, 0.12, 0.7], rotation=[0, 0, 90], id=name + "Tyre"),
        mesh("Rim", "Cylinder", "Rims", [0, 0, 0], [0.42, 0.125, 0.42], rotation=[0, 0, 90]),
        box("Spoke", "Trim", [0, 0, 0], [0.26, 0.08, 0.5])]}


def traffic_car(id_, paint):
    look = car_look(paint)
    for corner, (x, z) in enumerate([(-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3)]):
        look.append(mesh("Wheel%d" % corner, "Cylinder", "Tyres", [x, 0.35, z], [0.7, 0.2, 0.7], rotation=[0, 0, 90]))
    return {"id": id_, "name": "TrafficCar", "components": [
        {"type": "RigidBody", "fields": {"isKinematic": True}},
        {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4.5], "center": [0, 0.85, 0]}}], "children": look}


WHEELS = ["wheelFL", "wheelFR", "wheelRL", "wheelRR"]


def player_car_wheels():
    """The tyre renderers the level controller hands the car's rig."""
    return [w + "Tyre" for w in WHEELS]


def player_car_details():
    """The player car's dirt record: how dirty its body, interior, glass and tyres get."""
    def dust(full_rust, full_dirt):
        return {"No_Dust_RustIntensity_Value": 0, "Full_Dust_RustIntensity_Value": full_rust,
                "No_Dust_DirtIntensity_Value": 0, "Full_Dust_DirtIntensity_Value": full_dirt,
                "DustEffectSpeed": 0.4, "RemoveDustEffectSpeed": 0.8}
    return {"Car": "car", "Tyer": "TyresDirty", "dustEffect": [dust(0.5, 1), dust(0.2, 0.6), dust(0, 0.7),
                                                                dust(0, 1)]}


def dirt_rig():
    """The rig's parts and material sets that the dirt and the car wash swap: the body, its two doors
    and the roof (the rig's optional third door; painted material first for the body, third for the
    doors), the wheels."""
    return {"CarBodyParts": ["carBody", "carDoorLeft", "carDoorRight", "carRoof"],
            "OrignalCarBodyM": ["CarPaint", "Trim", "Glass"],
            "DirtyBodyMatrials": ["CarPaintDirty", "CarInteriorDirty", "CarGlassDirty"],
            "OrignalDoorM": ["CarPaint", "Trim", "CarPaint"],
            "DirtyDoorMatrials": ["CarPaintDirty", "Trim", "CarPaintDirty"],
            "OrignalWheel_M": "Tyres", "Wheel_M": "TyresDirty"}


def car():
    wheels = [wheel(w, [x, 0.35, z]) for w, (x, z) in zip(WHEELS, [(-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3)])]
    look = car_look("CarPaint")
    look[0]["id"] = "carBody"  # the body and the roof, which the dirt and the car wash repaint
    look[2]["id"] = "carRoof"
    doors = [box("DoorLeft", "CarPaint", [-0.91, 0.78, 0.2], [0.04, 0.5, 1.3], id="carDoorLeft"),
             box("DoorRight", "CarPaint", [0.91, 0.78, 0.2], [0.04, 0.5, 1.3], id="carDoorRight")]
    return {"id": "car", "name": "PlayerCar", "tag": "Player", "active": False, "position": [0, 0, -40],
            "layer": 16,  # PLAYER_LAYER (layout.py): the pedestrians' spawners look for it
            "components": [
                {"type": "RigidBody", "fields": {"mass": 1200}},
                {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4.5], "center": [0, 1.1, 0]}},
                {"type": "CarController", "fields": {"wheelObjects": [w["id"] for w in wheels]}},
                {"type": "MinimapCamera"}, {"type": "MinimapItem", "fields": {"color": "#2080ff"}},
                {"type": "PlayerManager", "fields": {
                    "DoorSetting": "driverDoor", "DestinationPath": "path", "Driver": "driver",
                    "CarDoorEntrySystem": "doorEntry", "TempLeftDoor": "leftDoor", **place_points_fields(),
                    **dirt_rig(), **trailer_rig()}}],
            "children": look + doors + wheels + place_points() + [trailer(),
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
