"""The level vehicles beside the player's car: the trailer it tows in one level, and the other
vehicles of levels 7 and 8 (a school bus and a delivery van), each with its own rig and path line."""
from scene_json import box, mesh


def trailer():
    """A box trailer on a tow bar behind the player's car (a child of the car, so it moves with it).
    Its rear doors: closed while towing, open at the delivery."""
    return {"id": "trailer", "name": "Trailer", "active": False, "children": [
        box("TowBar", "Trim", [0, 0.45, -2.75], [0.12, 0.1, 1.2]),
        box("Floor", "TrailerBody", [0, 0.62, -5.4], [1.9, 0.14, 4.0]),
        box("SideLeft", "TrailerBody", [-0.92, 1.25, -5.4], [0.06, 1.2, 4.0]),
        box("SideRight", "TrailerBody", [0.92, 1.25, -5.4], [0.06, 1.2, 4.0]),
        box("Front", "TrailerBody", [0, 1.25, -3.42], [1.9, 1.2, 0.06]),
        box("Roof", "TrailerRoof", [0, 1.88, -5.4], [1.96, 0.06, 4.06]),
        box("Stripe", "Gate", [0, 0.95, -5.4], [1.98, 0.14, 3.6]),
        mesh("WheelLeft", "Cylinder", "Tyres", [-1.0, 0.35, -5.6], [0.7, 0.14, 0.7], rotation=[0, 0, 90]),
        mesh("WheelRight", "Cylinder", "Tyres", [1.0, 0.35, -5.6], [0.7, 0.14, 0.7], rotation=[0, 0, 90]),
        box("Lights", "TailLight", [0, 0.75, -7.42], [1.6, 0.1, 0.04]),
        {"id": "trailerDoorClosed", "name": "DoorClosed", "children": [
            box("Door", "TrailerRoof", [0, 1.25, -7.4], [1.9, 1.2, 0.05])]},
        {"id": "trailerDoorOpen", "name": "DoorOpen", "active": False, "children": [
            box("DoorLeft", "TrailerRoof", [-1.4, 1.25, -7.9], [0.95, 1.2, 0.05], rotation=[0, 90, 0]),
            box("DoorRight", "TrailerRoof", [1.4, 1.25, -7.9], [0.95, 1.2, 0.05], rotation=[0, -90, 0])]}]}


def trailer_rig():
    """The player's car rig fields for its trailer."""
    return {"Trailer": "trailer", "TrailerDoorOpen": "trailerDoorOpen", "TrailerDoorClose": "trailerDoorClosed"}


def passenger_rig(id_, seats):
    """A vehicle rig's passenger fields: its points (passenger_points) and `seats` free seats."""
    return {"OpenDoorForPassaengerPos": id_ + "PassengerDoor", "PassaengerSittingPoint": id_ + "PassengerSeat",
            "LastSittingIdlePos": id_ + "PassengerPose", "StartForExitPos": id_ + "PassengerExit",
            "AvailableSite": [True] * seats, "CarDoor": id_ + "PassengerDoorModel"}


def passenger_points(id_, door, seat):
    """Where passengers board (beside the door on the vehicle's right, the kerb side), sit and leave."""
    return [
        {"id": id_ + "PassengerDoor", "name": "PassengerDoor", "position": door},
        {"id": id_ + "PassengerSeat", "name": "PassengerSeat", "position": seat},
        {"id": id_ + "PassengerPose", "name": "PassengerPose", "position": [seat[0], seat[1] - 0.1, seat[2] - 0.2]},
        {"id": id_ + "PassengerExit", "name": "PassengerExit", "position": [door[0] + 1, 0, door[2]],
         "rotation": [0, 90, 0]},
        {"id": id_ + "PassengerDoorModel", "name": "PassengerDoorModel", "position": [door[0] - 0.6, 0.6, door[2]],
         "components": [{"type": "Animator"}]}]


def wheel(id_, position, radius):
    d = radius * 2
    return {"id": id_, "name": "Wheel", "position": position, "children": [
        mesh("Tyre", "Cylinder", "Tyres", [0, 0, 0], [d, 0.3, d], rotation=[0, 0, 90]),
        mesh("Hub", "Cylinder", "Rims", [0, 0, 0], [d * 0.55, 0.31, d * 0.55], rotation=[0, 0, 90])]}


def other_vehicle(id_, name, length, width, look, wheel_base, steer, door, seat, seats):
    """A drivable vehicle facing +z: the level controller places it and hands it to the player.
    Tagged as the player's so the destination marker and the checkpoints take it."""
    z = wheel_base / 2
    x = width / 2 - 0.15
    wheels = [wheel(id_ + w, p, 0.45) for w, p in (("FL", [-x, 0.35, z]), ("FR", [x, 0.35, z]),
                                                   ("RL", [-x, 0.35, -z]), ("RR", [x, 0.35, -z]))]
    path = id_ + "Path"
    return {"id": id_, "name": name, "tag": "Player", "active": False, "position": [0, 0, -60], "components": [
        {"type": "RigidBody", "fields": {"mass": 4000}},
        {"type": "BoxCollider", "fields": {"size": [width, 2.6, length], "center": [0, 1.7, 0]}},
        {"type": "CarController", "fields": {"wheelBase": wheel_base, "trackWidth": width - 0.3, "maxSteerAngle": steer,
                                             "wheelObjects": [w["id"] for w in wheels]}},
        {"type": "MinimapCamera"}, {"type": "MinimapItem", "fields": {"color": "#2080ff"}},
        {"type": "PlayerManager", "fields": {"DestinationPath": path, **passenger_rig(id_, seats)}}],
        "children": look + wheels + passenger_points(id_, door, seat) + [
            {"id": path, "name": "Path", "components": [
                {"type": "PathDrawToTestination", "fields": {
                    "drawpath": path, "CurrentMaterial": "PathArrows", "Currentagent": path + "Agent",
                    "target": "pathTarget"}},
                {"type": "LineRenderer", "fields": {"width": 1.5, "material": "PathArrows"}}],
             "children": [{"id": path + "Agent", "name": "PathAgent",
                           "components": [{"type": "NavAgent", "fields": {"isStopped": True}}]}]}]}


def bus():
    """The yellow school bus of level 7: a long body, a row of windows, the door on the right."""
    look = [
        box("Body", "BusYellow", [0, 1.55, 0], [2.5, 2.2, 9.6]),
        box("Skirt", "Trim", [0, 0.5, 0], [2.44, 0.3, 9.4]),
        box("Roof", "BusRoof", [0, 2.7, 0], [2.4, 0.1, 9.4]),
        box("Windscreen", "Glass", [0, 1.95, 4.81], [2.3, 1.0, 0.04]),
        box("WindowsLeft", "Glass", [-1.26, 2.0, -0.4], [0.04, 0.8, 7.8]),
        box("WindowsRight", "Glass", [1.26, 2.0, -0.9], [0.04, 0.8, 6.8]),
        box("Door", "Glass", [1.26, 1.4, 3.9], [0.05, 1.9, 0.9]),
        box("StripeLeft", "Trim", [-1.26, 1.2, 0], [0.03, 0.12, 9.4]),
        box("StripeRight", "Trim", [1.26, 1.2, -0.4], [0.03, 0.12, 8.6]),
        box("BumperFront", "Trim", [0, 0.62, 4.85], [2.5, 0.3, 0.12]),
        box("BumperRear", "Trim", [0, 0.62, -4.85], [2.5, 0.3, 0.12]),
        box("HeadLights", "HeadLight", [0, 0.95, 4.82], [2.0, 0.16, 0.05]),
        box("TailLights", "TailLight", [0, 0.95, -4.82], [2.0, 0.16, 0.05]),
        box("Sign", "Trim", [0, 2.45, 4.83], [1.4, 0.3, 0.04])]
    # The wheels well under the body and a wide lock, so the bus takes a corner of the town's roads.
    return other_vehicle("bus", "SchoolBus", 9.8, 2.5, look, 4.8, 45, [2.1, 0, 3.9], [0.5, 0.7, 0], 8)


def van():
    """The white delivery van of level 8: a cab up front, a tall cargo box, a sliding side door that
    its door cut-scene opens."""
    look = [
        box("Cab", "VanWhite", [0, 1.25, 2.0], [2.1, 1.5, 1.6]),
        box("Cargo", "VanWhite", [0, 1.65, -0.8], [2.2, 2.3, 4.0]),
        box("Windscreen", "Glass", [0, 1.65, 2.81], [1.9, 0.7, 0.04]),
        box("SideWindowLeft", "Glass", [-1.06, 1.65, 2.0], [0.04, 0.6, 1.0]),
        box("SideWindowRight", "Glass", [1.06, 1.65, 2.0], [0.04, 0.6, 1.0]),
        box("Stripe", "VanBlue", [0, 1.4, -0.8], [2.22, 0.35, 3.9]),
        box("BumperFront", "Trim", [0, 0.55, 2.85], [2.1, 0.25, 0.12]),
        box("BumperRear", "Trim", [0, 0.55, -2.85], [2.2, 0.25, 0.12]),
        box("HeadLights", "HeadLight", [0, 0.95, 2.82], [1.7, 0.14, 0.05]),
        box("TailLights", "TailLight", [0, 1.0, -2.82], [1.9, 0.14, 0.05]),
        {"id": "vanSideDoor", "name": "SideDoor", "children": [
            box("Panel", "VanWhite", [1.12, 1.55, -0.4], [0.05, 1.9, 1.4])]},
        {"id": "vanSideDoorOpen", "name": "SideDoorOpen", "active": False, "children": [
            box("Panel", "VanWhite", [1.2, 1.55, -1.7], [0.05, 1.9, 1.4]),
            box("Parcels", "Parcel", [0.6, 1.0, -0.4], [0.8, 0.6, 1.0])]}]
    return other_vehicle("van", "DeliveryVan", 5.8, 2.2, look, 3.4, 40, [1.9, 0, 1.9], [0.5, 0.6, 2.0], 1)


def van_door_cut():
    """The van's door cut-scene: its side door slides open while it plays (the skip shows it at the
    van stop)."""
    return {"id": "vanDoorCut", "name": "VanDoorCutScene", "active": False, "components": [
        {"type": "TimelinePlayer", "fields": {"duration": 2.6}},
        {"type": "OnOFFActive", "fields": {"EnableObject": ["vanSideDoorOpen"], "DisableObject": ["vanSideDoor"]}}]}
