"""The Gameplay scene: the HUD first (the level controller asks it for the objective while starting),
then the level controller, cameras, the player and the vehicles, the town and its levels."""
import random

from cars import player_cars
import pedestrians as walkers
import street_furniture
from city import blocks, grass, roads
from hud import hud
from layout import TOWN_X, TOWN_Z
from levels import markers, level_manager
from mode0 import captions as mode0_captions, levels as mode0_levels
from mode1 import car_parks, parking_levels
from mode2 import objects as free_drive
from pedestrians import pedestrians
from people import player
from traffic import traffic
from places import car_wash_look, petrol_station_look
from vehicles import bus, van, van_door_cut


def scene():
    rng = random.Random(9)
    town_traffic = traffic()
    mode0_roots, mode0_records = mode0_levels()
    objects = [
        hud(mode0_captions()),
        level_manager(mode0_records),
        {"id": "sun", "name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "fields": {"intensity": 1.0, "color": "#fff4e0"}}]},
        {"id": "footCamera", "name": "FootCamera", "position": [0, 3, -5], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60}},
            {"type": "ThirdPersonCamera", "fields": {"target": "player"}}]},
        {"id": "driveCamera", "name": "DriveCamera", "active": False, "position": [2.5, 3, 0], "components": [
            {"type": "Camera", "fields": {"fieldOfView": 60}}, {"type": "ChaseCamera"}]},
        player(),
        *player_cars(),
        bus(),
        van(),
        van_door_cut(),
        {"id": "pathTarget", "name": "PathTarget", "active": False},
        # The engine sound: its pitch follows the rpm of the car the player drives.
        {"id": "carSound", "name": "CarSound", "components": [
            {"type": "AudioSource", "fields": {"clip": "CarEngine", "loop": True}}, {"type": "EngineSound"}]},
        {"id": "carHorn", "name": "CarHorn", "components": [
            {"type": "AudioSource", "fields": {"clip": "CarHorn", "playOnAwake": False}}]},
    ] + markers() + [
        # The road level: walkable (the sidewalks' tops are walkable boxes of their own) and solid.
        {"id": "ground", "name": "Ground", "components": [
            {"type": "NavSurface", "fields": {"size": [TOWN_X[1] - TOWN_X[0], 0, TOWN_Z[1] - TOWN_Z[0]]}},
            {"type": "BoxCollider", "fields": {"size": [2400, 1, 2400], "center": [0, -0.5, 0]}}]},
        {"id": "environment", "name": "Environment", "children": [
            *grass(), roads(), blocks(rng), petrol_station_look(), car_wash_look()]},
        pedestrians(rng),
        {"id": "fadeSystem", "name": "CutSceneFade", "active": False},
    ] + town_traffic + mode0_roots + [car_parks()] + parking_levels()[1] + free_drive(town_traffic)
    return {"templates": {**street_furniture.TEMPLATES, **walkers.TEMPLATES}, "objects": objects}
