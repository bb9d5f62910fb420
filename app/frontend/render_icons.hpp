#pragma once
// The icon sprites of the menus and the HUD, drawn from their names like the plain shapes:
//   "Coin"   a coin: a disc with a groove round its rim and a slot in the middle
//   "Fuel"   a fuel pump: its body with a window, its foot and its hose
//   "Lock"   a padlock: a shackle over a body with a keyhole
//   "Star"   a five-pointed star, point up
//   "Car"    a car from the side, facing right: body, cabin with two windows, two wheels
//   "Play"   a triangle pointing right
//   "Gear"   a cog of eight teeth with a hole (settings)
//   "Cart"   a shopping cart on two wheels, its handle to the left (the shop)
//   "Home"   a house: a roof over a body with a door
//   "Pause"  two upright bars
//   "Video"  a film camera facing right with a play mark on it (rewarded videos)
// Each is a signed distance: negative inside, in units of half the sprite's side, so (-1, -1) and
// (1, 1) are its corners; every icon keeps within 0.96 of the centre.
#include <optional>
#include <string_view>
#include <vector>

namespace frontend {

// The names above, in that order.
std::vector<std::string_view> iconNames();

// The distance from the edge of the icon `name` at (u, v), u to the right and v up; none when the
// name is no icon.
std::optional<float> iconDistance(std::string_view name, float u, float v);

}  // namespace frontend
