"""People: the player's character and the look every person shares."""
from scene_json import box


def person_look(shirt, trousers="Trousers"):
    return [
        box("LegLeft", trousers, [-0.1, 0.42, 0], [0.16, 0.84, 0.2]),
        box("LegRight", trousers, [0.1, 0.42, 0], [0.16, 0.84, 0.2]),
        box("Body", shirt, [0, 1.14, 0], [0.46, 0.6, 0.26]),
        box("ArmLeft", shirt, [-0.3, 1.1, 0], [0.12, 0.6, 0.14]),
        box("ArmRight", shirt, [0.3, 1.1, 0], [0.12, 0.6, 0.14]),
        box("Head", "Skin", [0, 1.6, 0], [0.24, 0.28, 0.26]),
    ]


def player():
    return {"id": "player", "name": "Player_Gang", "tag": "Player", "active": False, "position": [0, 0, -20],
            "layer": 16,  # PLAYER_LAYER (layout.py): the pedestrians' spawners look for it
            "components": [
                {"type": "RigidBody"},
                {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
                {"type": "Animator"}, {"type": "ThirdPersonController"},
                {"type": "ThirdPersonInput", "fields": {"joystick": "joystick"}}, {"type": "MinimapCamera"},
                {"type": "MinimapItem", "fields": {"color": "#40c040"}}],
            "children": person_look("PlayerShirt")}
