"""The gameplay HUD: controls, panels, the level and fuel displays, sounds."""
from level_start import FREE_DRIVE_STARTER, starter_stop
from scene_json import button, call, label, panel, pedal, rect


def hud(captions=()):
    """The HUD; `captions` are the cut-scenes' captions, shown above the controls."""
    ui = "UIManager"
    level_flow = "GamePlayHandler"
    full = (1920, 1080)
    fuel_timer = {
        "id": "fuelTimer", "name": "FuelTimer", "active": False,
        "components": [rect((520, 44), (0, -112), (0.5, 1)), {"type": "TimerForAD", "fields": {
            # Driving time on a full tank: enough for the longest level at an easy pace, with the
            # low-fuel alarm for the last minute and a half.
            "SetMaxValue": 600, "SettimeValue": 90,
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
        # and the fuel timer; and the free drive's starter held, should the panel close before its
        # stop below has run.
        button("closeObjective", "Close", "Go", (320, 96), (0, -170), [
            call("canvas", ui, "HideObj"), call("levelManager", level_flow, "ShowObjectivePanel"),
            call("canvas", ui, "StartTimer"), call(FREE_DRIVE_STARTER, "TimelinePlayer", "pause")], key="space")])
    objective["components"].append(starter_stop())  # a level with an objective is no free drive
    pause = panel("pausePanel", "PausePanel", (700, 520), [
        label("pauseTitle", "Title", "Paused", (600, 100), (0, 160), font=60),
        button("resume", "Resume", "Resume", (320, 96), (0, 10), [call("canvas", ui, "OnClickResumeGame")],
               key="escape"),
        button("pauseHome", "Home", "Home", (320, 96), (0, -130), [call("canvas", ui, "OnClickHomeBtn")],
               color="#3d4f66")])
    complete = panel("levelComplete", "LevelComplete", (900, 560), [
        label("completeTitle", "Title", "Level complete", (800, 100), (0, 200), font=64, color="#ffd000"),
        label("rewardCaption", "RewardCaption", "Reward", (300, 70), (-170, 70), font=40),
        label("rewardText", "Reward", "0", (300, 70), (170, 70), font=44),
        label("totalCaption", "TotalCaption", "Coins", (300, 70), (-170, -20), font=40),
        label("totalText", "Total", "0", (300, 70), (170, -20), font=44),
        button("doubleReward", "DoubleReward", "2x reward", (260, 96), (-290, -180),
               [call("canvas", ui, "OnClickWatchVideoDoubleReward")], color="#3a9a4a"),
        button("home", "Home", "Home", (260, 96), (0, -180), [call("canvas", ui, "OnClickHomeBtn")], color="#3d4f66"),
        button("next", "Next", "Next", (260, 96), (290, -180), [call("canvas", ui, "OnClickNextBtn")], key="space")])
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
                "PetrolFilling": "petrolFilling", "SwiptIndicatorMark": "swipeHint", "JoySticIndicator": "joystickHint",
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
            {"id": "captions", "name": "Captions", "components": [rect(full)], "children": list(captions)},
            fuel_timer,
            fuel_panel,
            objective,
            pause,
            complete,
            {"id": "levelCompleteAdInter", "name": "LevelCompleteAdInter", "active": False},
            ad_loading,
            *place_controls(),
            {"id": "fade", "name": "Fade", "active": False, "components": [
                rect(full), {"type": "Image", "fields": {"color": "#00000000"}}]}]}


# ---- What the level places show (places.py) ------------------------------------------------------

def place_controls():
    """The petrol station's filling indicator and the button that drives on after a student passenger
    has sat down (it hands the controls back and hides itself)."""
    filling = {"id": "petrolFilling", "name": "PetrolFilling", "active": False, "components": [
        rect((460, 96), (0, 200), (0.5, 0)), {"type": "Image", "fields": {"color": "#101820c0", "sprite": "Rounded"}},
        # The pump's gurgle while the indicator shows.
        {"type": "AudioSource", "fields": {"clip": "FuelFill", "loop": True, "volume": 0.6}}],
        "children": [
            {"id": "petrolFillingIcon", "name": "Icon", "components": [
                rect((64, 64), (-170, 0)), {"type": "Image", "fields": {"color": "#ffd000", "sprite": "Fuel"}}]},
            label("petrolFillingText", "Text", "Filling up...", (340, 90), (40, 0), font=44, color="#ffd000")]}
    drive_on = button("driveOn", "DriveOn", "Drive on", (300, 110), (-60, 0),
                      [call("canvas", "UIManager", "Show_Veh_Control"),
                       call("driveOn", "DisableMe", "OnDisableGameObject")],
                      anchor=(1, 0.5), color="#3a9a4a", key="e", active=False)
    drive_on["components"].append({"type": "DisableMe", "fields": {"SpecificObject": True}})
    return [filling, drive_on]
