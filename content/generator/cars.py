"""Cars: the four player cars (each its own model with its paints and rims), their driving rigs for the
Gameplay scene and their show models for the garage, and the traffic models."""
from layout import PLAYER_LAYER
from scene_json import box, mesh
from vehicles import trailer, trailer_rig


class Model:
    """A car's shape, in metres, facing +z on its origin; and what the garage sells for it."""

    def __init__(self, name, paint, length, width, body, clearance, cabin, wheel, wheelbase, extras, paints,
                 paint_prices, rim_prices):
        self.name = name            # the garage's name, also the key of its stored unlocks
        self.paint = paint          # its body material
        self.length, self.width = length, width
        self.body = body            # height of the lower body
        self.clearance = clearance  # from the ground to the body's underside
        self.cabin = cabin          # (front z, rear z, height, roof inset)
        self.wheel = wheel          # tyre diameter
        self.wheelbase = wheelbase
        self.extras = extras        # shapes of this model only: "spoiler", "rails", "spare", "scoop", "trunk"
        self.paints, self.paint_prices, self.rim_prices = paints, paint_prices, rim_prices

    def wheel_spots(self):
        x = self.width / 2 - 0.1
        z = self.wheelbase / 2
        return [("FL", -x, z), ("FR", x, z), ("RL", -x, -z), ("RR", x, -z)]


# Car 0 keeps the size and wheel places of the first car the levels were made with.
MODELS = [
    Model("Sedan", "CarPaint", 4.3, 1.8, 0.55, 0.45, (0.9, -1.4, 0.5, 0.1), 0.7, 2.6, ["trunk"],
          ["#d22d2d", "#f2f2f0", "#1f4fa8", "#202226", "#e8b820", "#2f8f4f"], [0, 300, 400, 500, 800, 1200],
          [0, 500, 900, 1500]),
    Model("Hatchback", "Car1Paint", 3.8, 1.75, 0.6, 0.4, (0.7, -1.8, 0.55, 0.08), 0.66, 2.4, [],
          ["#f29a1c", "#3fa6d8", "#f2f2f0", "#8e2bb0", "#4a4d52", "#c8e03a"], [0, 250, 350, 450, 700, 1000],
          [0, 400, 800, 1300]),
    Model("SUV", "Car2Paint", 4.6, 1.95, 0.75, 0.55, (1.1, -2.1, 0.65, 0.08), 0.86, 2.8, ["rails", "spare"],
          ["#2e5a3a", "#1b1d22", "#c9c3b6", "#7a1f23", "#3b5f8f", "#b86b2a"], [0, 400, 600, 800, 1100, 1600],
          [0, 600, 1100, 1800]),
    Model("Sports", "Car3Paint", 4.4, 1.9, 0.45, 0.3, (0.5, -1.1, 0.42, 0.14), 0.68, 2.6, ["spoiler", "scoop"],
          ["#e8e21c", "#d01c1c", "#1a1a1a", "#f2f2f0", "#1c8fd0", "#f05a9a"], [0, 500, 700, 900, 1400, 2500],
          [0, 800, 1400, 2200]),
]


# The four rim designs every car offers, in the garage's order: (disc, spokes and hub, bars across the
# rim; each bar makes two spokes).
RIMS = [("RimDark", "RimSilver", 3), ("RimBlack", "RimRed", 2), ("RimDark", "RimGold", 4), ("RimChrome", "Trim", 6)]


def body_parts(m):
    """Body, cabin, glass, bumpers, lights and the model's own shapes (no wheels)."""
    half_l, top = m.length / 2, m.clearance + m.body
    front, rear, cabin_h, inset = m.cabin
    cabin_len = front - rear
    cabin_z = (front + rear) / 2
    parts = [
        box("Body", m.paint, [0, m.clearance + m.body / 2, 0], [m.width, m.body, m.length]),
        box("Cabin", "Glass", [0, top + cabin_h / 2, cabin_z], [m.width - 2 * inset, cabin_h, cabin_len]),
        box("Roof", m.paint, [0, top + cabin_h, cabin_z - 0.05], [m.width - 2 * inset - 0.02, 0.07, cabin_len - 0.3]),
        box("PillarLeft", m.paint, [-(m.width / 2 - inset), top + cabin_h / 2, rear + 0.1], [0.06, cabin_h, 0.2]),
        box("PillarRight", m.paint, [m.width / 2 - inset, top + cabin_h / 2, rear + 0.1], [0.06, cabin_h, 0.2]),
        box("Sill", "Trim", [0, m.clearance + 0.06, 0], [m.width + 0.04, 0.12, m.length - 1.0]),
        box("BumperFront", "Trim", [0, m.clearance + 0.1, half_l + 0.02], [m.width + 0.04, 0.22, 0.12]),
        box("BumperRear", "Trim", [0, m.clearance + 0.1, -half_l - 0.02], [m.width + 0.04, 0.22, 0.12]),
        box("Grille", "Trim", [0, m.clearance + m.body * 0.45, half_l + 0.01], [m.width * 0.45, m.body * 0.35, 0.04]),
        box("Plate", "Plate", [0, m.clearance + 0.3, -half_l - 0.01], [0.52, 0.12, 0.03]),
    ]
    light_y = m.clearance + m.body * 0.72
    for side, x in (("Left", -1), ("Right", 1)):
        # Both head lamps are "HeadLights": the renderer lights them with the car's beams.
        parts.append(box("HeadLights", "HeadLight", [x * (m.width / 2 - 0.3), light_y, half_l + 0.01],
                         [0.42, 0.13, 0.05]))
        parts.append(box("TailLight" + side, "TailLight", [x * (m.width / 2 - 0.25), light_y, -half_l - 0.01],
                         [0.36, 0.12, 0.05]))
        parts.append(box("Mirror" + side, m.paint, [x * (m.width / 2 + 0.08), top + 0.08, front - 0.15],
                         [0.16, 0.1, 0.1]))
        parts.append(box("Handle" + side, "Trim", [x * (m.width / 2 + 0.01), top - 0.12, cabin_z + 0.2],
                         [0.02, 0.04, 0.16]))
    if "trunk" in m.extras:
        parts.append(box("TrunkLid", m.paint, [0, top + 0.04, (rear - half_l) / 2], [m.width - 0.1, 0.08, half_l + rear - 0.1]))
    if "rails" in m.extras:
        for side, x in (("Left", -1), ("Right", 1)):
            parts.append(box("RoofRail" + side, "Trim", [x * (m.width / 2 - inset - 0.1), top + cabin_h + 0.08, cabin_z],
                             [0.05, 0.06, cabin_len - 0.4]))
    if "spare" in m.extras:
        parts.append(mesh("SpareWheel", "Cylinder", "Tyres", [0, m.clearance + m.body * 0.6, -half_l - 0.14],
                          [m.wheel * 0.9, 0.2, m.wheel * 0.9], rotation=[90, 0, 0]))
    if "spoiler" in m.extras:
        parts.append(box("Spoiler", "Trim", [0, top + 0.28, -half_l + 0.25], [m.width - 0.2, 0.05, 0.32]))
        for side, x in (("Left", -1), ("Right", 1)):
            parts.append(box("SpoilerPost" + side, "Trim", [x * (m.width / 2 - 0.35), top + 0.13, -half_l + 0.25],
                             [0.06, 0.26, 0.1]))
    if "scoop" in m.extras:
        parts.append(box("Scoop", "Trim", [0, top + 0.05, (front + half_l) / 2], [0.5, 0.1, 0.7]))
    return parts


def lamps(m):
    """The four indicators, which the renderer blinks with the car's state."""
    half_l = m.length / 2
    parts = []
    for side, x in (("Left", -1), ("Right", 1)):
        for z in (half_l + 0.02, -half_l - 0.02):
            parts.append(box("Indicator" + side, "Indicator", [x * (m.width / 2 - 0.08), m.clearance + 0.3, z],
                             [0.16, 0.1, 0.06]))
    return parts


def tyre(m, width=0.24, **extra):
    return mesh("Tyre", "Cylinder", "Tyres", [0, 0, 0], [m.wheel, width, m.wheel], rotation=[0, 0, 90], **extra)


def rim(m, design, name="Rim"):
    """One rim of a design, on the wheel's axis (x): a disc, a hub and its spokes (the cylinder mesh is
    two units long, so a disc 0.25 long is 0.5 m wide and the spokes stand just out of it)."""
    disc_material, spoke_material, bars = RIMS[design]
    d = m.wheel * 0.62
    children = [mesh("Disc", "Cylinder", disc_material, [0, 0, 0], [d, 0.25, d], rotation=[0, 0, 90]),
                mesh("Hub", "Cylinder", spoke_material, [0, 0, 0], [d * 0.3, 0.28, d * 0.3], rotation=[0, 0, 90])]
    for i in range(bars):
        children.append(box("Spoke%d" % i, spoke_material, [0, 0, 0], [0.53, d * (0.2 if bars < 3 else 0.12), d * 0.94],
                            rotation=[180.0 * i / bars, 0, 0]))
    return {"name": name, "children": children}


def wheel_height(m):
    return m.wheel / 2


def player_car_ids(n):
    """The ids of player car n's objects: car 0 keeps the plain names ("car", "wheelFL", ...)."""
    if n == 0:
        return lambda name: name
    return lambda name: "car%d%s" % (n, name[0].upper() + name[1:]) if name != "car" else "car%d" % n


PLAYER_CAR_IDS = [player_car_ids(n)("car") for n in range(len(MODELS))]
WHEELS = ["wheel" + corner for corner, _, _ in MODELS[0].wheel_spots()]


def player_car_wheels():
    """The tyre renderers of car 0 (the one the levels drive) that the level controller hands the rig."""
    return [w + "Tyre" for w in WHEELS]


def player_car_details():
    """Car 0's dirt record: how dirty its body, interior, glass and tyres get."""
    def dust(full_rust, full_dirt):
        return {"No_Dust_RustIntensity_Value": 0, "Full_Dust_RustIntensity_Value": full_rust,
                "No_Dust_DirtIntensity_Value": 0, "Full_Dust_DirtIntensity_Value": full_dirt,
                "DustEffectSpeed": 0.4, "RemoveDustEffectSpeed": 0.8}
    return {"Car": "car", "Tyer": "TyresDirty", "dustEffect": [dust(0.5, 1), dust(0.2, 0.6), dust(0, 0.7),
                                                                dust(0, 1)]}


def dirt_rig(m, id_):
    """The rig's parts and material sets that the dirt and the car wash swap: the body, its two doors
    and the roof (the rig's optional third door; painted material first for the body, third for the
    doors), the wheels."""
    return {"CarBodyParts": [id_("carBody"), id_("carDoorLeft"), id_("carDoorRight"), id_("carRoof")],
            "OrignalCarBodyM": [m.paint, "Trim", "Glass"],
            "DirtyBodyMatrials": ["CarPaintDirty", "CarInteriorDirty", "CarGlassDirty"],
            "OrignalDoorM": [m.paint, "Trim", m.paint],
            "DirtyDoorMatrials": ["CarPaintDirty", "Trim", "CarPaintDirty"],
            "OrignalWheel_M": "Tyres", "Wheel_M": "TyresDirty"}


def dirt_parts(m, id_):
    """The body and roof (ids for the dirt to repaint) and the two thin doors on the body's sides."""
    parts = body_parts(m)
    parts[0]["id"] = id_("carBody")
    parts[2]["id"] = id_("carRoof")
    front, rear, _, _ = m.cabin
    y, z = m.clearance + m.body / 2, (front + rear) / 2 + 0.2
    parts += [box("DoorLeft", m.paint, [-(m.width / 2 + 0.01), y, z], [0.04, m.body * 0.9, 1.3], id=id_("carDoorLeft")),
              box("DoorRight", m.paint, [m.width / 2 + 0.01, y, z], [0.04, m.body * 0.9, 1.3], id=id_("carDoorRight"))]
    return parts


def car(n=0):
    """Player car n as the level controller drives it: its model, the controller's wheels (rim 0),
    doors, seat, driver and path line."""
    m, id_ = MODELS[n], player_car_ids(n)
    wheels = [{"id": id_("wheel" + corner), "name": "wheel" + corner, "position": [x, wheel_height(m), z],
               "children": [tyre(m, id=id_("wheel" + corner) + "Tyre"), rim(m, 0)]} for corner, x, z in m.wheel_spots()]
    side = -(m.width / 2 + 0.1)
    return {"id": id_("car"), "name": "PlayerCar" if n == 0 else "PlayerCar%d" % n, "tag": "Player",
            "active": False, "position": [0, 0, -40 - 8 * n],
            "layer": PLAYER_LAYER,  # the pedestrians' spawners look for it
            "components": [
                {"type": "RigidBody", "fields": {"mass": 1200 + 200 * (n == 2)}},
                {"type": "BoxCollider", "fields": {
                    "size": [m.width + 0.2, 1.5, m.length + 0.2], "center": [0, 1.1, 0]}},
                {"type": "CarController", "fields": {"wheelObjects": [w["id"] for w in wheels]}},
                {"type": "MinimapCamera"}, {"type": "MinimapItem", "fields": {"color": "#2080ff"}},
                {"type": "PlayerManager", "fields": {
                    "DoorSetting": id_("driverDoor"), "DestinationPath": id_("path"), "Driver": id_("driver"),
                    "CarDoorEntrySystem": id_("doorEntry"), "TempLeftDoor": id_("leftDoor"),
                    **place_points_fields(id_), **dirt_rig(m, id_), **(trailer_rig() if n == 0 else {})}}],
            # Car 0 tows the trailer of the level that has one.
            "children": dirt_parts(m, id_) + lamps(m) + wheels + place_points(m, id_) + ([trailer()] if n == 0 else []) + [
                {"id": id_("doorEntry"), "name": "DoorEntry", "active": False},
                {"id": id_("leftDoor"), "name": "LeftDoor", "position": [side, 0.6, 0.4]},
                {"id": id_("animatedDoor"), "name": "AnimatedDoor", "position": [side, 0.6, 0.4],
                 "components": [{"type": "Animator"}]},
                {"id": id_("driverDoor"), "name": "DriverDoor", "position": [side, 0, 0.4],
                 "components": [{"type": "EntryPointCheck", "fields": {
                     "Manager": id_("car"), "DoorAnimation": id_("animatedDoor"),
                     "PlayerStartSitPos": id_("besideSeat"), "PlayerSittPos": id_("seat")}}],
                 "children": [{"id": id_("besideSeat"), "name": "BesideSeat", "position": [-0.3, 0, 0]},
                              # Low enough that the character, who stays standing, keeps its head under the roof.
                              {"id": id_("seat"), "name": "Seat", "position": [0.6, -0.3, 0]}]},
                {"id": id_("driver"), "name": "Driver", "active": False, "position": [-0.4, 0.5, 0.4]},
                {"id": id_("path"), "name": "Path", "components": [
                    {"type": "PathDrawToTestination", "fields": {
                        "drawpath": id_("path"), "CurrentMaterial": "PathArrows", "Currentagent": id_("pathAgent"),
                        "target": "pathTarget"}},
                    {"type": "LineRenderer", "fields": {"width": 1.5, "material": "PathArrows"}}],
                 "children": [{"id": id_("pathAgent"), "name": "PathAgent",
                               "components": [{"type": "NavAgent", "fields": {"isStopped": True}}]}]}]}


# ---- The points the level places use on a player car (places.py) -----------------------------------
# The passengers get in and out on the kerb side (right, driving on the right), through the rear door,
# and ride standing low enough to keep their heads under the roof; the worker of the petrol station
# fills up at the filler on the left rear.

def place_points_fields(id_):
    return {"PetrolFillingPoint": id_("fillingPoint"), "OpenDoorForPassaengerPos": id_("passengerDoor"),
            "PassaengerSittingPoint": id_("passengerSeat"), "LastSittingIdlePos": id_("passengerPose"),
            "StartForExitPos": id_("passengerExit"), "AvailableSite": [True, True, True],
            "CarDoor": id_("passengerDoorModel")}


def place_points(m, id_):
    side = m.width / 2
    return [
        {"id": id_("fillingPoint"), "name": "FillingPoint", "position": [-side - 0.6, 0, -1.2], "rotation": [0, 90, 0]},
        {"id": id_("passengerDoor"), "name": "PassengerDoor", "position": [side + 0.7, 0, -0.6], "rotation": [0, 270, 0]},
        {"id": id_("passengerSeat"), "name": "PassengerSeat", "position": [0.4, -0.3, -0.7]},
        {"id": id_("passengerPose"), "name": "PassengerPose", "position": [0.4, -0.3, -0.8]},
        {"id": id_("passengerExit"), "name": "PassengerExit", "position": [side + 1.7, 0, -0.6], "rotation": [0, 90, 0]},
        {"id": id_("passengerDoorModel"), "name": "PassengerDoorModel", "position": [side + 0.1, 0.6, -0.6],
         "components": [{"type": "Animator"}]}]


def player_cars():
    return [car(n) for n in range(len(MODELS))]


def garage_car(n, position):
    """Car n as the garage shows it: the model with every rim set (the saved one on show), and its
    record of paints, rims and prices."""
    m = MODELS[n]
    prefix = "garageCar%d" % n
    rim_sets = []
    for design in range(len(RIMS)):
        rims = [dict(rim(m, design, "Rim" + corner), position=[x, wheel_height(m), z])
                for corner, x, z in m.wheel_spots()]
        rim_sets.append({"id": "%sRims%d" % (prefix, design), "name": "Rims%d" % design, "active": design == 0,
                         "children": rims})
    tyres = [dict(tyre(m), name="Tyre" + corner, position=[x, wheel_height(m), z]) for corner, x, z in m.wheel_spots()]
    record = {
        "CarMaterial": m.paint, "CarName": m.name, "DefaultCarPaints": m.paints,
        "UnlockCarColorPrice": m.paint_prices, "UnlockCarRimPrice": m.rim_prices,
        "UnlockCarColor": [False] * len(m.paints), "UnlockCarRim": [False] * len(RIMS),
        "AllWheels": [s["id"] for s in rim_sets]}
    return {"id": prefix, "name": m.name, "position": position,
            "components": [{"type": "CarWheelsDetail", "fields": record}],
            "children": body_parts(m) + tyres + rim_sets}


def car_look(paint, lit=True):
    """A traffic car facing +z on its origin: body, cabin glass, bumpers, lights."""
    parts = [
        box("Body", paint, [0, 0.72, 0], [1.8, 0.55, 4.3]),
        box("Cabin", "Glass", [0, 1.22, -0.25], [1.6, 0.5, 2.2]),
        box("Roof", paint, [0, 1.5, -0.3], [1.58, 0.06, 1.9]),
        box("BumperFront", "Trim", [0, 0.52, 2.17], [1.84, 0.22, 0.12]),
        box("BumperRear", "Trim", [0, 0.52, -2.17], [1.84, 0.22, 0.12]),
        box("TailLights", "TailLight", [0, 0.82, -2.16], [1.5, 0.12, 0.05]),
    ]
    if lit:
        parts.append(box("HeadLights", "HeadLight", [0, 0.8, 2.16], [1.5, 0.14, 0.05]))
        for side, x in (("Left", -0.82), ("Right", 0.82)):
            for z in (2.17, -2.17):
                parts.append(box("Indicator" + side, "Indicator", [x, 0.62, z], [0.16, 0.1, 0.06]))
    return parts


def traffic_car(id_, paint):
    # The wheels are a box an axle: the town's traffic is many cars, and round wheels cost more
    # triangles than all the houses in view.
    look = car_look(paint)
    for axle, z in (("Front", 1.3), ("Rear", -1.3)):
        look.append(box("Wheels" + axle, "Tyres", [0, 0.35, z], [1.84, 0.7, 0.7]))
    return {"id": id_, "name": "TrafficCar", "components": [
        {"type": "RigidBody", "fields": {"isKinematic": True}},
        {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4.5], "center": [0, 0.85, 0]}}], "children": look}
