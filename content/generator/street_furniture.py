"""What stands on the sidewalks and lay-bys: trees, street lights, benches, traffic lights, parked cars.

Each is a scene template (TEMPLATES), placed by `place`; they are looks only, without colliders,
except the parked cars, which a driver must steer round.
"""
from scene_json import box


PARKED_PAINTS = ["TrafficRed", "TrafficBlue", "TrafficWhite", "TrafficYellow", "ParkedGreen", "ParkedBlack"]


def tree():
    return {"name": "Tree", "children": [
        box("Trunk", "Bark", [0, 1.3, 0], [0.3, 2.6, 0.3]),
        # A box on its corner: a crown of few triangles and one part (the town has many trees).
        box("Crown", "Leaves", [0, 3.9, 0], [2.2, 2.2, 2.2], rotation=[35, 45, 0])]}


def street_light():
    """A pole with its lamp arm reaching out along +z, over the road."""
    return {"name": "StreetLight", "children": [
        box("Pole", "LampPost", [0, 3.5, 0], [0.16, 7, 0.16]),
        box("Lamp", "StreetLamp", [0, 6.9, 0.9], [0.3, 0.14, 1.9])]}


def bench():
    """A bench facing +z."""
    return {"name": "Bench", "children": [
        box("Seat", "BenchWood", [0, 0.24, 0], [1.8, 0.48, 0.5]),
        box("Back", "BenchWood", [0, 0.7, -0.22], [1.8, 0.45, 0.06])]}


def traffic_light():
    """A signal on a pole showing red, its lamps facing +z (the dark ones are the housing's)."""
    return {"name": "TrafficLight", "children": [
        box("Pole", "LampPost", [0, 1.7, 0], [0.14, 3.4, 0.14]),
        box("Head", "SignalHousing", [0, 3.85, 0], [0.36, 1.0, 0.3]),
        box("Red", "SignalRed", [0, 4.15, 0.16], [0.2, 0.2, 0.04])]}


def parked_car(paint):
    """A parked car facing +z, in three parts (body, glass, wheels), and a collider to steer round."""
    return {"name": "ParkedCar", "components": [
        {"type": "BoxCollider", "fields": {"size": [1.9, 1.5, 4.3], "center": [0, 0.8, 0]}}], "children": [
        box("Body", paint, [0, 0.72, 0], [1.8, 0.55, 4.2]),
        box("Cabin", "Glass", [0, 1.22, -0.25], [1.6, 0.5, 2.1]),
        box("Wheels", "Tyres", [0, 0.32, 0], [1.86, 0.62, 3.3])]}


TEMPLATES = {"Tree": tree(), "StreetLight": street_light(), "Bench": bench(), "TrafficLight": traffic_light()}
TEMPLATES.update({"Parked" + paint: parked_car(paint) for paint in PARKED_PAINTS})


def place(template, id_, position, yaw=0):
    o = {"template": template, "id": id_, "position": [round(v, 3) for v in position]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o
