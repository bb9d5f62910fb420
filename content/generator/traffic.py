"""Road traffic: a lane each way on every avenue and street, and the system that fills the lanes near
the player with copies of the traffic cars."""
from cars import traffic_car
from layout import AVENUES, LANE_OFFSET, STREETS, TOWN_X, TOWN_Z


SPEED = 9  # metres per second on every lane
# The lane of the level driven on the middle avenue stays free of traffic (the cars on it would stop
# the player's car behind them).
KEPT_FREE = {"lane0N"}


def lane(id_, position, start, end):
    """A straight lane from `start` to `end` (local to `position`)."""
    return {"id": id_, "name": "Lane", "position": position, "components": [{"type": "RoadLane", "fields": {
        "points": [start, end], "direction": 1, "speedLimit": SPEED}}]}


def lanes():
    """Driving on the right: northbound east of an avenue's centre line, eastbound south of a street's."""
    out = []
    z0, z1 = TOWN_Z[0] + 5, TOWN_Z[1] - 5
    for x in AVENUES:
        out.append(lane("lane%dN" % x, [x + LANE_OFFSET, 0, 0], [0, 0, z0], [0, 0, z1]))
        out.append(lane("lane%dS" % x, [x - LANE_OFFSET, 0, 0], [0, 0, z1], [0, 0, z0]))
    x0, x1 = TOWN_X[0] + 5, TOWN_X[1] - 5
    for z in STREETS:
        out.append(lane("lane%dE" % z, [0, 0, z - LANE_OFFSET], [x0, 0, 0], [x1, 0, 0]))
        out.append(lane("lane%dW" % z, [0, 0, z + LANE_OFFSET], [x1, 0, 0], [x0, 0, 0]))
    return out


def traffic():
    all_lanes = lanes()
    models = [traffic_car("trafficRed", "TrafficRed"), traffic_car("trafficBlue", "TrafficBlue"),
              traffic_car("trafficWhite", "TrafficWhite"), traffic_car("trafficYellow", "TrafficYellow")]
    return [
        {"id": "lanes", "name": "Lanes", "children": all_lanes},
        # The cars the traffic copies; never shown themselves.
        {"id": "trafficModels", "name": "TrafficModels", "active": False, "children": models},
        {"id": "trafficCars", "name": "TrafficCars"},
        {"id": "traffic", "name": "Traffic", "active": False, "components": [{"type": "TrafficSystem", "fields": {
            "holder": "trafficCars", "lanes": [l["id"] for l in all_lanes if l["id"] not in KEPT_FREE],
            "carTemplates": [m["id"] for m in models], "maxCars": 36, "spawnRadius": 150, "minSpawnDistance": 40,
            "despawnRadius": 190, "spawnSpacing": 15}}]}]
