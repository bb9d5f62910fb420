"""Parking Mode: ten parking levels in the two car parks, from an open bay to a parallel slot.

The level controller only switches a parking level's root on; everything else is the level's own:
  - the root's start timeline, whose end places the car and hands it to the player
    (SetPlayerCar, then ActivePlayerActivationHiraricy(1): cameras, minimap, first target, controls);
  - the root puts the town's car marker away while it is on (ObjectOnOff), so only the level's bay
    ends it, keeps the free drive of mode 2 from starting, and shows the level's hint for a while;
  - the target chain: slalom gates (checkpoints that keep the bay's trigger off while they are the
    current target), then the target bay, whose trigger ends the level when the car reaches deep
    into it.
A bay's painted target (material ParkingBay) has its z axis along the way the car moves into the
bay; its arrow (ParkingArrow, under NoseArrow) points where the car's nose must point, so a bay whose
arrow points back at its mouth is one to reverse into.
"""
import math

from cars import car_look
from layout import PLACES, block_centre
from level_start import controller, hint, start_timeline, starter_stop
from scene_json import box, mesh

LINE_WIDTH = 0.12
PARKED_PAINTS = ["TrafficRed", "TrafficBlue", "TrafficWhite", "TrafficYellow", "ParkedGreen", "ParkedSilver"]


class Park:
    """Things laid out in a car park's frame (x east, z north from the park's centre; yaw in degrees,
    0 facing north, 90 east): lines, bays, parked cars, cones, barriers, kerbs."""

    def __init__(self, park, paint):
        self.centre = block_centre(*PLACES[park])
        self.children = []
        self.paint = paint  # the parked cars' paints go round from here

    def line(self, x, z, length, yaw):
        self.children.append(box("Line", "LaneMark", [x, 0.012, z], [LINE_WIDTH, 0.02, length], rotation=[0, yaw, 0]))

    def bay_row(self, x, z, yaw, count, width, depth):
        """`count` bays side by side, their middle at (x, z), cars driving in towards `yaw`."""
        across = _turn(yaw, 90)
        for i in range(count + 1):
            off = (i - count / 2) * width
            self.line(x + across[0] * off, z + across[1] * off, depth, yaw)
        back = _turn(yaw, 0)
        self.line(x + back[0] * depth / 2, z + back[1] * depth / 2, count * width, yaw + 90)
        return [(x + across[0] * (i - (count - 1) / 2) * width, z + across[1] * (i - (count - 1) / 2) * width)
                for i in range(count)]

    def parked(self, x, z, yaw):
        paint = PARKED_PAINTS[self.paint % len(PARKED_PAINTS)]
        self.paint += 1
        wheels = [mesh("Wheel", "Cylinder", "Tyres", [wx, 0.35, wz], [0.7, 0.2, 0.7], rotation=[0, 0, 90])
                  for wx, wz in ((-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3))]
        self.children.append({"name": "ParkedCar", "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [1.9, 1.4, 4.4], "center": [0, 0.85, 0]}},
            {"type": "NavObstacle", "fields": {"size": [1.9, 1.6, 4.4]}}],
            "children": car_look(paint, lit=False) + wheels})

    def cone(self, x, z):
        self.children.append({"name": "Cone", "position": [x, 0, z], "components": [
            {"type": "RigidBody", "fields": {"mass": 4, "angularDrag": 0.5}},
            {"type": "BoxCollider", "fields": {"size": [0.45, 0.75, 0.45], "center": [0, 0.375, 0]}}],
            "children": [
                box("Base", "ConeOrange", [0, 0.025, 0], [0.5, 0.05, 0.5]),
                mesh("Body", "Cylinder", "ConeOrange", [0, 0.3, 0], [0.34, 0.25, 0.34]),
                mesh("Stripe", "Cylinder", "ConeWhite", [0, 0.6, 0], [0.26, 0.05, 0.26]),
                mesh("Tip", "Cylinder", "ConeOrange", [0, 0.72, 0], [0.16, 0.07, 0.16])]})

    def barrier(self, x, z, length, yaw):
        """A striped rail on posts: a wall the car stops against."""
        posts = int(length // 2.5) + 1
        parts = [box("Rail", "BarrierRed", [0, 0.75, 0], [0.2, 0.3, length]),
                 box("RailBand", "ConeWhite", [0, 0.75, 0], [0.21, 0.1, length])]
        for i in range(posts):
            parts.append(box("Post", "BarrierPost", [0, 0.45, -length / 2 + i * length / (posts - 1)],
                             [0.14, 0.9, 0.14]))
        self.children.append({"name": "Barrier", "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [0.3, 1.0, length], "center": [0, 0.5, 0]}},
            {"type": "NavObstacle", "fields": {"size": [0.4, 1.2, length]}}], "children": parts})

    def kerb(self, x, z, length, yaw):
        self.children.append({"name": "Kerb", "position": [x, 0, z], "rotation": [0, yaw, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [0.4, 0.3, length], "center": [0, 0.15, 0]}}],
            "children": [box("Stone", "Kerb", [0, 0.15, 0], [0.4, 0.3, length])]})


class Level(Park):
    """One parking level: its root object and its record for the level controller."""

    def __init__(self, index, park, objective):
        super().__init__(park, index * 3)
        self.index = index
        self.id = "parking%d" % index
        self.objective = objective
        self.gates = []
        self.bay = None
        self.start = None

    def sub(self, name):
        return "%s%s" % (self.id, name)

    def car_start(self, x, z, yaw):
        self.start = self.sub("CarStart")
        self.children.append({"id": self.start, "name": "CarStart", "position": [x, 0, z], "rotation": [0, yaw, 0]})

    def gate(self, x, z, width, yaw=0):
        """A slalom gate: two flag poles; passing between them moves the target on."""
        gate_id = self.sub("Gate%d" % len(self.gates))
        flags = {"id": gate_id + "Flags", "name": "Flags", "children": [
            box("PoleLeft", "GatePole", [-width / 2, 0.9, 0], [0.12, 1.8, 0.12]),
            box("FlagLeft", "Gate", [-width / 2 + 0.3, 1.55, 0], [0.5, 0.35, 0.04]),
            box("PoleRight", "GatePole", [width / 2, 0.9, 0], [0.12, 1.8, 0.12]),
            box("FlagRight", "Gate", [width / 2 - 0.3, 1.55, 0], [0.5, 0.35, 0.04]),
            box("Sill", "Arrow", [0, 0.012, 0], [width, 0.02, 0.25])]}
        self.gates.append(gate_id)
        self.children.append({"id": gate_id, "name": "SlalomGate", "active": False, "position": [x, 0, z],
                              "rotation": [0, yaw, 0], "components": [
            {"type": "OnOFFActive", "fields": {"UseTrigger": True, "isplaySound": True, "Target": gate_id + "Flags",
                                               "DisableObject": [self.sub("BayTrigger")]}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [width, 3, 1.5], "center": [0, 1.5, 0]}},
            {"type": "MinimapItem", "fields": {"color": "#ffd000"}}], "children": [flags]})

    def target_bay(self, x, z, yaw, width, depth, reverse=False):
        """The bay to park in: its glow and nose arrow, and deep inside it the trigger that ends the
        level once the car covers it (its front bumper, or its tail when reversing, near the back)."""
        self.bay = self.sub("Bay")
        trigger = {"id": self.sub("BayTrigger"), "name": "BayTrigger", "active": not self.gates, "components": [
            {"type": "DestinationPartical", "fields": {
                "isCar": True, "Particals": self.sub("BayBurst"), "InnerPartical": self.sub("BayGlow")}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.4, 2, 0.4],
                                               "center": [0, 1, depth / 2 - 1.0]}}]}
        chevrons = [box("Left", "ParkingArrow", [-0.45, 0.02, 0.2], [0.25, 0.02, 1.4], rotation=[0, 35, 0]),
                    box("Right", "ParkingArrow", [0.45, 0.02, 0.2], [0.25, 0.02, 1.4], rotation=[0, -35, 0])]
        self.children.append({"id": self.bay, "name": "TargetBay", "position": [x, 0, z], "rotation": [0, yaw, 0],
                              "components": [{"type": "MinimapItem", "fields": {"color": "#30e070"}}],
                              "children": [
            box("BayGlow", "ParkingBay", [0, 0.015, 0], [width - 0.3, 0.02, depth - 0.3]),
            {"id": self.sub("NoseArrow"), "name": "NoseArrow", "position": [0, 0.01, 0],
             "rotation": [0, 180 if reverse else 0, 0], "children": chevrons},
            {"id": self.sub("BayGlow"), "name": "Glow", "components": [{"type": "ParticleEffect", "fields": {
                "color": "#60ff90a0", "size": 0.2, "rate": 30, "lifetime": 1.5, "speed": 1.2, "spread": 1.6}}]},
            {"id": self.sub("BayBurst"), "name": "Burst", "active": False, "components": [
                {"type": "ParticleEffect", "fields": {"color": "#ffd040d0", "size": 0.25, "rate": 60,
                                                      "lifetime": 0.8, "speed": 4, "spread": 1.0}}]},
            trigger]})

    def slalom(self, x, z0, z1, count, width=4.2):
        """Cones on a line north from z0 to z1, with gates on alternate sides of them."""
        step = (z1 - z0) / (count - 1)
        for i in range(count):
            z = z0 + i * step
            self.cone(x, z)
            side = -1 if i % 2 == 0 else 1
            self.cone(x + side * (width + 0.4), z)
            self.gate(x + side * (width / 2 + 0.2), z, width)

    def root(self):
        start = start_timeline(self.start, controller("ActiveTraffic"))
        return {"id": self.id, "name": "ParkingLevel%d" % (self.index + 1), "active": False, "position": self.centre,
                "components": [{"type": "ObjectOnOff", "fields": {"OnDeactivateObjs": ["carMarker"]}}, starter_stop()],
                "children": [start, hint(self.sub("HintText"), self.objective)] + self.children}

    def record(self):
        return {"isPlayerCarActive": True, "ActiveControllerStartIndex": 1, "ActiveNextControllerIndex": 1,
                "CurrentLevel": self.id, "ObjectiveTask": self.objective, "CarStartPosition": self.start,
                "NextDetinationTarget": self.gates + [self.bay]}


def _turn(yaw, extra):
    """The ground direction (x, z) of heading `yaw + extra`."""
    a = math.radians(yaw + extra)
    return (math.sin(a), math.cos(a))


# ---- The levels, easiest first ---------------------------------------------------------------------

def open_bay():
    lv = Level(0, "ParkingWest", "Drive into the green bay ahead and stop in it")
    bays = lv.bay_row(0, 12, 0, 5, 3.4, 6)
    lv.target_bay(*bays[2], 0, 3.4, 6)
    lv.car_start(0, -14, 0)
    return lv


def between_cars():
    lv = Level(1, "ParkingEast", "Park in the green bay between the two cars")
    bays = lv.bay_row(0, 12, 0, 7, 3.2, 6)
    for i in (1, 2, 4, 6):
        lv.parked(*bays[i], 0)
    lv.target_bay(*bays[3], 0, 3.2, 6)
    lv.car_start(-10, -16, 0)
    return lv


def turn_in():
    lv = Level(2, "ParkingWest", "Turn off the aisle into the green bay")
    bays = lv.bay_row(-14, 4, -90, 7, 3.1, 6)
    for i in (0, 1, 2, 4, 5):
        lv.parked(*bays[i], -90 if i % 2 else 90)
    lv.target_bay(*bays[3], -90, 3.1, 6)
    for z in (-24, -12, 16, 26):
        lv.cone(-9.5, z)
    lv.car_start(8, -24, 0)
    return lv


def tight_bay():
    lv = Level(3, "ParkingEast", "A tight bay with a wall behind it: drive in gently")
    bays = lv.bay_row(4, 14, 0, 7, 2.85, 5.6)
    for i in (0, 1, 2, 4, 5, 6):
        lv.parked(*bays[i], 0 if i % 3 else 180)
    lv.target_bay(*bays[3], 0, 2.85, 5.6)
    lv.barrier(4, 14 + 2.8 + 0.4, 7 * 2.85, 90)
    for x in (-10, -4, 12, 18):
        lv.cone(x, 6)
    lv.car_start(-24, -10, 45)
    return lv


def reverse_open():
    lv = Level(4, "ParkingWest", "Reverse into the green bay behind you")
    bays = lv.bay_row(0, -10, 180, 5, 3.4, 6)
    lv.target_bay(*bays[2], 180, 3.4, 6, reverse=True)
    lv.barrier(0, -13.4, 5 * 3.4, 90)
    lv.car_start(0, 6, 0)
    return lv


def slalom_park():
    lv = Level(5, "ParkingEast", "Weave through the gates between the cones, then park in the green bay")
    lv.slalom(0, -30, 6, 5)
    bays = lv.bay_row(0, 26, 0, 5, 3.2, 6)
    for i in (0, 1, 3):
        lv.parked(*bays[i], 0)
    lv.target_bay(*bays[2], 0, 3.2, 6)
    lv.car_start(-1, -42, 0)
    return lv


def reverse_between():
    lv = Level(6, "ParkingWest", "Reverse into the green bay between the cars")
    bays = lv.bay_row(4, -10, 180, 7, 3.0, 6)
    for i in (0, 1, 2, 4, 6):
        lv.parked(*bays[i], 0 if i % 2 else 180)
    lv.target_bay(*bays[3], 180, 3.0, 6, reverse=True)
    lv.barrier(4, -13.4, 7 * 3.0, 90)
    lv.car_start(5.5, 8, 10)
    return lv


def slalom_reverse():
    lv = Level(7, "ParkingEast", "Through the slalom, then reverse into the green bay on the left")
    lv.slalom(10, -36, -4, 5)
    bays = lv.bay_row(-12, 14, -90, 7, 3.1, 6)
    for i in (0, 1, 2, 4, 6):
        lv.parked(*bays[i], -90 if i % 2 else 90)
    lv.target_bay(*bays[3], -90, 3.1, 6, reverse=True)
    lv.barrier(-12 - 3.4, 14, 7 * 3.1, 0)
    lv.car_start(9, -42, 0)
    return lv


def parallel_slot():
    lv = Level(8, "ParkingWest", "Parallel park: reverse into the gap by the kerb between the two cars")
    kerb_z = 14
    slot_z = kerb_z - 0.2 - 1.35
    lv.kerb(0, kerb_z, 40, 90)
    lv.line(0, slot_z - 1.3, 36, 90)
    for x in (-7.8, -14, 7.8, 14):
        lv.parked(x, slot_z, 90)
    lv.target_bay(0, slot_z, -90, 2.6, 6.5, reverse=True)
    lv.car_start(9.5, slot_z - 3.0, 90)
    return lv


def final_test():
    lv = Level(9, "ParkingEast", "The last test: the long slalom, then reverse into the tight bay")
    lv.slalom(-8, -38, 2, 6, width=3.9)
    bays = lv.bay_row(14, 16, 90, 7, 2.9, 5.8)
    for i in (0, 1, 2, 4, 5, 6):
        lv.parked(*bays[i], -90 if i % 2 else 90)
    lv.target_bay(*bays[3], 90, 2.9, 5.8, reverse=True)
    lv.barrier(14 + 3.3, 16, 7 * 2.9, 0)
    for z in (8, 24):
        lv.cone(2, z)
    lv.car_start(-9, -42, 0)
    return lv


LEVELS = [open_bay, between_cars, turn_in, tight_bay, reverse_open, slalom_park, reverse_between,
          slalom_reverse, parallel_slot, final_test]


def car_parks():
    """What the two car parks always show, level or not: rows of painted bays along their north edge,
    either side of the driveway in its middle, with cars left in some, lamp posts and a parking sign.
    All of it stays 4 m clear of the park's edge, where the sidewalk runs round it."""
    parks = []
    for n, park in enumerate(("ParkingWest", "ParkingEast")):
        lot = Park(park, 30 + n * 3)
        bays = lot.bay_row(-19, 40, 0, 6, 3.2, 6) + lot.bay_row(19, 40, 0, 6, 3.2, 6)
        for i, (x, z) in enumerate(bays):
            if (i * 7 + n * 3) % 5 < 3:
                lot.parked(x, z, 0 if i % 3 else 180)
        for x in (-43, -15, 15, 43):
            lot.children.append({"name": "Lamp", "position": [x, 0, 30], "components": [
                {"type": "BoxCollider", "fields": {"size": [0.3, 6, 0.3], "center": [0, 3, 0]}}], "children": [
                box("Pole", "BarrierPost", [0, 3, 0], [0.18, 6, 0.18]),
                box("Arm", "BarrierPost", [0, 5.9, 0.6], [0.12, 0.12, 1.3]),
                box("Lamp", "HeadLight", [0, 5.8, 1.15], [0.5, 0.12, 0.3])]})
        lot.children.append({"name": "ParkingSign", "position": [-43, 0, -43], "rotation": [0, 45, 0],
                             "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 3, 0.2],
                                                                               "center": [0, 1.5, 0]}}],
                             "children": [
            box("Post", "BarrierPost", [0, 1.3, 0], [0.12, 2.6, 0.12]),
            box("Board", "SignBlue", [0, 2.7, 0.08], [1.2, 1.2, 0.06]),
            # A white P: its stem, and the bowl's top, side and bottom.
            box("Stem", "ConeWhite", [-0.2, 2.7, 0.12], [0.14, 0.9, 0.02]),
            box("BowlTop", "ConeWhite", [0.02, 3.08, 0.12], [0.4, 0.14, 0.02]),
            box("BowlSide", "ConeWhite", [0.2, 2.92, 0.12], [0.14, 0.4, 0.02]),
            box("BowlBottom", "ConeWhite", [0.02, 2.76, 0.12], [0.4, 0.14, 0.02])]})
        parks.append({"name": park, "position": lot.centre, "children": lot.children})
    return {"id": "carParks", "name": "CarParks", "children": parks}


def parking_levels():
    """The ten levels, built once: (records for GameModes[1], root objects for the scene)."""
    levels = [make() for make in LEVELS]
    return [lv.record() for lv in levels], [lv.root() for lv in levels]
