"""Mode 0's ten levels: each a record for the level controller and a root object holding the level's
points, its chain of targets (gates on the roads, the places it visits, the goal) and its cut-scenes.

The levels grow from a short first drive beside the square to a long run across the town. Between
them they start on foot and get in, pass checkpoints, pick passengers up and drop them off, refuel at
the petrol station, wash a dirty car, let the dust build up (level index 5), tow a trailer, drive
the school bus (level 7) and the delivery van (level 8), and play start, mid-level and end
cut-scenes the player may skip. Every route runs on the roads of the grid in layout.py.
"""
import math

from layout import AVENUES, LANE_OFFSET, STREETS, lane_point
from places import car_wash, drop_off, petrol_station, pick_up
from scene_json import box, call, label, rect

# Headings (the y rotation of something facing +z at 0).
NORTH, EAST, SOUTH, WEST = 0, 90, 180, 270

# Control modes of the level records.
ON_FOOT, PLAYER_CAR, OTHER_VEHICLE = 0, 1, 2


def avenue_lane(avenue, z, heading=NORTH):
    """A spot on avenue `avenue`'s lane at z, facing along it."""
    return lane_point(avenue=avenue, along=z, heading=1 if heading == NORTH else -1), heading


def street_lane(street, x, heading=EAST):
    return lane_point(street=street, along=x, heading=1 if heading == EAST else -1), heading


def beside(spot, right, ahead):
    """A point `right` metres to the right of `spot` and `ahead` metres ahead of it."""
    (x, y, z), yaw = spot
    a = math.radians(yaw)
    return [round(x + right * math.cos(a) + ahead * math.sin(a), 2), y,
            round(z - right * math.sin(a) + ahead * math.cos(a), 2)]


def on_avenue(avenue, z):
    """A gate across the whole of avenue `avenue` at z."""
    return "gate", ("avenue", avenue), z


def on_street(street, x):
    return "gate", ("street", street), x


def road_of(stop):
    """The road a stop is on, ("avenue", i) or ("street", j), or None off the roads (the places)."""
    if stop[0] == "gate":
        return stop[1]
    if stop[0] in ("pickup", "dropoff"):
        where = stop[1]
        return ("avenue", where["avenue"]) if "avenue" in where else ("street", where["street"])
    return None


def on_lane(road, along, coming_from):
    """The spot on `road` at `along` on the lane of the way from the point `coming_from`, facing
    along it."""
    kind, index = road
    if kind == "avenue":
        return avenue_lane(index, along, NORTH if along >= coming_from[2] else SOUTH)
    return street_lane(index, along, EAST if along >= coming_from[0] else WEST)


def crossing_of(a, b):
    """Where road `a` crosses road `b`: the coordinate along `a`."""
    return STREETS[b[1]] if a[0] == "avenue" else AVENUES[b[1]]


class Level:
    """One level: where the player starts, the route and what is on it, and the cut-scenes.

    `route` lists the stops in order: on_avenue() and on_street() checkpoint gates across a road,
    ("pickup", where) and ("dropoff", where) a passenger stop (`where` the arguments of
    places.pick_up and places.drop_off), ("petrol",) the petrol station and ("wash",) the car wash,
    which ends the level (`finish` None, and no end cut-scene). `finish` is the goal the level ends at (None when the car wash ends
    it). Where the way turns from one road onto another, a gate in the crossing keeps the path line
    on the roads. `mid_after` is the number of the route's gate after which the mid-level cut-scene
    plays. An on-foot
    start puts the character `foot_start` (right, ahead) metres from the car, by default on the
    sidewalk behind it. `end_switches` are what the end cut-scene switches (cut_scene's `switches`)."""

    def __init__(self, objective, start, route, finish, on_foot=False, vehicle=PLAYER_CAR, start_cut=None,
                 mid_after=None, end_cut=9, dirty=False, getting_dirty=False, trailer=False, foot_start=(4.5, -12),
                 end_switches=()):
        self.objective = objective
        self.end_switches = end_switches
        self.foot_start = foot_start
        self.start = start
        self.route = route
        self.finish = finish
        self.on_foot = on_foot
        self.vehicle = vehicle
        self.start_cut = start_cut
        self.mid_after = mid_after
        self.end_cut = end_cut
        self.dirty = dirty
        self.getting_dirty = getting_dirty
        self.trailer = trailer


LEVELS = [
    # 0: a short first drive beside the square.
    Level("Walk to your car and get in. Then drive north through the two gates and stop at the square.",
          avenue_lane(5, -305), [on_avenue(5, -262), on_avenue(5, -165)],
          avenue_lane(5, -60), on_foot=True, start_cut=5, foot_start=(-2.3, -7)),
    # 1: checkpoints round the town centre, a look back at the half-way gate.
    Level("Pass all four checkpoints around the town centre, then park at the end of the road.",
          avenue_lane(6, -300), [on_avenue(6, -165), on_avenue(6, -55),
                                 on_street(5, 55), on_avenue(4, 55)],
          avenue_lane(4, 180), start_cut=5, mid_after=2),
    # 2: a friend waiting at the square, dropped off in the north.
    Level("Your friend is waiting by the square. Pick them up and drive them home to the north.",
          avenue_lane(3, -300), [on_avenue(3, -165), on_street(4, -165),
                                 ("pickup", dict(avenue=4, along=-55)), on_avenue(4, 165),
                                 ("dropoff", dict(street=7, along=-55, side=-1))],
          street_lane(7, 40, EAST)),
    # 3: on foot, to the car and to the petrol station (entered off avenue 5, left to the north).
    Level("Walk to your car. The tank is nearly empty: fill up at the petrol station, then drive on to the "
          "market street.",
          avenue_lane(7, -250), [on_avenue(7, -165), on_street(4, 165),
                                 on_street(4, 55), on_avenue(5, -55), ("petrol",),
                                 on_street(6, 55), on_avenue(5, 165)],
          avenue_lane(5, 290), on_foot=True, start_cut=5),
    # 4: a filthy car to the car wash (entered off avenue 4; the wash ends the level).
    Level("Your car is covered in mud. Drive to the car wash and get it cleaned.",
          avenue_lane(1, -380), [on_avenue(1, -275), on_street(3, -385),
                                 on_avenue(2, -165), on_street(4, -275),
                                 on_street(4, -165), on_avenue(4, -55),
                                 on_avenue(4, 25), ("wash",)],
          None, start_cut=5, end_cut=None, dirty=True),
    # 5: a long dusty drive; the dirt builds up on the way to the car wash.
    Level("Take the dusty road round the west of the town. Your car will get dirty: finish at the car wash.",
          avenue_lane(0, 280, SOUTH), [on_avenue(0, 165), on_avenue(0, -55),
                                       on_avenue(0, -275), on_street(2, -495),
                                       on_street(2, -275), on_avenue(3, -275),
                                       on_street(4, -165), on_avenue(4, -55),
                                       on_avenue(4, 25), ("wash",)],
          None, end_cut=None, getting_dirty=True, mid_after=3),
    # 6: a trailer of furniture to the east side.
    Level("Tow the trailer of furniture across town to the new house on the east side. Take the corners wide!",
          avenue_lane(2, 300, SOUTH), [on_avenue(2, 165), on_street(6, -275),
                                       on_street(6, -55), on_street(6, 165),
                                       on_avenue(7, 55), on_avenue(7, -165),
                                       on_street(3, 275), on_street(3, 385)],
          street_lane(3, 480, EAST), start_cut=6, mid_after=4, trailer=True,
          end_switches=[("trailerDoorOpen", 2, True), ("trailerDoorClosed", 2, False)]),
    # 7: the school bus: students at the stop, then straight up the avenue to the school (the 10 m
    # bus, turning at the town's crossings, swings onto the kerbs). A vehicle's seats, once taken,
    # stay taken: one pick-up per level.
    Level("Drive the school bus. Pick up the students at the bus stop and take them to school.",
          avenue_lane(8, -420), [on_avenue(8, -275), ("pickup", dict(avenue=8, along=-165, count=3, student=True)),
                                 on_avenue(8, -55), on_avenue(8, 55), on_avenue(8, 165),
                                 ("dropoff", dict(avenue=8, along=275))],
          avenue_lane(8, 385), vehicle=OTHER_VEHICLE, start_cut=6),
    # 8: the delivery van: parcels round the north and the south.
    Level("Deliver the parcels with the van: drive through every delivery gate and bring the van back to the "
          "depot.",
          street_lane(9, -495, EAST), [on_street(9, -275), on_street(9, -55),
                                       on_avenue(5, 385), on_avenue(5, 165),
                                       on_street(5, -55), on_street(5, -275),
                                       on_avenue(1, -55), on_avenue(1, -275),
                                       on_street(1, -275), on_street(1, -55),
                                       on_street(1, 165)],
          street_lane(1, 280, EAST), vehicle=OTHER_VEHICLE, start_cut=6, mid_after=6,
          end_switches=[("vanSideDoorOpen", 2, True), ("vanSideDoor", 2, False)]),
    # 9: the last drive of the day, right across the town.
    Level("Walk to your car. Pick up the student at the square, stop for fuel, and drive them to the college "
          "in the far north-east.",
          avenue_lane(3, -400), [on_avenue(3, -275), on_street(4, -165),
                                 ("pickup", dict(avenue=4, along=-55, student=True)), on_street(5, -55),
                                 ("petrol",), on_avenue(6, 165), on_avenue(6, 275),
                                 on_street(8, 275), on_avenue(9, 385),
                                 ("dropoff", dict(avenue=9, along=470))],
          avenue_lane(9, 520), on_foot=True, start_cut=5, mid_after=4),
]


# What the cut-scenes of each level say, line after line: start, mid-level, end (None: the level has
# no cut-scene there).
CAPTIONS = [
    (("Your first day in town.", "Your car is parked just ahead."), None,
     ("Well done!", "You made it to the square.")),
    (("Four checkpoints wait around the town centre.",), ("Half-way there.", "The next gate is round the corner."),
     ("All checkpoints passed!",)),
    (None, None, ("Your friend is home.", "Thanks for the ride!")),
    (("The fuel light is on.", "Walk to your car."), None, ("A full tank,", "and you made it to the market street.")),
    (("Look at all that mud!", "The car wash is across town."), None, None),
    (None, ("Dust everywhere on these roads...", "Time for a wash."), None),
    (("The trailer is full of furniture", "for the new house."), ("Easy round the corners with that trailer!",),
     ("The furniture has arrived.", "Time to unpack.")),
    (("The school bus is ready.", "The students are waiting at their stop."), None,
     ("Everyone is at school on time.",)),
    (("The van is loaded with parcels.",), ("Half the parcels are out.", "Keep going!"),
     ("All parcels delivered,", "and the van is back at the depot.")),
    (("One last drive:", "a student needs a ride to college."), ("Fuelled up.", "Now on to the college."),
     ("What a day!", "Every job in town is done.")),
]


# ---- Scene objects ----------------------------------------------------------------------------------

def point(id_, spot, active=True, **extra):
    position, yaw = spot
    o = {"id": id_, "name": id_[0].upper() + id_[1:], "position": position}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if not active:
        o["active"] = False
    o.update(extra)
    return o


def minimap_mark(color):
    return {"type": "MinimapItem", "fields": {"color": color}}


def gate(id_, spot, reached=(), depth=2, centre=-LANE_OFFSET):
    """A checkpoint arch across the road, at a spot on its lane (the target the path line leads to,
    so the way shown keeps to the lane); the road's middle is `centre` metres to the spot's right.
    Reaching it (a trigger `depth` metres deep across the whole road) moves the level on to the next
    target; when it is passed (switched off as the next one shows) it switches on the objects in
    `reached`."""
    arch = {"id": id_ + "Arch", "name": "Arch", "position": [centre, 0, 0], "children": [
        box("PostLeft", "Gate", [-4, 2, 0], [0.4, 4, 0.4]), box("PostRight", "Gate", [4, 2, 0], [0.4, 4, 0.4]),
        box("Beam", "Gate", [0, 4.1, 0], [8.4, 0.5, 0.4]),
        box("Banner", "GateBanner", [0, 3.55, 0], [5.6, 0.6, 0.1])]}
    return point(id_, spot, active=False, components=[
        {"type": "OnOFFActive", "fields": {"UseTrigger": True, "isplaySound": True, "Target": arch["id"],
                                           "DisableObject": list(reached)}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [9, 4, depth], "center": [centre, 2, 0]}},
        minimap_mark("#ffd000")], children=[arch])


def goal(id_, spot):
    """The last target of a chain: where the level's destination marker waits."""
    return point(id_, spot, active=False, components=[minimap_mark("#30e070")])


def look_at(eye, at):
    dx, dy, dz = at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 1), round(yaw, 1), 0]


def cut_scene(id_, name, duration, spot, right, back, height, lines, props=(), cue=None, switches=(), look=0):
    """A cut-scene: a timeline player and its camera, which glides in towards `spot` from `right`
    metres to its right, `back` metres behind (ahead when negative) and `height` up, looking at the
    point `look` metres ahead of the spot; its caption on the HUD (shown while it
    plays) says `lines` in turn; `props` are (object id, seconds) shown from then until just before
    the end; `cue` is an object switched on just before the end (or at once when a skip hurries to
    the end), and left on; `switches` are (object id, seconds, active): the object is switched so
    then and stays so."""
    at = beside(spot, 0, look)
    at[1] = 1

    def eye(share):
        e = beside(spot, right * share, -back * share)
        e[1] = round(1 + (height - 1) * share, 2)
        return {"position": e, "rotation": look_at(e, at)}

    camera = id_ + "Camera"
    start, end = eye(1), eye(0.6)
    step = duration / len(lines)
    fields = {
        "duration": duration,
        "transformTracks": [{"target": camera, "keys": [dict(time=0, **start), dict(time=duration - 1, **end)]}],
        "captionTracks": [{"target": id_ + "CaptionText",
                           "keys": [{"time": round(n * step, 2), "text": line} for n, line in enumerate(lines)]}],
        "activationTracks": [{"target": prop, "keys": [{"time": 0, "active": False}, {"time": shown, "active": True},
                                                      {"time": duration - 0.5, "active": False}]}
                             for prop, shown in props]}
    for target, at, active in switches:
        fields["activationTracks"].append({"target": target, "keys": [{"time": 0, "active": not active},
                                                                      {"time": at, "active": active}]})
    if cue:
        fields["activationTracks"].append({"target": cue, "keys": [{"time": 0, "active": False},
                                                                   {"time": duration - 0.3, "active": True}]})
    return {"id": id_, "name": name, "active": False, "components": [
        {"type": "TimelinePlayer", "fields": fields},
        {"type": "OnOFFActive", "fields": {"EnableObject": [id_ + "Caption"]}}],
            "children": [{"id": camera, "name": "Camera", "position": start["position"], "rotation": start["rotation"],
                          "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 10}}]}]}


def sparkle(id_, position, color):
    """A fountain of sparks that a cut-scene shows."""
    return {"id": id_, "name": "Sparkle", "active": False, "position": [position[0], 1.8, position[2]],
            "components": [{"type": "ParticleEffect", "fields": {
                "color": color, "size": 0.14, "rate": 30, "lifetime": 0.9, "speed": 2.5, "spread": 0.8}}]}


def pointer(id_, spot):
    """A big arrow over a gate, pointing down at it, that a cut-scene shows."""
    (x, _, z), yaw = spot
    return {"id": id_, "name": "Pointer", "active": False, "position": [x, 7, z], "rotation": [0, yaw, 0],
            "children": [box("Shaft", "Gate", [0, 1.2, 0], [0.5, 1.8, 0.5]),
                         box("HeadLeft", "Gate", [-0.45, 0, 0], [0.35, 1.3, 0.5], rotation=[0, 0, 40]),
                         box("HeadRight", "Gate", [0.45, 0, 0], [0.35, 1.3, 0.5], rotation=[0, 0, -40])]}


def cue(id_, name, calls):
    """Switched on, a moment later it makes `calls`."""
    return {"id": id_, "name": name, "active": False, "components": [{"type": "TimelinePlayer", "fields": {
        "duration": 0.2, "onStopped": calls}}]}


def mid_cue(id_):
    """Switched on as the gate before the mid-level cut-scene is passed: it stops the car and starts
    the cut-scene (the controller plays the level's mid-level cut-scene)."""
    return cue(id_, "MidLevelCue", [call("levelManager", "GamePlayHandler", "StopCar"),
                                    call("levelManager", "GamePlayHandler", "ShowMidLevelCutCam")])


def controls_cue(id_):
    """Switched on as the mid-level cut-scene ends: the controls come back and the car goes on."""
    return cue(id_, "ControlsCue", [call("canvas", "UIManager", "ActiveCurrentControlsUI")])


def place(prefix, stop):
    """A place on the route (places.py): its objects and the target it puts into the chain."""
    kind = stop[0]
    if kind == "pickup":
        built = pick_up(prefix, **stop[1])
    elif kind == "dropoff":
        built = drop_off(prefix, **stop[1])
    elif kind == "petrol":
        built = petrol_station(prefix)
    else:
        built = car_wash(prefix)
    return built["objects"], built["target"]


def level_root(i, level):
    """The level's root object and the record's references into it."""
    p = "l%d" % i
    children, chain = [], []
    refs = {}
    start_id = p + ("OtherStart" if level.vehicle == OTHER_VEHICLE else "CarStart")
    children.append(point(start_id, level.start))
    if level.vehicle == OTHER_VEHICLE:
        refs["otherVehicleStartPos"] = start_id
    else:
        refs["CarStartPosition"] = start_id
    if level.on_foot:
        # The character walks from its start to the car's driver's door.
        children.append(point(p + "FootStart", (beside(level.start, *level.foot_start), level.start[1])))
        children.append(point(p + "FootEnd", (beside(level.start, -2.3, 0.4), level.start[1])))
        children.append(point(p + "CarSpot", level.start, active=False, components=[minimap_mark("#2080ff")]))
        refs.update(TPSStartPosition=p + "FootStart", TPSDestinationPoint=p + "FootEnd")
        chain.append(p + "CarSpot")
    gates = 0
    mid_cue_id = p + "MidCue" if level.mid_after else None
    finish = level.finish
    assert finish or level.route[-1] == ("wash",), "level %d: only the car wash ends a level without a goal" % i
    spots = {}  # the gates' spots, by route position
    last = level.start[0]
    for n, stop in enumerate(level.route):
        turn_from = road_of(level.route[n - 1]) if n else None
        if turn_from and road_of(stop) and turn_from[0] != road_of(stop)[0]:
            id_ = "%sCrossing%d" % (p, n)
            spot = on_lane(turn_from, crossing_of(turn_from, road_of(stop)), last)
            children.append(gate(id_, spot, depth=6))
            chain.append(id_)
            last = spot[0]
        if stop[0] == "gate":
            id_ = "%sGate%d" % (p, n)
            gates += 1
            spots[n] = on_lane(stop[1], stop[2], last)
            children.append(gate(id_, spots[n], [mid_cue_id] if gates == level.mid_after else []))
        else:
            objects, id_ = place("%s%s%d" % (p, stop[0].capitalize(), n), stop)
            children += objects
        last = next(o["position"] for o in children if o.get("id") == id_) if stop[0] != "gate" else spots[n][0]
        chain.append(id_)
    end_id = p + ("OtherEnd" if level.vehicle == OTHER_VEHICLE else "CarEnd")
    if finish:
        children.append(goal(p + "Goal", finish))
        chain.append(p + "Goal")
        children.append(point(end_id, finish))
    else:
        # The car wash ends the level: the car's marker waits out of town.
        children.append(point(end_id, ([0, 0, -900], NORTH)))
    refs["otherVehicleDestinationPos" if level.vehicle == OTHER_VEHICLE else "CarDestinationPoint"] = end_id

    lines = dict(zip(("StartCut", "MidCut", "EndCut"), CAPTIONS[i]))
    if level.start_cut:
        cut = p + "StartCut"
        children.append(sparkle(cut + "Sparkle", level.start[0], "#80c0ffd0"))
        children.append(cut_scene(cut, "StartCutScene", level.start_cut, level.start, -9, 12, 5, lines["StartCut"],
                                  [(cut + "Sparkle", 1)]))
        refs["StartCutCam"] = cut
    if level.mid_after:
        cut = p + "MidCut"
        ahead = [spots[n] for n in sorted(spots)][level.mid_after]
        children.append(pointer(cut + "Pointer", ahead))
        children.append(mid_cue(mid_cue_id))
        children.append(controls_cue(cut + "Controls"))
        children.append(cut_scene(cut, "MidLevelCutScene", 4, ahead, 10, 18, 9, lines["MidCut"],
                                  [(cut + "Pointer", 0.5)], cut + "Controls"))
        refs["MidlvelCutCam"] = [cut]
    if level.end_cut:
        # From ahead of the goal, looking back at the vehicle stopped short of it.
        cut = p + "EndCut"
        children.append(cut_scene(cut, "EndCutScene", level.end_cut, finish, -5, -16, 5, lines["EndCut"],
                                  switches=level.end_switches, look=-7))
        refs["EndCutCam"] = cut
    refs["NextDetinationTarget"] = chain
    for part, text in zip(("StartCut", "MidCut", "EndCut"), CAPTIONS[i]):
        assert (text is None) == (p + part not in {c["id"] for c in children}), "level %d: %s caption" % (i, part)
    root = {"id": "level%d" % i, "name": "Level%d" % (i + 1), "active": False, "children": children}
    return root, refs


def record(i, level, refs):
    on_foot = level.on_foot
    drive = level.vehicle
    r = {"isOtherVehicaleActive": drive == OTHER_VEHICLE, "isPlayerCarActive": drive == PLAYER_CAR,
         "isTPSActive": on_foot, "isCarDirtyEffect": level.getting_dirty, "isAlreadyCarDirty": level.dirty,
         "isTrailerAttached": level.trailer, "IsAvailStartCutCam": bool(level.start_cut),
         "IsAvailMidLevelCutCam": bool(level.mid_after), "IsAvailEndCutCam": bool(level.end_cut),
         "ActiveControllerStartIndex": ON_FOOT if on_foot else drive, "ActiveNextControllerIndex": drive,
         "CurrentLevel": "level%d" % i, "ObjectiveTask": level.objective}
    r.update(refs)
    return r


def caption(id_):
    """A cut-scene's caption, a bar across the bottom of the screen while the cut-scene plays; the
    cut-scene writes its lines."""
    return {"id": id_, "name": "Caption", "active": False, "components": [
        rect((1500, 110), (0, 190), (0.5, 0)), {"type": "Image", "fields": {"color": "#000000b0"}}],
        "children": [label(id_ + "Text", "Text", "", (1440, 110), font=44)]}


def captions():
    """The captions of every cut-scene, for the HUD."""
    out = []
    for i, texts in enumerate(CAPTIONS):
        for part, text in zip(("StartCut", "MidCut", "EndCut"), texts):
            if text:
                out.append(caption("l%d%sCaption" % (i, part)))
    return out


def levels():
    """The level roots (scene objects) and the mode's level records."""
    roots, records = [], []
    for i, level in enumerate(LEVELS):
        root, refs = level_root(i, level)
        roots.append(root)
        records.append(record(i, level, refs))
    return roots, records
