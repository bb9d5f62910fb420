"""What the roots of the levels that start themselves (Parking Mode, Traffic Jam Mode) are built from:
the controller switches such a root on and does nothing more, so the root carries its own start."""
from scene_json import label, rect

# The free drive's starter (mode2.py), which every level that does start switches off.
FREE_DRIVE_STARTER = "freeDriveStarter"


def controller(op, arg=None):
    """A binding to an operation of the level controller."""
    b = {"target": "levelManager", "component": "GamePlayHandler", "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def start_timeline(car_start, *more):
    """A short timeline whose end places the car at `car_start` and hands it to the player (cameras,
    minimap, the first target and the car's controls), then runs the bindings `more`."""
    return {"name": "Start", "components": [{"type": "TimelinePlayer", "fields": {"duration": 0.5, "onStopped": [
        controller("SetPlayerCar", car_start), controller("ActivePlayerActivationHiraricy", 1), *more]}}]}


def hint(text_id, text):
    """The level's objective over the view for its first seconds."""
    return {"name": "Hint", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080], "sortingOrder": 1}},
        {"type": "HideGameObject", "fields": {"DelayTime": 8}}], "children": [
        {"name": "Panel", "components": [rect((1100, 110), (0, -155), (0.5, 1)),
                                         {"type": "Image", "fields": {"color": "#101820c0"}}],
         "children": [label(text_id, "Text", text, (1060, 100), font=46)]}]}


def starter_stop():
    """The component that keeps the free drive from starting, for the objects of a level that starts."""
    return {"type": "DisableMe", "fields": {"SpecificObject": True, "ObjectOff": FREE_DRIVE_STARTER, "DelayTime": 0}}
