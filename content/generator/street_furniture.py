"""What stands on the sidewalks and lay-bys: trees, street lights, benches, traffic lights, parked cars.

Each is a scene template (TEMPLATES), placed by `place`; they are looks only, without colliders,
except the parked cars, which a driver must steer round.
"""
from scene_json import box, mesh


PARKED_PAINTS = ["TrafficRed", "TrafficBlue", "TrafficWhite", "TrafficYellow", "ParkedGreen", "ParkedBlack"]


def tree():
    return {"name": "Tree", "children": [
        box("Trunk", "Bark", [0, 1.3, 0], [0.3, 2.6, 0.3]),
        mesh("Crown", "Cylinder", "Leaves", [0, 3.4, 0], [2.8, 0.9, 2.8]),
        mesh("CrownTop", "Cylinder", "LeavesLight", [0, 4.6, 0], [1.8, 0.5, 1.8])]}


def street_light():
    """A pole with its arm and lamp reaching out along +z, over the road."""
    return {"name": "StreetLight", "children": [
        box("Pole", "LampPost", [0, 3.5, 0], [0.16, 7, 0.16]),
        box("Arm", "LampPost", [0, 6.9, 0.8], [0.1, 0.1, 1.7]),
        box("Lamp", "StreetLamp", [0, 6.8, 1.55], [0.35, 0.14, 0.6])]}


def bench():
    """A bench facing +z."""
    return {"name": "Bench", "children": [
        box("Seat", "BenchWood", [0, 0.45, 0], [1.8, 0.08, 0.5]),
        box("Back", "BenchWood", [0, 0.78, -0.24], [1.8, 0.4, 0.06]),
        box("LegLeft", "Trim", [-0.75, 0.22, 0], [0.08, 0.44, 0.45]),
        box("LegRight", "Trim", [0.75, 0.22, 0], [0.08, 0.44, 0.45])]}


def traffic_light():
    """A signal on a pole, its lamps facing +z."""
    return {"name": "TrafficLight", "children": [
        box("Pole", "LampPost", [0, 1.7, 0], [0.14, 3.4, 0.14]),
        box("Head", "SignalHousing", [0, 3.85, 0], [0.36, 1.0, 0.3]),
        box("Red", "SignalRed", [0, 4.15, 0.16], [0.2, 0.2, 0.04]),
        box("Amber", "SignalAmber", [0, 3.85, 0.16], [0.2, 0.2, 0.04]),
        box("Green", "SignalGreen", [0, 3.55, 0.16], [0.2, 0.2, 0.04])]}


def parked_car(paint):
    """A parked car facing +z: body, glass, roof and wheels, and a collider to steer round."""
    return {"name": "ParkedCar", "components": [
        {"type": "BoxCollider", "fields": {"size": [1.9, 1.5, 4.3], "center": [0, 0.8, 0]}}], "children": [
        box("Body", paint, [0, 0.7, 0], [1.8, 0.55, 4.2]),
        box("Cabin", "Glass", [0, 1.2, -0.25], [1.6, 0.48, 2.1]),
        box("Roof", paint, [0, 1.47, -0.3], [1.58, 0.06, 1.8]),
        box("WheelsFront", "Tyres", [0, 0.33, 1.3], [1.86, 0.62, 0.62]),
        box("WheelsRear", "Tyres", [0, 0.33, -1.3], [1.86, 0.62, 0.62]),
        box("Lights", "TailLight", [0, 0.8, -2.11], [1.5, 0.1, 0.04])]}


TEMPLATES = {"Tree": tree(), "StreetLight": street_light(), "Bench": bench(), "TrafficLight": traffic_light()}
TEMPLATES.update({"Parked" + paint: parked_car(paint) for paint in PARKED_PAINTS})


def place(template, id_, position, yaw=0):
    o = {"template": template, "id": id_, "position": [round(v, 3) for v in position]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o
