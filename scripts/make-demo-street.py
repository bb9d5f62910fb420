#!/usr/bin/env python3
"""Writes the demo street: content/scenes/gameplay.json and content/scenes/materials.json.

A few blocks of a town on a grid of avenues (north-south) and streets (east-west): asphalt with
dashed centre lines, raised sidewalks with kerbs, coloured buildings, pedestrians on the sidewalks,
traffic on the avenues, and one level of the level flow on the middle avenue: walk to the car, get
in, drive north through three gates to the marker. Every level of the level table plays it.

Run it from anywhere after changing the layout; the JSON it writes is checked in, so the game needs
no Python. `citydrive check-scenes` checks the result.
"""
import json
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"

# ---- Layout (metres; x east, z north, y up) ---------------------------------------------------------
AVENUES = [-60, 0, 60]  # x of the north-south roads
STREETS = [-30, 40, 110, 180, 250]  # z of the east-west roads
ROAD_WIDTH = 10
LANE_OFFSET = 2.5  # lane centre from the road's centre line
SIDEWALK_HEIGHT = 0.15
KERB_WIDTH = 0.3
TOWN_X = (-115, 115)
TOWN_Z = (-85, 305)

# The level on the middle avenue: foot start, car, three gates north, the final marker.
FOOT_START = [0, 0, 0]
FOOT_END = [0, 0, 6]
CAR_START = [LANE_OFFSET, 0, 7]
GATES = [[LANE_OFFSET, 0, 75], [LANE_OFFSET, 0, 145], [LANE_OFFSET, 0, 200]]
CAR_END = [LANE_OFFSET, 0, 228]

OBJECTIVES = [
    "Walk to your car and drive through the gates",
    "Drive to the square",
    "Take the avenue north",
    "Pass the three gates",
    "Beat the clock",
    "Mind the fuel",
    "Night drive",
    "Back to the square",
    "The long way round",
    "Last drive of the day",
]

MATERIALS = {
    "Grass": {"_Color": "#5d8a3c"},
    "Asphalt": {"_Color": "#3a3c40"},
    "LaneMark": {"_Color": "#f2f2ea"},
    "EdgeMark": {"_Color": "#e8c440"},
    "Sidewalk": {"_Color": "#a9a69d"},
    "Kerb": {"_Color": "#d8d6cf"},
    "Roof": {"_Color": "#5a4d45"},
    "BuildingBrick": {"_Color": "#a4553c"},
    "BuildingSand": {"_Color": "#d8c49a"},
    "BuildingBlue": {"_Color": "#6f8fb0"},
    "BuildingGrey": {"_Color": "#8a8f96"},
    "BuildingCream": {"_Color": "#ece3cf"},
    "BuildingGreen": {"_Color": "#7a9a78"},
    "Window": {"_Color": "#2b3a4c"},
    # The player's car: its paint, the dirt and rust the level drives, glass, tyres, rims, lights.
    "CarPaint": {"_Color": "#d22d2d", "_DirtIntensity": 0, "_RustIntensity": 0},
    "Glass": {"_Color": "#8fb8d8c0"},
    "Tyres": {"_Color": "#1c1c1e"},
    "Rims": {"_Color": "#c8ccd2"},
    "Trim": {"_Color": "#26282c"},
    "HeadLight": {"_Color": "#fff6d0"},
    "TailLight": {"_Color": "#b01818"},
    "Indicator": {"_Color": "#ff9a1a"},
    "TrafficRed": {"_Color": "#b8322a"},
    "TrafficBlue": {"_Color": "#2f5fae"},
    "TrafficWhite": {"_Color": "#e6e6e2"},
    "TrafficYellow": {"_Color": "#e2b322"},
    "Skin": {"_Color": "#d8a47f"},
    "ShirtRed": {"_Color": "#c23b3b"},
    "ShirtBlue": {"_Color": "#3b62c2"},
    "ShirtGreen": {"_Color": "#3f9a54"},
    "Trousers": {"_Color": "#30323a"},
    "PlayerShirt": {"_Color": "#f0a020"},
    "Gate": {"_Color": "#ffd000"},
    "Arrow": {"_Color": "#ffd000"},
    "Marker": {"_Color": "#30e070a0"},
    "PathArrows": {"_Color": "#40a0ffd0"},
}


# ---- Small builders -------------------------------------------------------------------------------
def mesh(name, mesh_name, material, position, scale, rotation=None, **extra):
    o = {"name": name, "position": position, "scale": scale}
    if rotation:
        o["rotation"] = rotation
    o["components"] = [
        {"type": "MeshFilter", "fields": {"mesh": mesh_name}},
        {"type": "MeshRenderer", "fields": {"materials": [material]}},
    ]
    o.update(extra)
    return o


def box(name, material, position, scale, **extra):
    return mesh(name, "Box", material, position, scale, **extra)


def rect(size, position=(0, 0), anchor=(0.5, 0.5), pivot=None):
    fields = {"size": list(size)}
    if list(anchor) != [0.5, 0.5]:
        fields["anchor"] = list(anchor)
        fields["pivot"] = list(pivot if pivot else anchor)
    if list(position) != [0, 0]:
        fields["anchoredPosition"] = list(position)
    return {"type": "UIRect", "fields": fields}


def label(id_, name, text, size, position=(0, 0), font=36, anchor=(0.5, 0.5), color="#ffffff", **extra):
    o = {"id": id_, "name": name, "components": [
        rect(size, position, anchor), {"type": "Text", "fields": {"text": text, "fontSize": font, "color": color}}]}
    o.update(extra)
    return o


def button(id_, name, text, size, position, on_click, anchor=(0.5, 0.5), color="#2a6fdb", font=34, key=None,
           **extra):
    fields = {"onClick": on_click}
    if key:
        fields["key"] = key  # the window's key that presses it
    o = {"id": id_, "name": name, "components": [
        rect(size, position, anchor), {"type": "Image", "fields": {"color": color}},
        {"type": "Button", "fields": fields}],
        "children": [label(id_ + "Label", "Label", text, size, font=font)]}
    o.update(extra)
    return o


def call(target, component, op, arg=None):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def panel(id_, name, size, children, color="#101820e0"):
    return {"id": id_, "name": name, "active": False,
            "components": [rect(size), {"type": "Image", "fields": {"color": color}}], "children": children}


def pedal(id_, name, kind, text, position, anchor, size=(180, 180)):
    return {"id": id_, "name": name, "components": [
        rect(size, position, anchor), {"type": "Image", "fields": {"color": "#101820a0", "sprite": "Rounded"}},
        {"type": "PedalButton", "fields": {"kind": kind}}],
        "children": [label(id_ + "Label", "Label", text, size, font=32)]}


# ---- The HUD --------------------------------------------------------------------------------------
def hud():
    ui = "UIManager"
    level_flow = "GamePlayHandler"
    full = (1920, 1080)
    fuel_timer = {
        "id": "fuelTimer", "name": "FuelTimer", "active": False,
        "components": [rect((520, 44), (0, -112), (0.5, 1)), {"type": "TimerForAD", "fields": {
            "FuleSliderGameplay": "fuelSlider", "FuleFuleImageGameplay": "fuelGauge", "FuleFillImage": "fuelFill",
            "FuleImage": "fuelIcon", "TimerObj": "timerObj", "TimerText": "timerText", "HandIndicator": "hand",
            "AlarmBtn": "alarm", "Alarm_Anim": "alarm", "AlarmSound": "alarm", "FulePanel": "fuelPanel",
            "FuleRemaingPanel": "fuelRemaining", "FuleEndPanel": "fuelEnd", "RewardPanel": "fuelReward",
            "InnerPanel": "fuelInner", "AdLoadingPanel": "adLoading"}}],
        "children": [
            {"id": "fuelGauge", "name": "Gauge", "children": [
                {"id": "fuelSlider", "name": "Slider",
                 "components": [rect((400, 28), (50, 0)), {"type": "Slider", "fields": {"interactable": False}}]},
                {"id": "fuelFill", "name": "Fill", "components": [{"type": "Image", "fields": {"imageType": "Filled"}}]},
                {"id": "fuelIcon", "name": "Icon", "components": [{"type": "Animator"}]},
                label("fuelLabel", "Label", "TIME", (100, 44), (-210, 0), font=26)]},
            {"id": "timerObj", "name": "TimerDisplay", "active": False,
             "children": [label("timerText", "Time", "", (200, 44), (0, -50), font=30)]},
            {"id": "hand", "name": "Hand", "active": False},
            {"id": "alarm", "name": "Alarm", "components": [
                {"type": "Button"}, {"type": "Animator", "enabled": False},
                {"type": "AudioSource", "fields": {"playOnAwake": False}}]}]}

    vehicle_panel = {
        "id": "vehPanel", "name": "VehControls", "active": False, "components": [rect(full)],
        "children": [
            # Child 0 the steering, child 1 the pedals (the engine start animates them), then the dashboard.
            {"id": "steering", "name": "Steering", "children": [
                pedal("left", "Left", "Left", "\u25c0", (40, 40), (0, 0)),
                pedal("right", "Right", "Right", "\u25b6", (250, 40), (0, 0))]},
            {"id": "pedals", "name": "Pedals", "children": [
                pedal("gas", "Gas", "Gas", "GAS", (-40, 40), (1, 0), (170, 240)),
                pedal("brake", "Brake", "Brake", "BRAKE", (-230, 40), (1, 0), (170, 200)),
                pedal("handBrake", "HandBrake", "Handbrake", "HAND", (-420, 40), (1, 0), (150, 150))]},
            {"id": "dashboard", "name": "Dashboard", "components": [
                {"type": "MobileButtons", "fields": {"gasPedal": "gas", "brakePedal": "brake", "leftButton": "left",
                                                     "rightButton": "right", "handbrakeButton": "handBrake"}},
                {"type": "DashboardInputs", "fields": {"buttons": "dashboard"}},
                {"type": "DashboardDisplay", "fields": {"speedText": "speedText"}}],
             "children": [
                 label("speedText", "Speed", "", (360, 90), (0, 60), font=60, anchor=(0.5, 0)),
                 label("speedUnit", "Unit", "km/h", (200, 40), (0, 30), font=28, anchor=(0.5, 0), color="#d0d4da"),
                 # The car-sound buttons store the choice for the next scenes.
                 button("soundOn", "SoundOn", "Sound on", (200, 64), (-30, -150),
                        [call("levelManager", level_flow, "onClickCarSoundOn", True)], anchor=(1, 1), font=26),
                 button("soundOff", "SoundOff", "Sound off", (200, 64), (-30, -224),
                        [call("levelManager", level_flow, "onClickCarSoundOn", False)], anchor=(1, 1), font=26),
                 # The car's lights: head lights (off, low, high beam), the indicators and the hazards.
                 button("lights", "Lights", "Lights", (200, 64), (-30, -298),
                        [call("levelManager", level_flow, "OnClickHeadLightON")], anchor=(1, 1), font=26, key="l"),
                 button("indicatorLeft", "IndicatorLeftButton", "\u25c1", (96, 64), (-134, -372),
                        [call("levelManager", level_flow, "OnClickIndicatorON", 1)], anchor=(1, 1), font=30),
                 button("indicatorRight", "IndicatorRightButton", "\u25b7", (96, 64), (-30, -372),
                        [call("levelManager", level_flow, "OnClickIndicatorON", 0)], anchor=(1, 1), font=30),
                 button("hazards", "Hazards", "Hazards", (200, 64), (-30, -446),
                        [call("levelManager", level_flow, "OnClickHazardLights")], anchor=(1, 1), font=26),
                 button("horn", "Horn", "Horn", (200, 64), (-30, -520),
                        [call("carHorn", "AudioSource", "play")], anchor=(1, 1), font=26, key="h")]}]}

    foot_panel = {
        "id": "tpsPanel", "name": "TPSControls", "active": False, "components": [rect(full)],
        "children": [{"id": "joystick", "name": "Joystick", "components": [
            rect((360, 360), (60, 60), (0, 0)), {"type": "Image", "fields": {"color": "#10182090", "sprite": "Circle"}},
            {"type": "TouchJoystick"}],
            "children": [label("joystickLabel", "Label", "MOVE", (360, 360), font=40, color="#ffffffb0")]}]}

    objective = panel("objectivePanel", "ObjectivePanel", (900, 520), [
        label("objectiveTitle", "Title", "Objective", (800, 90), (0, 180), font=54, color="#ffd000"),
        label("objectiveText", "Objective", "", (800, 200), (0, 30), font=44),
        # Closing: the HUD's own steps, the controller's second call (the first control mode starts)
        # and the fuel timer.
        button("closeObjective", "Close", "Go", (320, 96), (0, -170), [
            call("canvas", ui, "HideObj"), call("levelManager", level_flow, "ShowObjectivePanel"),
            call("canvas", ui, "StartTimer")], key="space")])
    pause = panel("pausePanel", "PausePanel", (700, 420), [
        label("pauseTitle", "Title", "Paused", (600, 100), (0, 110), font=60),
        button("resume", "Resume", "Resume", (320, 96), (0, -70), [call("canvas", ui, "OnClickResumeGame")],
               key="escape")])
    complete = panel("levelComplete", "LevelComplete", (900, 560), [
        label("completeTitle", "Title", "Level complete", (800, 100), (0, 200), font=64, color="#ffd000"),
        label("rewardCaption", "RewardCaption", "Reward", (300, 70), (-170, 70), font=40),
        label("rewardText", "Reward", "0", (300, 70), (170, 70), font=44),
        label("totalCaption", "TotalCaption", "Coins", (300, 70), (-170, -20), font=40),
        label("totalText", "Total", "0", (300, 70), (170, -20), font=44),
        button("doubleReward", "DoubleReward", "2x reward", (320, 96), (-180, -180),
               [call("canvas", ui, "OnClickWatchVideoDoubleReward")], color="#3a9a4a"),
        button("next", "Next", "Next", (320, 96), (180, -180), [call("canvas", ui, "OnClickNextBtn")], key="space")])
    fuel_panel = panel("fuelPanel", "FuelPanel", (900, 520), [
        {"id": "fuelRemaining", "name": "Remaining", "active": False,
         "children": [label("fuelRemainingText", "Text", "Fuel is running low", (800, 100), font=48)]},
        {"id": "fuelEnd", "name": "Empty", "active": False,
         "children": [label("fuelEndText", "Text", "Out of fuel", (800, 100), font=48)]},
        {"id": "fuelReward", "name": "Refilled", "active": False,
         "children": [label("fuelRewardText", "Text", "Tank refilled", (800, 100), font=48)]},
        {"id": "fuelInner", "name": "Choices"}])
    ad_loading = panel("adLoading", "AdLoading", (600, 240), [
        label("adLoadingText", "Text", "Loading...", (500, 100), font=44)])

    return {
        "id": "canvas", "name": "Canvas", "layer": 5,
        "components": [
            {"type": "Canvas", "fields": {"referenceResolution": list(full)}},
            {"type": ui, "fields": {
                "TPS_ControlsPanel": "tpsPanel", "Veh_ControlsPanel": "vehPanel", "GearSystem": "gearSystem",
                "EnterCarBtn": "enterCar", "EnterCarBtnwithFadeSystem": "enterCarFade", "SkipBtn": "skip",
                "PetrolFilling": None, "SwiptIndicatorMark": "swipeHint", "JoySticIndicator": "joystickHint",
                "LevelCompeletPanel": "levelComplete", "PausePanel": "pausePanel",
                "CurrentLevelObj": "levelLabel", "WalkingPeople": "walkingPeople",
                "ObjectivePanel": "objectivePanel", "LevelCompleteAdInter": "levelCompleteAdInter",
                "AdLoadingPanel": "adLoading", "FuleImage": "carFuel", "TouchControl": "joystick",
                "HandBreak": "handBrake", "GasInput": "gas", "BreakInput": "brake", "LeftTurnInput": "left",
                "RightTurnInput": "right", "CanvesControls": "canvas", "CurrentLevel": "levelNumber",
                "LevelRewardText": "rewardText", "TotalScoreText": "totalText", "ObjectiveText": "objectiveText",
                "FadeImage": "fade", "timerForAD": "fuelTimer", "MusicSource": "music", "SoundSource": "sound",
                "GameplayMusic": "Music", "CheckPointHit": "CheckPoint", "LevelCompleteClip": "LevelComplete",
                "LevelCompleteClip2": "LevelComplete2", "CarDoorOpenSound": "CarDoorOpen",
                "CarDoorCloseSound": "CarDoorClose", "DelayTyping": 0.06, "LevelReward": 50}}],
        "children": [
            {"id": "music", "name": "Music", "components": [
                {"type": "AudioSource", "fields": {"loop": True, "playOnAwake": False, "volume": 0.45}}]},
            {"id": "sound", "name": "Sound", "components": [{"type": "AudioSource", "fields": {"playOnAwake": False}}]},
            {"id": "levelLabel", "name": "LevelLabel", "active": False, "components": [
                rect((300, 76), (0, -20), (0.5, 1)), {"type": "Image", "fields": {"color": "#101820b0"}}],
             "children": [label("levelCaption", "Caption", "LEVEL", (160, 76), (-60, 0), font=34, color="#ffd000"),
                          label("levelNumber", "LevelNumber", "0", (100, 76), (80, 0), font=44)]},
            {"id": "minimap", "name": "Minimap", "active": False, "components": [
                rect((320, 320), (30, -30), (0, 1)), {"type": "Image", "fields": {"color": "#10182090"}},
                {"type": "MinimapRenderer", "fields": {"route": "minimap"}}, {"type": "MinimapRoute"}]},
            foot_panel,
            vehicle_panel,
            {"id": "gearSystem", "name": "GearSystem"},
            button("enterCar", "EnterCar", "Get in", (260, 110), (-60, 0), [call("levelManager", level_flow, "Btn_Player_Enter")],
                   anchor=(1, 0.5), key="e", active=False),
            button("enterCarFade", "EnterCarFade", "Get in", (260, 110), (-60, 0),
                   [call("levelManager", level_flow, "Btn_Player_Enter")], anchor=(1, 0.5), key="e", active=False),
            button("skip", "Skip", "Skip", (200, 80), (-30, -150), [call("levelManager", level_flow, "OnClickSkipBtn")],
                   anchor=(1, 1), key="space", active=False),
            {"id": "swipeHint", "name": "SwipeHint", "active": False},
            {"id": "joystickHint", "name": "JoystickHint", "active": False},
            {"id": "carFuel", "name": "CarFuel", "active": False},
            button("pause", "Pause", "II", (110, 100), (-30, -30), [call("canvas", ui, "OnClickShowPausePanel")],
                   anchor=(1, 1), color="#101820b0", font=44, key="escape"),
            fuel_timer,
            fuel_panel,
            objective,
            pause,
            complete,
            {"id": "levelCompleteAdInter", "name": "LevelCompleteAdInter", "active": False},
            ad_loading,
            {"id": "fade", "name": "Fade", "active": False, "components": [
                rect(full), {"type": "Image", "fields": {"color": "#00000000"}}]}]}


# ---- The level controller ---------------------------------------------------------------------------
def level_manager():
    def level(objective):
        return {"isTPSActive": True, "isPlayerCarActive": True, "IsAvailStartCutCam": True,
                "IsAvailEndCutCam": True, "ActiveControllerStartIndex": 0, "ActiveNextControllerIndex": 1,
                "CurrentLevel": "town", "ObjectiveTask": objective, "TPSStartPosition": "footStart",
                "TPSDestinationPoint": "footEnd", "CarStartPosition": "carStart", "CarDestinationPoint": "carEnd",
                "StartCutCam": "startCut", "EndCutCam": "endCut",
                "NextDetinationTarget": ["carSpot", "gate1", "gate2", "gate3"]}

    return {"id": "levelManager", "name": "LevelManager", "components": [{"type": "GamePlayHandler", "fields": {
        "TP_Player": "player", "PlayerVeh_Cam": "driveCamera", "TPS_Cam": "footCamera", "PlayerCar": ["car"],
        "Environment": "environment", "CarSound": "carSound", "FadeSystemForCutCam": "fadeSystem",
        "CarEnterpoint": "driverDoor", "CurrentCarIndex": 0, "TrafficHolder": "trafficCars",
        "TrafficSystem": "traffic", "MinimapRoute": "minimap", "MinimapInUI": "minimap",
        "PersonDestinationPartical": "personMarker", "CarDestinationPartical": "carMarker", "tempMaxSpeed": 150,
        "GameModes": [{"GameLevels": [level(o) for o in OBJECTIVES]}]}}]}


# ---- People and cars --------------------------------------------------------------------------------
def person_look(shirt):
    return [
        box("LegLeft", "Trousers", [-0.1, 0.42, 0], [0.16, 0.84, 0.2]),
        box("LegRight", "Trousers", [0.1, 0.42, 0], [0.16, 0.84, 0.2]),
        box("Body", shirt, [0, 1.14, 0], [0.46, 0.6, 0.26]),
        box("ArmLeft", shirt, [-0.3, 1.1, 0], [0.12, 0.6, 0.14]),
        box("ArmRight", shirt, [0.3, 1.1, 0], [0.12, 0.6, 0.14]),
        box("Head", "Skin", [0, 1.6, 0], [0.24, 0.28, 0.26]),
    ]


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
    look = car_look(paint)
    for corner, (x, z) in enumerate([(-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3)]):
        look.append(mesh("Wheel%d" % corner, "Cylinder", "Tyres", [x, 0.35, z], [0.7, 0.2, 0.7], rotation=[0, 0, 90]))
    return {"id": id_, "name": "TrafficCar", "components": [
        {"type": "RigidBody", "fields": {"isKinematic": True}},
        {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4.5], "center": [0, 0.85, 0]}}], "children": look}


def player():
    return {"id": "player", "name": "Player_Gang", "tag": "Player", "active": False, "position": [0, 0, -20],
            "components": [
                {"type": "RigidBody"},
                {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
                {"type": "Animator"}, {"type": "ThirdPersonController"},
                {"type": "ThirdPersonInput", "fields": {"joystick": "joystick"}}, {"type": "MinimapCamera"},
                {"type": "MinimapItem", "fields": {"color": "#40c040"}}],
            "children": person_look("PlayerShirt")}


def car():
    wheels = [wheel("wheelFL", [-0.8, 0.35, 1.3]), wheel("wheelFR", [0.8, 0.35, 1.3]),
              wheel("wheelRL", [-0.8, 0.35, -1.3]), wheel("wheelRR", [0.8, 0.35, -1.3])]
    return {"id": "car", "name": "PlayerCar", "tag": "Player", "active": False, "position": [0, 0, -40],
            "components": [
                {"type": "RigidBody", "fields": {"mass": 1200}},
                {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4.5], "center": [0, 1.1, 0]}},
                {"type": "CarController", "fields": {"wheelObjects": [w["id"] for w in wheels]}},
                {"type": "MinimapCamera"}, {"type": "MinimapItem", "fields": {"color": "#2080ff"}},
                {"type": "PlayerManager", "fields": {
                    "DoorSetting": "driverDoor", "DestinationPath": "path", "Driver": "driver",
                    "CarDoorEntrySystem": "doorEntry", "TempLeftDoor": "leftDoor"}}],
            "children": car_look("CarPaint") + wheels + [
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


# ---- The town -------------------------------------------------------------------------------------
def segments(crossings, low, high):
    """The stretches of a road between the roads crossing it, as (start, end) pairs."""
    edges = [low] + [c for c in crossings if low < c < high] + [high]
    half = ROAD_WIDTH / 2
    out = []
    for a, b in zip(edges, edges[1:]):
        start = a + (half if a != low else 0)
        end = b - (half if b != high else 0)
        if end - start > 1:
            out.append((start, end))
    return out


def grass():
    """Fields round the town, four strips that leave the asphalt alone (one layer less to draw)."""
    reach = 600
    (x0, x1), (z0, z1) = TOWN_X, TOWN_Z
    cx = (x0 + x1) / 2
    return [
        box("GrassNorth", "Grass", [cx, -0.05, z1 + reach / 2], [x1 - x0 + 2 * reach, 0.1, reach]),
        box("GrassSouth", "Grass", [cx, -0.05, z0 - reach / 2], [x1 - x0 + 2 * reach, 0.1, reach]),
        box("GrassWest", "Grass", [x0 - reach / 2, -0.05, (z0 + z1) / 2], [reach, 0.1, z1 - z0]),
        box("GrassEast", "Grass", [x1 + reach / 2, -0.05, (z0 + z1) / 2], [reach, 0.1, z1 - z0]),
    ]


def roads():
    width_x = TOWN_X[1] - TOWN_X[0]
    depth_z = TOWN_Z[1] - TOWN_Z[0]
    centre = [(TOWN_X[0] + TOWN_X[1]) / 2, -0.05, (TOWN_Z[0] + TOWN_Z[1]) / 2]
    parts = [box("Asphalt", "Asphalt", centre, [width_x, 0.1, depth_z])]
    for x in AVENUES:
        for i, (a, b) in enumerate(segments(STREETS, TOWN_Z[0], TOWN_Z[1])):
            parts.append(mesh("Avenue%d_%d" % (x, i), "Dashes", "LaneMark", [x, 0.005, (a + b) / 2], [0.15, 1, b - a]))
    for z in STREETS:
        for i, (a, b) in enumerate(segments(AVENUES, TOWN_X[0], TOWN_X[1])):
            parts.append(mesh("Street%d_%d" % (z, i), "Dashes", "LaneMark", [(a + b) / 2, 0.005, z], [0.15, 1, b - a],
                              rotation=[0, 90, 0]))
    return {"id": "roads", "name": "Roads", "children": parts}


BUILDING_LOOKS = ["BuildingBrick", "BuildingSand", "BuildingBlue", "BuildingGrey", "BuildingCream", "BuildingGreen"]


def block(name, x0, x1, z0, z1, rng):
    """A raised sidewalk with kerbs round it and buildings on it."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    h = SIDEWALK_HEIGHT
    children = [
        box("Sidewalk", "Sidewalk", [0, h / 2, 0], [w - 2 * KERB_WIDTH, h, d - 2 * KERB_WIDTH]),
        box("KerbWest", "Kerb", [-w / 2 + KERB_WIDTH / 2, h / 2, 0], [KERB_WIDTH, h, d]),
        box("KerbEast", "Kerb", [w / 2 - KERB_WIDTH / 2, h / 2, 0], [KERB_WIDTH, h, d]),
        box("KerbSouth", "Kerb", [0, h / 2, -d / 2 + KERB_WIDTH / 2], [w - 2 * KERB_WIDTH, h, KERB_WIDTH]),
        box("KerbNorth", "Kerb", [0, h / 2, d / 2 - KERB_WIDTH / 2], [w - 2 * KERB_WIDTH, h, KERB_WIDTH]),
    ]
    components = [{"type": "BoxCollider", "fields": {"size": [w, h, d], "center": [0, h / 2, 0]}}]
    # Buildings stand 4 m in from the kerb, two or three along each block, in a row on each long side.
    inner_w, inner_d = w - 8, d - 8
    count = 2 if d < 60 else 3
    lot = inner_d / count
    for side in (-1, 1):
        for i in range(count):
            bw = inner_w / 2 - 2
            bd = lot - 3
            height = rng.choice([8, 11, 14, 18, 24])
            bx = side * (inner_w / 4 + 1)
            bz = -inner_d / 2 + lot * (i + 0.5)
            look = rng.choice(BUILDING_LOOKS)
            children.append({"name": "Building", "position": [bx, h, bz], "components": [
                {"type": "BoxCollider", "fields": {"size": [bw, height, bd], "center": [0, height / 2, 0]}},
                {"type": "NavObstacle", "fields": {"size": [bw, height, bd]}}], "children": [
                box("Walls", look, [0, height / 2, 0], [bw, height, bd]),
                box("Roof", "Roof", [0, height + 0.15, 0], [bw + 0.4, 0.3, bd + 0.4]),
                # A band of windows on the side that faces the avenue.
                box("Windows", "Window", [-side * (bw / 2 + 0.02), height / 2 + 1, 0], [0.05, height - 4, bd - 2])]})
    return {"name": name, "position": [cx, 0, cz], "components": components, "children": children}


def blocks(rng):
    half = ROAD_WIDTH / 2
    xs = [TOWN_X[0]] + AVENUES + [TOWN_X[1]]
    zs = STREETS
    out = []
    for i, (xa, xb) in enumerate(zip(xs, xs[1:])):
        for j, (za, zb) in enumerate(zip(zs, zs[1:])):
            x0 = xa + (half if xa in AVENUES else 0)
            x1 = xb - (half if xb in AVENUES else 0)
            out.append(block("Block%d_%d" % (i, j), x0, x1, za + half, zb - half, rng))
    return {"id": "blocks", "name": "Blocks", "children": out}


def pedestrians(rng):
    people = []
    shirts = ["ShirtRed", "ShirtBlue", "ShirtGreen"]
    spots = []
    for x in AVENUES:
        for z in range(-15, 245, 37):
            if any(abs(z - s) < 8 for s in STREETS):
                continue
            spots.append([x + rng.choice([-1, 1]) * (ROAD_WIDTH / 2 + 1.5), SIDEWALK_HEIGHT, z])
    for i, at in enumerate(spots):
        people.append({"id": "pedestrian%d" % i, "name": "Pedestrian", "tag": "people", "position": at,
                       "rotation": [0, rng.choice([0, 90, 180, 270]), 0], "components": [
                           {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
                           {"type": "RigidBody", "fields": {"isKinematic": True}}, {"type": "RagDoll"}],
                       "children": person_look(shirts[i % len(shirts)])})
    return {"id": "walkingPeople", "name": "WalkingPeople", "children": people}


def traffic():
    lanes = []
    low, high = TOWN_Z[0] + 5, TOWN_Z[1] - 5
    for x in AVENUES:
        for direction, offset in ((1, LANE_OFFSET), (-1, -LANE_OFFSET)):
            if x == 0 and direction == 1:
                continue  # the player's lane stays free for the level
            lanes.append({"id": "lane%d%s" % (x, "N" if direction == 1 else "S"), "name": "Lane",
                          "position": [x + offset, 0, 0], "components": [{"type": "RoadLane", "fields": {
                              "points": [[0, 0, low], [0, 0, high]], "direction": direction, "speedLimit": 9}}]})
    models = [traffic_car("trafficRed", "TrafficRed"), traffic_car("trafficBlue", "TrafficBlue"),
              traffic_car("trafficWhite", "TrafficWhite"), traffic_car("trafficYellow", "TrafficYellow")]
    return [
        {"id": "lanes", "name": "Lanes", "children": lanes},
        # The cars the traffic copies; never shown themselves.
        {"id": "trafficModels", "name": "TrafficModels", "active": False, "children": models},
        {"id": "trafficCars", "name": "TrafficCars"},
        {"id": "traffic", "name": "Traffic", "active": False, "components": [{"type": "TrafficSystem", "fields": {
            "holder": "trafficCars", "lanes": [l["id"] for l in lanes], "carTemplates": [m["id"] for m in models],
            "maxCars": 10, "spawnRadius": 140, "minSpawnDistance": 35, "despawnRadius": 180, "spawnSpacing": 18}}]}]


def gate(id_, at, arrow):
    arch = {"id": id_ + "Arch", "name": "Arch", "children": [
        box("PostLeft", "Gate", [-4, 2, 0], [0.4, 4, 0.4]), box("PostRight", "Gate", [4, 2, 0], [0.4, 4, 0.4]),
        box("Beam", "Gate", [0, 4.1, 0], [8.4, 0.5, 0.4])]}
    return {"id": id_, "name": id_.capitalize(), "active": False, "position": at, "components": [
        {"type": "OnOFFActive", "fields": {"UseTrigger": True, "isplaySound": True, "Target": arch["id"],
                                           "EnableObject": [arrow]}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [8, 4, 2]}},
        {"type": "MinimapItem", "fields": {"color": "#ffd000"}}], "children": [arch]}


def arrow(id_, at):
    """A chevron on the road pointing north to the next gate."""
    return {"id": id_, "name": id_.capitalize(), "active": False, "position": at, "children": [
        box("Left", "Arrow", [-0.55, 0.01, 0], [0.3, 0.02, 1.7], rotation=[0, -40, 0]),
        box("Right", "Arrow", [0.55, 0.01, 0], [0.3, 0.02, 1.7], rotation=[0, 40, 0])]}


def town():
    children = [
        {"id": "footStart", "name": "FootStart", "position": FOOT_START},
        {"id": "footEnd", "name": "FootEnd", "position": FOOT_END},
        {"id": "carStart", "name": "CarStart", "position": CAR_START},
        {"id": "carEnd", "name": "CarEnd", "position": CAR_END},
        # The walking leg's target: where the car waits.
        {"id": "carSpot", "name": "CarSpot", "active": False, "position": CAR_START,
         "components": [{"type": "MinimapItem", "fields": {"color": "#2080ff"}}]}]
    for i, at in enumerate(GATES, 1):
        children.append(gate("gate%d" % i, at, "arrow%d" % i))
    for i, at in enumerate(GATES, 1):
        children.append(arrow("arrow%d" % i, [at[0], 0, at[2] - 12]))
    children += [
        {"id": "startCut", "name": "StartCutScene", "active": False,
         "components": [{"type": "TimelinePlayer", "fields": {"duration": 4}}]},
        {"id": "endCut", "name": "EndCutScene", "active": False,
         "components": [{"type": "TimelinePlayer", "fields": {"duration": 8}}]}]
    return {"id": "town", "name": "Town", "active": False, "children": children}


def markers():
    ring = mesh("Ring", "Cylinder", "Marker", [0, 0.05, 0], [6, 0.05, 6])
    ring["id"] = "ring"
    return [
        {"id": "personMarker", "name": "PersonMarker", "position": [0, 0, -50], "components": [
            {"type": "DestinationPartical", "fields": {"isTPS": True}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2, 2, 2]}}],
         "children": [mesh("Ring", "Cylinder", "Marker", [0, 0.05, 0], [2, 0.05, 2])]},
        {"id": "carMarker", "name": "CarMarker", "position": [100, 0, -100], "components": [
            {"type": "DestinationPartical", "fields": {
                "isCar": True, "Particals": "burst", "ChildObj": "ring", "InnerPartical": "glow"}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 2, 6]}}],
         "children": [{"id": "burst", "name": "Burst", "active": False, "components": [{"type": "ParticleEffect", "fields": {
                          "color": "#ffd040d0", "size": 0.35, "rate": 120, "lifetime": 1.0, "speed": 7, "spread": 1.2}}]},
                      ring,
                      {"id": "glow", "name": "Glow", "components": [{"type": "ParticleEffect", "fields": {
                          "color": "#60ff90b0", "size": 0.25, "rate": 40, "lifetime": 2.0, "speed": 1.5,
                          "spread": 1.4}}]}]}]


def scene():
    rng = random.Random(9)
    objects = [
        hud(),
        level_manager(),
        {"id": "sun", "name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "fields": {"intensity": 1.0, "color": "#fff4e0"}}]},
        {"id": "footCamera", "name": "FootCamera", "position": [0, 3, -5], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60}},
            {"type": "ThirdPersonCamera", "fields": {"target": "player"}}]},
        {"id": "driveCamera", "name": "DriveCamera", "active": False, "position": [2.5, 3, 0], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "ChaseCamera"}]},
        player(),
        car(),
        {"id": "pathTarget", "name": "PathTarget", "active": False},
        # The engine sound: its pitch follows the rpm of the car the player drives.
        {"id": "carSound", "name": "CarSound", "components": [
            {"type": "AudioSource", "fields": {"clip": "CarEngine", "loop": True}}, {"type": "EngineSound"}]},
        {"id": "carHorn", "name": "CarHorn", "components": [
            {"type": "AudioSource", "fields": {"clip": "CarHorn", "playOnAwake": False}}]},
    ] + markers() + [
        {"id": "ground", "name": "Ground", "position": [0, 0, 110], "components": [
            {"type": "NavSurface", "fields": {"size": [240, 0, 400]}},
            {"type": "BoxCollider", "fields": {"size": [600, 1, 800], "center": [0, -0.5, 0]}}]},
        {"id": "environment", "name": "Environment", "children": [
            *grass(), roads(), blocks(rng)]},
        pedestrians(rng),
        {"id": "fadeSystem", "name": "CutSceneFade", "active": False},
    ] + traffic() + [town()]
    return {"objects": objects}


# ---- Writing ----------------------------------------------------------------------------------------
def compact(value, indent=0, width=118):
    """JSON with short arrays and objects on one line, longer ones broken up."""
    one = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(one) + indent <= width or not isinstance(value, (list, dict)) or not value:
        return one
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + compact(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + compact(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    doc = scene()
    header = ("// The demo street, written by scripts/make-demo-street.py (edit the script, not this file): a few\n"
              "// blocks of a town with traffic and pedestrians, and one level of the level flow on the middle\n"
              "// avenue. The HUD comes first (the level controller asks it for the objective while starting),\n"
              "// then the level controller, which places the character and the car (both off until then).\n")
    (SCENES / "gameplay.json").write_text(header + compact(doc) + "\n", encoding="utf-8")
    looks = {"materials": MATERIALS}
    (SCENES / "materials.json").write_text(
        "// Material colours of the demo street, written by scripts/make-demo-street.py.\n" + compact(looks) + "\n",
        encoding="utf-8")


if __name__ == "__main__":
    main()
