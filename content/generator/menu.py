"""The "MainMenu" scene: the showroom with the four garage cars on turntables and the cameras that look
at them, and the menu's panels (main, mode choice, the level lists of modes 0 and 1, the garage and its
customisation, settings, exit, links, the daily shop) with their loading screens."""
import math

from cars import MODELS, RIMS, garage_car
from scene_json import button, call, label, rect


MENU = "MainMenuHandler"
GARAGE = "CarSelectionHandler"
CAR_SPACING = 14  # metres between the cars of the showroom, along x
PACKS = [("coins500", "500", 1), ("coins1500", "1,500", 1), ("coins2500", "2,500", 2), ("coins4500", "4,500", 3),
         ("coins6500", "6,500", 4), ("coins7500", "7,500", 5), ("coins10k", "10,000", 6), ("coins15k", "15,000", 7)]
MODES = [("CITY MISSIONS", "Walk, drive and deliver\naround town"),
         ("PARKING MODE", "Park in tight spots\nwithout a scratch"),
         ("TRAFFIC JAM", "Free drive through\nbusy streets")]
GOLD, BLUE, GREEN, DARK, RED = "#f2c14e", "#2a6fdb", "#2f9e55", "#101820e0", "#c0392b"


def menu(op, arg=None):
    return call("menu", MENU, op, arg)


def garage(op, arg=None):
    return call("garagePanel", GARAGE, op, arg)


def image(id_, name, size, position=(0, 0), color=DARK, sprite=None, anchor=(0.5, 0.5), **extra):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    o = {"id": id_, "name": name, "components": [rect(size, position, anchor), {"type": "Image", "fields": fields}]}
    o.update(extra)
    return o


def with_icon(b, sprite, color="#ffffff", size=56):
    """A button with an icon at its left and its label moved over to make room."""
    width = b["components"][0]["fields"]["size"][0]
    b["children"][0]["components"][0]["fields"]["anchoredPosition"] = [size / 2 + 6, 0]
    b["children"].insert(0, image(b["id"] + "Icon", "Icon", (size, size), (-width / 2 + size / 2 + 18, 0), color, sprite))
    return b


def blocker(id_, size):
    """A lock overlay's part that takes the presses on what it covers and does nothing with them."""
    return {"id": id_, "name": "Blocker", "components": [rect(size), {"type": "Button", "fields": {"interactable": False}}]}


def coin_box(text_id, position=(-40, -40), anchor=(1, 1)):
    """The coin balance: a gold coin and the number the menu writes."""
    box = image(text_id + "Box", "CoinBox", (320, 84), position, "#101820c0", "Rounded", anchor)
    box["children"] = [image(text_id + "Icon", "Coin", (60, 60), (-115, 0), GOLD, "Coin"),
                       label(text_id, "Coins", "", (220, 70), (30, 0), font=44, color=GOLD)]
    return box


def look_at(eye, target):
    """The rotation (pitch, yaw, 0) in degrees that turns a viewpoint at `eye` to face `target`."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def viewpoint(id_, name, eye, target, active=False, **extra):
    o = {"id": id_, "name": name, "position": [round(v, 3) for v in eye], "rotation": look_at(eye, target),
         "active": active, "components": [{"type": "CameraViewpoint"}]}
    o.update(extra)
    return o


def block(id_, material, position, scale):
    return {"id": id_, "name": id_[0].upper() + id_[1:], "position": position, "scale": scale, "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Box"}}, {"type": "MeshRenderer", "fields": {"materials": [material]}}]}


def showroom():
    """A closed hall around the cars (every way the cameras look is inside it): floor, walls with a
    stripe, a ceiling, a turntable under each car, the light."""
    x0, x1 = -16, CAR_SPACING * (len(MODELS) - 1) + 16
    z0, z1, height = -16, 16, 9
    cx, w, d = (x0 + x1) / 2, x1 - x0, z1 - z0
    parts = [
        block("floor", "ShowroomFloor", [cx, -0.05, 0], [w, 0.1, d]),
        block("ceiling", "ShowroomWall", [cx, height, 0], [w, 0.2, d]),
        {"id": "sun", "name": "Light", "rotation": [50, -35, 0],
         "components": [{"type": "Light", "fields": {"intensity": 1.1, "color": "#fff8ec"}}]},
    ]
    for name, position, scale in (("wallNorth", [cx, height / 2, z1], [w, height, 0.3]),
                                  ("wallSouth", [cx, height / 2, z0], [w, height, 0.3]),
                                  ("wallWest", [x0, height / 2, 0], [0.3, height, d]),
                                  ("wallEast", [x1, height / 2, 0], [0.3, height, d])):
        parts.append(block(name, "ShowroomWall", position, scale))
        stripe = [v * 1.0 for v in position]
        stripe[1] = 1.2
        thin = [scale[0] + 0.02 if scale[0] > 1 else 0.34, 0.3, scale[2] + 0.02 if scale[2] > 1 else 0.34]
        parts.append(block(name + "Stripe", "ShowroomStripe", stripe, thin))
    for n in range(len(MODELS)):
        x = n * CAR_SPACING
        parts.append({"id": "turntable%d" % n, "name": "Turntable%d" % n, "position": [x, 0, 0], "children": [
            {"name": "Ring", "position": [0, 0.02, 0], "scale": [7.2, 0.04, 7.2], "components": [
                {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
                {"type": "MeshRenderer", "fields": {"materials": ["TurntableRing"]}}]},
            {"name": "Disc", "position": [0, 0.04, 0], "scale": [6.8, 0.04, 6.8], "components": [
                {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
                {"type": "MeshRenderer", "fields": {"materials": ["Turntable"]}}]}]})
    return {"id": "showroom", "name": "Showroom", "children": parts}


def cameras():
    """Per car: its viewpoint, a camera that circles it on a turning pivot (the menu's moving camera),
    the close view's pivot that customisation shows, and the wheel view of the rims tab."""
    views, moving, pivots, wheels = [], [], [], []
    for n, m in enumerate(MODELS):
        x = n * CAR_SPACING
        target = [x, 0.9, 0]
        # Car 0's views are the menu's own, shown from the start.
        views.append(viewpoint("cam%d" % n, "Car%dView" % n, [x + 5.5, 2.2, 7], target, active=n == 0))
        moving.append({"id": "moving%d" % n, "name": "Car%dMoving" % n, "position": [x, 0, 0], "active": n == 0,
                       "components": [{"type": "RotateObj", "fields": {"Rotate": [0, 0.12, 0]}}],
                       "children": [viewpoint("moving%dView" % n, "View", [5.5, 2.2, 7], [0, 0.9, 0], active=True)]})
        pivots.append({"id": "pivot%d" % n, "name": "Car%dPivot" % n, "position": [x, 0, 0], "active": False,
                       "children": [viewpoint("close%d" % n, "CloseView", [-4, 1.6, 4.5], [0, 0.8, 0], active=True)]})
        wx = -m.width / 2
        wz = m.wheelbase / 2
        wheels.append(viewpoint("wheels%d" % n, "Car%dWheelsView" % n, [x + wx - 3.4, 1.0, wz + 1.6],
                                [x + wx, 0.45, wz - 0.3]))
    return {"id": "viewpoints", "name": "Viewpoints", "children": views + moving + pivots + wheels}


def main_panel():
    left = (0, 0.5)
    buttons = [
        button("play", "Play", "PLAY", (440, 130), (80, 220), [menu("PanelsActivAtion", "MainMenu"), menu("OnClickPlayeBtn")],
               anchor=left, color=GREEN, font=60, key="return"),
        button("garageOpen", "Garage", "GARAGE", (440, 96), (80, 90),
               [menu("PanelsActivAtion", "MainMenu"), menu("PanelsActivAtion", "CarSelection")], anchor=left),
        button("settings", "Settings", "SETTINGS", (440, 96), (80, -20), [menu("OnClickSettigBtn")], anchor=left),
        button("rateUs", "RateUs", "RATE US", (210, 80), (80, -130), [menu("OnClickRateUs")], anchor=left, font=28,
               color="#3d4f66"),
        button("moreGames", "MoreGames", "MORE GAMES", (210, 80), (310, -130), [menu("OnClickPopupPanel", "moregames")],
               anchor=left, font=28, color="#3d4f66"),
        button("privacyPolicy", "PrivacyPolicy", "PRIVACY", (210, 80), (80, -225),
               [menu("OnClickPopupPanel", "privacypolicy")], anchor=left, font=28, color="#3d4f66"),
        button("exit", "Exit", "EXIT", (210, 80), (310, -225), [menu("OnClickExitBtn")], anchor=left, font=28,
               color="#7a3340"),
    ]
    for b, sprite in zip(buttons, ["Play", "Car", "Gear", "Star", None, None, None]):
        if sprite:
            with_icon(b, sprite, size=72 if b["id"] == "play" else 52)
    buttons[0]["components"].append({"type": "UIAnimator", "fields": {"motion": "Pulse", "duration": 1}})
    return {"id": "mainPanel", "name": "MainPanel", "components": [rect((1920, 1080))], "children": [
        label("title", "Title", "CITY DRIVE", (760, 130), (60, -40), font=104, anchor=(0, 1)),
        label("subtitle", "Subtitle", "Pick a mode, a level and a car", (760, 50), (60, -165), font=32, anchor=(0, 1),
              color="#d0d8e4"),
        coin_box("coinsMain"),
        *buttons,
        shop()]}


def shop():
    """The daily shop: eight packs paid for with rewarded videos, claimed once a day, and the free
    and video coin offers."""
    tiles = []
    for i, (value, coins, videos) in enumerate(PACKS):
        col, row = i % 2, i // 2
        tile = button("pack%d" % i, value, "", (250, 150), (-132 + col * 265, 240 - row * 165),
                      [menu("OnClickRewaededADShop", value)], color="#1d3a5f")
        tile["children"] = [
            image("pack%dCoin" % i, "Coin", (44, 44), (-80, 42), GOLD, "Coin"),
            label("pack%dAmount" % i, "Amount", coins, (170, 50), (25, 42), font=36, color=GOLD),
            label("pack%dVideos" % i, "Videos", "%d video%s" % (videos, "s" if videos > 1 else ""), (230, 36), (0, 0),
                  font=24, color="#d0d8e4"),
            {"id": "pack%dSlider" % i, "name": "Slider", "components": [
                rect((200, 14), (-15, -40)), {"type": "Slider", "fields": {"interactable": False, "maxValue": videos}}]},
            label("pack%dCount" % i, "Count", "", (80, 36), (95, -40), font=24),
            {"id": "pack%dClaimed" % i, "name": "Claimed", "active": False, "components": [
                rect((250, 150)), {"type": "Image", "fields": {"color": "#0b1118d0"}}],
             "children": [label("pack%dClaimedText" % i, "Text", "CLAIMED", (240, 60), font=36, color="#8fe08f")]}]
        tiles.append(tile)
    return {"id": "shop", "name": "Shop", "components": [rect((560, 1000), (-30, -20), (1, 0.5))], "children": [
        label("shopTitle", "Title", "DAILY SHOP", (540, 60), (20, 380), font=44, color=GOLD),
        image("shopIcon", "Icon", (56, 56), (-190, 380), GOLD, "Cart"),
        *tiles,
        button("freeCoins", "FreeCoins", "FREE 500", (250, 80), (-132, -370), [menu("OnclcikAddCoins")],
               color=GREEN, font=30),
        with_icon(button("coins350", "Coins350", "+350", (250, 80), (133, -370), [menu("OnClick_Get_Coins_Rewarded")],
                         color="#7b4fc4", font=30), "Video", size=48),
        with_icon(button("coins3000", "Coins3000", "+3000", (515, 70), (0, -460),
                         [menu("OnClick_Get_Coins3000_Rewarded"), call("coinsGrant", "RewardGrant", "Ask")],
                         color="#7b4fc4", font=30), "Video", size=48)]}


def mode_panel():
    children = [image("modeBackdrop", "Backdrop", (1920, 1080), color="#0e1620f0"),
                label("modeTitle", "Title", "CHOOSE A MODE", (1000, 100), (0, 420), font=72)]
    for i, (title, text) in enumerate(MODES):
        x = (i - 1) * 580
        children.append({"id": "hl%d" % i, "name": "Highlight%d" % i, "active": False, "components": [
            rect((552, 592), (x, -20)), {"type": "Image", "fields": {"color": GOLD, "sprite": "Rounded"}}]})
        card = button("mode%d" % i, "Mode%d" % i, "", (520, 560), (x, -20), [menu("OnclickSelectMode", i)],
                      color=["#1f5f3a", "#1d3a6b", "#6b2d1d"][i])
        card["components"][1]["fields"]["sprite"] = "Rounded"
        card["children"] = [
            label("mode%dLabel" % i, "Label", title, (500, 90), (0, 210), font=52),
            label("mode%dText" % i, "Text", text, (480, 140), (0, 50), font=32, color="#d8e0ea"),
            label("mode%dNumber" % i, "Number", "MODE %d" % (i + 1), (300, 60), (0, -225), font=34, color=GOLD)]
        children.append(card)
    for i, videos in ((1, 1), (2, 2)):
        x = (i - 1) * 580
        children.append({"id": "lock%d" % i, "name": "Lock%d" % i, "components": [
            rect((520, 560), (x, -20)), {"type": "Image", "fields": {"color": "#05080cc0", "sprite": "Rounded"}}],
            "children": [
                blocker("lock%dBlocker" % i, (520, 560)),
                image("lock%dIcon" % i, "Icon", (80, 80), (0, 130), "#ff9a8a", "Lock"),
                label("lock%dText" % i, "Text", "LOCKED", (400, 60), (0, -25), font=44, color="#ff9a8a"),
                with_icon(button("unlock%d" % i, "Unlock%d" % i, "WATCH %d VIDEO%s" % (videos, "S" if videos > 1 else ""),
                                 (440, 100), (0, -110), [menu("OnClickUnlockModeRewadedAdShow", i),
                                                         call("unlockGrant", "RewardGrant", "Ask")],
                                 color="#7b4fc4", font=32), "Video", size=52)]})
    children += [
        {"id": "lock0", "name": "Lock0", "active": False},
        {"id": "unlockFx", "name": "UnlockEffect", "active": False, "components": [
            rect((1920, 1080)), {"type": "UIAnimator", "fields": {"motion": "Fade", "duration": 1}}],
         "children": [label("unlockFxText", "Text", "UNLOCKED!", (900, 120), (0, -400), font=80, color=GOLD)]},
        button("modeBack", "Back", "BACK", (240, 90), (60, 60), [menu("OnClickModeBackBtn")], anchor=(0, 0),
               color="#3d4f66"),
        coin_box("coinsMode")]
    return {"id": "modePanel", "name": "ModePanel", "active": False, "components": [rect((1920, 1080))],
            "children": children}


def level_panel(id_, prefix, title):
    buttons = []
    for i in range(10):
        col, row = i % 5, i // 5
        b = button("%s_%d" % (prefix, i), "Level%d" % (i + 1), "", (240, 200), ((col - 2) * 280, 110 - row * 250),
                   [call(id_, "LevelSelectionHandler", "OnClickCurrentLevelbtn", i)], color=BLUE)
        b["children"] = [
            {"id": "%s_%dHighlight" % (prefix, i), "name": "Highlight", "active": False, "components": [
                rect((240, 24), (0, -118)), {"type": "Image", "fields": {"color": GOLD}}]},
            label("%s_%dLabel" % (prefix, i), "Label", str(i + 1), (240, 110), (0, 35), font=84),
            {"id": "%s_%dLock" % (prefix, i), "name": "Lock", "components": [
                rect((240, 200)), {"type": "Image", "fields": {"color": "#05080c90"}}],
             "children": [blocker("%s_%dBlocker" % (prefix, i), (240, 200)),
                          image("%s_%dLockIcon" % (prefix, i), "Icon", (50, 50), (0, -28), "#ff9a8a", "Lock"), label("%s_%dLockText" % (prefix, i), "Text", "LOCKED", (220, 40), (0, -75), font=26,
                                color="#ff9a8a")]}]
        buttons.append(b)
    ids = ["%s_%d" % (prefix, i) for i in range(10)]
    return {"id": id_, "name": id_[0].upper() + id_[1:], "active": False, "components": [
        rect((1920, 1080)),
        {"type": "LevelSelectionHandler", "fields": {
            "UnlockLevelImage": ids, "LevelHeighlights": [i + "Highlight" for i in ids],
            "LoackLevelImages": [i + "Lock" for i in ids],
            "SelectReffImage": "Selected", "UnlockReffImage": "Open", "LockReffImage": "Locked"}}],
        "children": [image(id_ + "Backdrop", "Backdrop", (1920, 1080), color="#0e1620f0"),
                     label(id_ + "Title", "Title", title, (1200, 100), (0, 420), font=64),
                     label(id_ + "Hint", "Hint", "Complete a level to open the next", (1200, 50), (0, 350), font=32,
                           color="#b8c4d4"),
                     *buttons,
                     button(id_ + "Back", "Back", "BACK", (240, 90), (60, 60), [menu("OnClickLevelBackBtn")],
                            anchor=(0, 0), color="#3d4f66")]}


def buy_controls(what, buy_op):
    """Shown for a locked paint or rim: its number, the coin purchase and the video unlock."""
    return {"id": "buy" + what, "name": "Buy" + what, "active": False, "components": [rect((1000, 90), (0, -110))],
            "children": [
                label("buy%sNumber" % what, "Number", "", (160, 60), (-400, 0), font=34, color=GOLD),
                with_icon(button("buy%sCoins" % what, "BuyCoins", "BUY WITH COINS", (340, 80), (-130, 0),
                                 [garage(buy_op)], color="#b8860b", font=28), "Coin", size=44),
                with_icon(button("buy%sVideo" % what, "BuyVideo", "WATCH A VIDEO", (370, 80), (245, 0),
                                 [garage("OnClick_GetReward_UnlockCarColor")], color="#7b4fc4", font=28), "Video", size=44)]}


def garage_panel():
    n_cars = len(MODELS)
    swatches, paint_locks, rim_slots, rim_locks = [], [], [], []
    for i in range(6):
        x = -375 + i * 150
        swatches.append(button("swatch%d" % i, "Swatch%d" % i, "", (120, 120), (x, 0), [garage("ChangeCarPaint", i)],
                               color="#ffffff"))
        swatches[-1]["children"] = []
        paint_locks.append({"id": "paintLock%d" % i, "name": "Lock%d" % i, "components": [
            rect((48, 48), (x + 40, 40)), {"type": "Image", "fields": {"color": "#05080c", "sprite": "Circle"}}],
            "children": [image("paintLock%dIcon" % i, "Icon", (34, 34), color=GOLD, sprite="Lock")]})
    for i, (disc, _, spokes) in enumerate(RIMS):
        x = -270 + i * 180
        rim_slots.append(button("rimSlot%d" % i, "Rim%d" % i, "RIM %d" % (i + 1), (160, 120), (x, 0),
                                [garage("ChangeCarWheels", i)], color="#1d3a5f", font=30))
        rim_locks.append({"id": "rimLock%d" % i, "name": "Lock%d" % i, "components": [
            rect((48, 48), (x + 60, 40)), {"type": "Image", "fields": {"color": "#05080c", "sprite": "Circle"}}],
            "children": [image("rimLock%dIcon" % i, "Icon", (34, 34), color=GOLD, sprite="Lock")]})
    bottom = (0.5, 0)
    main = {"id": "garageMain", "name": "Main", "components": [rect((1920, 1080))], "children": [
        button("prevCar", "Previous", "<", (130, 130), (60, 0), [menu("OnClickPrevCarBtn")], anchor=(0, 0.5), font=72,
               color="#101820c0"),
        button("nextCar", "Next", ">", (130, 130), (-60, 0), [menu("OnClickNextCarBtn")], anchor=(1, 0.5), font=72,
               color="#101820c0"),
        button("customizeOpen", "Customize", "PAINT & RIMS", (380, 100), (-230, 60), [garage("onClickCustomizeCarBtn")],
               anchor=bottom, color="#3d4f66"),
        with_icon(button("playLevel", "Play", "DRIVE", (380, 110), (230, 60), [menu("OnClickCarSelectionBtn")],
                         anchor=bottom, color=GREEN, font=52, key="return"), "Play", size=64),
        {"id": "select", "name": "Select", "active": False},
        button("garageBack", "Back", "BACK", (240, 90), (60, -60), [menu("PanelsActivAtion", "MainMenu")],
               anchor=(0, 1), color="#3d4f66")]}
    customize = {"id": "customize", "name": "Customize", "active": False, "components": [rect((1920, 1080))],
                 "children": [
                     # The swipe: a tap on the car starts a turn, and the finger's drag turns the close view.
                     {"id": "swipe", "name": "Swipe", "components": [
                         rect((1920, 760), (0, 160)),
                         {"type": "Button", "fields": {"onClick": [call("swipe", "ActivateObject", "OnDown")]}},
                         {"type": "ActivateObject", "fields": {"Speed": 0.4}}],
                      "children": [label("swipeHint", "Hint", "Tap the car, then drag to turn it", (900, 50), (0, 300),
                                         font=30, color="#d0d8e4")]},
                     image("customizeBar", "Bar", (1920, 360), (0, 0), "#101820d8", anchor=(0.5, 0)),
                     button("paintTabBtn", "PaintsTab", "PAINT", (240, 70), (-130, 300),
                            [garage("onclickCustomizeOpentionSelect", 0)], anchor=bottom, color="#3d4f66", font=30),
                     button("rimTabBtn", "RimsTab", "RIMS", (240, 70), (130, 300),
                            [garage("onclickCustomizeOpentionSelect", 1)], anchor=bottom, color="#3d4f66", font=30),
                     {"id": "paintOutline", "name": "PaintOutline", "components": [
                         rect((240, 8), (130, 262), bottom), {"type": "Image", "fields": {"color": GOLD}}]},
                     {"id": "rimOutline", "name": "RimOutline", "components": [
                         rect((240, 8), (-130, 262), bottom), {"type": "Image", "fields": {"color": GOLD}}]},
                     {"id": "paintTab", "name": "Paints", "components": [rect((1000, 140), (0, 150), bottom)],
                      "children": swatches + paint_locks + [buy_controls("Paint", "OnClickColorBuybtn")]},
                     {"id": "rimTab", "name": "Rims", "active": False, "components": [rect((800, 140), (0, 150), bottom)],
                      "children": rim_slots + rim_locks + [buy_controls("Rim", "OnClickRimBuybtn")]},
                     button("saveCar", "Save", "SAVE", (220, 80), (-80, 50), [garage("OnClickSaveChangesPanelShow")],
                            anchor=(1, 0), color=GREEN, font=30),
                     button("customizeBack", "Back", "BACK", (240, 90), (60, -60),
                            [garage("GoBackToMainCarSelection")], anchor=(0, 1), color="#3d4f66")]}
    popup = {"id": "garagePopup", "name": "Popup", "active": False, "components": [
        rect((900, 360)), {"type": "Image", "fields": {"color": "#101820f0", "sprite": "Rounded"}}],
        "children": [
            {"id": "garagePopupQuestion", "name": "SaveQuestion", "active": False, "components": [rect((900, 360))],
             "children": [
                 label("saveQuestionText", "Text", "Save this paint and rim?", (860, 80), (0, 80), font=44),
                 button("saveYes", "Yes", "YES", (240, 90), (-150, -80), [garage("OnClickSaveChangesData")], color=GREEN),
                 button("saveNo", "No", "NO", (240, 90), (150, -80), [garage("OnClickResetValues")], color=RED)]},
            {"id": "garagePopupMessage", "name": "Message", "active": False, "components": [
                rect((860, 200)), {"type": "Text", "fields": {"fontSize": 44, "color": "#ff9a8a"}}]}]}
    return {
        "id": "garagePanel", "name": "GaragePanel", "active": False, "components": [
            rect((1920, 1080)),
            {"type": GARAGE, "fields": {
                "CarDetail": ["garageCar%d" % n for n in range(n_cars)], "CarCam": "camera", "Swip": "swipe",
                "MainPanel": "garageMain", "CustomizePanel": "customize", "playbtn": "playLevel",
                "CarSelectBtn": "select", "PopupPanel": "garagePopup", "PopupDescription": "garagePopupMessage",
                "RotationCarPevit": ["pivot%d" % n for n in range(n_cars)],
                "DefaultCamCarPos": ["cam%d" % n for n in range(n_cars)],
                "WheelsPos": ["wheels%d" % n for n in range(n_cars)], "PaintInnerPanel": "paintTab",
                "WheelsInnerPanel": "rimTab", "PaintSelectOutLine": "paintOutline", "RimSelectOutLine": "rimOutline",
                "BuyColorBtn": "buyPaint", "buyWheelBtn": "buyRim", "PaintNumberText": "buyPaintNumber",
                "RimNumberText": "buyRimNumber", "PaintLockIU": [p["id"] for p in paint_locks],
                "RimLockIU": [r["id"] for r in rim_locks], "CarColorSlotUI": [s["id"] for s in swatches]}}],
        "children": [
            label("garageTitle", "Title", "GARAGE", (500, 90), (0, -140), font=44, anchor=(0.5, 1), color="#d0d8e4"),
            coin_box("coinsGarage"),
            main, customize, popup]}


def settings_panel():
    controls = [button("controls%d" % i, "Controls%d" % i, text, (300, 90), (-160 + 320 * i, -130),
                       [menu("OnClickControllerIDSet", i)], color="#3d4f66", font=30)
                for i, text in enumerate(["BUTTONS", "STEERING"])]
    return {"id": "settingPanel", "name": "SettingPanel", "active": False, "components": [
        rect((900, 700)), {"type": "Image", "fields": {"color": "#101820f0", "sprite": "Rounded"}}],
        "children": [
            label("settingsTitle", "Title", "SETTINGS", (800, 90), (0, 270), font=64),
            music_row("musicToggle", "MUSIC", "OnChangeMusic", "musicOn", "musicOff", 140),
            music_row("soundToggle", "SOUND", "OnChangeSound", "soundOn", "soundOff", 20),
            label("controlsTitle", "ControlsTitle", "CONTROLS", (800, 60), (0, -60), font=36, color="#b8c4d4"),
            *controls,
            button("settingsBack", "Back", "BACK", (240, 90), (0, -270), [menu("OnClickSettigBackBtn")],
                   color="#3d4f66")]}


def music_row(id_, title, op, on_id, off_id, y):
    """A switch: a button with its name, and the ON and OFF marks whose sprites the menu swaps (a filled
    dot marks the state it is in, a ring the other)."""
    b = button(id_, title.capitalize(), title, (600, 100), (0, y), [menu(op)], color="#1d3a5f", font=40)
    b["children"][0]["components"][0]["fields"]["anchoredPosition"] = [-150, 0]
    b["children"][0]["components"][0]["fields"]["size"] = [300, 100]
    b["children"] += [image(on_id, "On", (44, 44), (60, 0), GREEN, "Circle"),
                      label(on_id + "Text", "OnText", "ON", (80, 50), (120, 0), font=30),
                      image(off_id, "Off", (44, 44), (180, 0), "#c8ccd2", "Ring"),
                      label(off_id + "Text", "OffText", "OFF", (80, 50), (245, 0), font=30)]
    return b


def small_panel(id_, name, size, children, closes=False):
    """A popup; with `closes`, its own button switches it off (DisableMe waits for that call)."""
    components = [rect(size), {"type": "Image", "fields": {"color": "#101820f4", "sprite": "Rounded"}}]
    if closes:
        components.append({"type": "DisableMe", "fields": {"SpecificObject": True}})
    return {"id": id_, "name": name, "active": False, "components": components, "children": children}


def close(panel):
    return call(panel, "DisableMe", "OnDisableGameObject")


def popups():
    return [
        small_panel("exitPanel", "ExitPanel", (900, 420), [
            label("exitText", "Text", "Leave the game?", (800, 90), (0, 90), font=52),
            button("yesQuit", "Yes", "YES", (260, 100), (-160, -90), [menu("YesQuitGame")], color=RED),
            button("noQuit", "No", "NO", (260, 100), (160, -90), [menu("OnClickExitBackBtn")], color=GREEN)]),
        small_panel("notification", "Notification", (1100, 380), [
            label("notificationText", "Text", "", (1040, 200), (0, 50), font=40),
            button("notificationOk", "Ok", "OK", (240, 90), (0, -120), [close("notification")], color=BLUE)],
            closes=True),
        small_panel("noInternet", "NoInternet", (1000, 360), [
            label("noInternetMenuText", "Text", "No internet connection.\nConnect and try again.", (940, 160),
                  (0, 50), font=40, color="#ff9a8a"),
            button("noInternetOk", "Ok", "OK", (240, 90), (0, -110), [close("noInternet")], color=BLUE)], closes=True),
        small_panel("rewardPanel", "RewardPanel", (1000, 300), [
            label("rewardPanelText", "Text", "Loading the video...", (940, 120), (0, 40), font=44),
            {"id": "rewardPanelBar", "name": "Bar", "components": [
                rect((700, 20), (0, -70)), {"type": "Image", "fields": {"color": GOLD, "sprite": "Rounded"}},
                {"type": "UIAnimator", "fields": {"motion": "Pulse", "duration": 0.8}}]}]),
        # The videos behind the reward wait: the mode unlock's and the 3,000-coin offer's.
        {"id": "unlockGrant", "name": "UnlockVideo", "components": [
            {"type": "RewardGrant", "fields": {"onRewarded": [menu("UnlockModesReward")]}}]},
        {"id": "coinsGrant", "name": "CoinsVideo", "components": [
            {"type": "RewardGrant", "fields": {"onRewarded": [menu("Chk_Coins")]}}]},
        small_panel("congPanel", "Congratulation", (1100, 420), [
            label("congText", "Text", "", (1040, 200), (0, 60), font=44, color=GOLD),
            button("congSkip", "Skip", "LATER", (260, 90), (-160, -130), [menu("HideCongPanel")], color="#3d4f66"),
            button("congContinue", "Continue", "WATCH NEXT", (300, 90), (160, -130), [menu("OnClickRewaededADShop_2")],
                   color="#7b4fc4")]),
        small_panel("popup", "Popup", (1100, 460), [
            label("popupTitle", "Title", "", (1040, 90), (0, 150), font=52),
            label("popupText", "Text", "", (1040, 160), (0, 20), font=36, color="#d0d8e4"),
            button("moreYes", "MoreYes", "OPEN", (260, 90), (-160, -150), [menu("OnClickMoreGamesBtn")], color=GREEN),
            button("ppYes", "PrivacyYes", "READ", (260, 90), (-160, -150), [menu("OnClickPrivacyPolicyBtn")],
                   color=GREEN),
            button("popupClose", "Close", "CLOSE", (260, 90), (160, -150), [close("popup")], color="#3d4f66")],
            closes=True),
    ]


def loading_screen(id_, name, title, component, bar, percent, extra_children=(), active=False):
    return {"id": id_, "name": name, "active": active, "components": [rect((1920, 1080))] + component,
            "children": [
                image(id_ + "Backdrop", "Backdrop", (1920, 1080), color="#16202c"),
                label(id_ + "Title", "Title", title, (1400, 120), (0, 120), font=80),
                label(id_ + "Tip", "Tip", "Tip: follow the blue path line and the minimap", (1400, 60), (0, 20),
                      font=34, color="#b8c4d4"),
                {"id": bar, "name": "Bar", "components": [rect((1000, 36), (0, -200)),
                                                          {"type": "Slider", "fields": {"maxValue": 100}}]},
                label(percent, "Percent", "", (300, 60), (0, -260), font=36, color=GOLD),
                *extra_children]}


def loading_screens():
    # The bar fills in about the 3.6 s the garage's Play waits before the level's scene loads.
    play = loading_screen("playLoading", "PlayLoading", "GET READY", [{"type": "Loading", "fields": {
        "Loadingscreen": "playLoading", "slider": "playBar", "EndValue": 100, "Speed": 9,
        "PrecentageShow": "playPercent"}}], "playBar", "playPercent")
    # Traffic Jam Mode has no level list: its loading screen fills a bar for 3 s of real time, then its
    # start object presses Play for the car on show, which loads the gameplay scene.
    traffic = {"id": "trafficLoading", "name": "TrafficLoading", "active": False, "components": [
        rect((1920, 1080)), {"type": "SimpleLoading", "fields": {
            "delayTime": 3, "This_P": "trafficBar", "Next_P": "trafficStart", "slider": "trafficSlider",
            "EndValue": 100, "Speed": 10, "PrecentageShow": "trafficPercent"}}],
        "children": [
            loading_screen("trafficBar", "Bar", "TRAFFIC JAM", [], "trafficSlider", "trafficPercent", active=True),
            {"id": "trafficStart", "name": "Start", "active": False, "components": [{"type": "TimelinePlayer", "fields": {
                "duration": 0, "onStopped": [menu("OnClickCarSelectionBtn")]}}]}]}
    # The cover over the menu's first frame; the menu's SimpleLoading without delay or bar swaps it away.
    cover = {"id": "loadingCover", "name": "LoadingCover", "components": [
        rect((1920, 1080)), {"type": "Image", "fields": {"color": "#16202c"}}]}
    return [play, traffic, cover]


def controller():
    n = len(MODELS)
    packs = ["pack%d" % i for i in range(len(PACKS))]
    return {"id": "menu", "name": "MainMenu", "components": [{"type": MENU, "fields": {
        "MainMenuPanel": "mainPanel", "ModeSelectionPanel": "modePanel", "LevelSelectionPanelMode1": "levels1",
        "LevelSelectionPanelMode2": "levels2", "CarSelectionPanel": "garagePanel", "SettingPanel": "settingPanel",
        "ExitPanel": "exitPanel", "NotificationPanel": "notification", "NoInternetPanel": "noInternet",
        "RewardPanel": "rewardPanel", "MainMenuLoadingPanel": "loadingCover",
        "AllCoinsText": ["coinsMain", None, "coinsMode", "coinsGarage"], "NotificationPanelText": "notificationText",
        "MainMneuAnim": ["play"], "MusicSource": "music", "MainMenuClip": "MenuMusic", "SettingClip": "SettingMusic",
        "CarSelection": "GarageMusic", "SoundSource": "sound", "indicatorSound": "indicator",
        "MusicOn": "musicOn", "MusicOff": "musicOff", "SoundON": "soundOn", "SoundOff": "soundOff",
        "OnSettingSprite": "Circle", "OffSettingSprite": "Ring", "IsSoundValue": True,
        "CameraPos": ["cam%d" % i for i in range(n)], "MovingCamMainMenu": ["moving%d" % i for i in range(n)],
        "isMainMenu": True, "UnlockModeImage": ["mode0", "mode1", "mode2"], "LoackModeImages": ["lock0", "lock1", "lock2"],
        "Heighlights": ["hl0", "hl1", "hl2"], "UnlockParticals": "unlockFx", "LoadingScreen": "trafficLoading",
        "shopSlider": [p + "Slider" for p in packs], "Shoplock": [p + "Claimed" for p in packs],
        "ShopRewardCounterText": [p + "Count" for p in packs], "CongratulationPanel": "congPanel",
        "CongDescriptionText": "congText", "CongSkipBtn": "congSkip", "CongContinueBtn": "congContinue",
        "carSelectionHandler": "garagePanel", "simpleLoading": "playLoading", "PopupPanel": "popup",
        "PopupTitle": "popupTitle", "PopupDescription": "popupText", "MoreYesBtn": "moreYes", "PrivacyPolicyYesBtn": "ppYes",
        "PrivacyPolicyURL": "https://citydrive.example/privacy",
        "MoreGamesURL": "https://citydrive.example/games"}}]}


def scene():
    cars = [garage_car(n, [n * CAR_SPACING, 0.06, 0]) for n in range(len(MODELS))]
    return {"objects": [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [5.5, 2.2, 7],
         "rotation": look_at([5.5, 2.2, 7], [0, 0.9, 0]),
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50}}, {"type": "CameraBlender"}]},
        cameras(), showroom(), *cars, controller(),
        {"id": "music", "name": "Music", "components": [
            {"type": "AudioSource", "fields": {"loop": True, "playOnAwake": False}}]},
        {"id": "sound", "name": "Sound", "components": [{"type": "AudioSource", "fields": {"playOnAwake": False}}]},
        {"id": "indicator", "name": "Indicator", "components": [
            {"type": "AudioSource", "enabled": False, "fields": {"clip": "Indicator"}}]},
        {"id": "coverSwap", "name": "CoverSwap", "components": [
            {"type": "SimpleLoading", "fields": {"This_P": "loadingCover", "EndValue": -1}}]},
        {"id": "canvas", "name": "Canvas", "layer": 5,
         "components": [{"type": "Canvas", "fields": {"referenceResolution": [1920, 1080]}}],
         "children": [main_panel(), mode_panel(), level_panel("levels1", "l1", "CITY MISSIONS: LEVELS"),
                      level_panel("levels2", "l2", "PARKING MODE: LEVELS"), garage_panel(), settings_panel(),
                      *popups(), *loading_screens()]}]}
