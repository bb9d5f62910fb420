/*
 * Draws icons by arithmetic on signed distances, with no stored image. iconDistance finds the name
 * in kIcons and calls that row's function, which measures the point against circles, boxes,
 * strokes and polygons; where an icon has several parts, unite joins them and cut carves holes.
 * Joining and carving keep the sign right but can understate the distance. Nothing is kept between
 * calls.
 */
#include "app/frontend/render_icons.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace frontend {
namespace {

struct P {
    float x, y;
    P operator+(P o) const { return {x + o.x, y + o.y}; }
    P operator-(P o) const { return {x - o.x, y - o.y}; }
    P operator*(float s) const { return {x * s, y * s}; }
};

float dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float length(P a) { return std::hypot(a.x, a.y); }

// The shapes the icons are made of, each a signed distance from its edge.
float circle(P p, P centre, float radius) { return length(p - centre) - radius; }

// `half` already includes the rounding: the box is shrunk by `corner` and the result grown by it
// again, so the sides stay put. The fuel pump's body, half {0.42, 0.82} with corner 0.12, gives d
// = (-0.3, -0.7) at its centre, hence -0.3 - 0.12 = -0.42, the distance to its nearer sides.
float box(P p, P centre, P half, float corner = 0) {
    const P d{std::abs(p.x - centre.x) - half.x + corner, std::abs(p.y - centre.y) - half.y + corner};
    const P outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return length(outside) + std::min(std::max(d.x, d.y), 0.0f) - corner;
}

// A stroke `thickness` wide either side of the line from a to b, with round ends.
float segment(P p, P a, P b, float thickness) {
    const P along = b - a, w = p - a;
    // The clamp holds the nearest point between a and b, which rounds the ends. The two must
    // differ, or this divides 0 by 0.
    const float t = std::clamp(dot(w, along) / dot(along, along), 0.0f, 1.0f);
    return length(w - along * t) - thickness;
}

// A simple polygon, its corners in either order.
float polygon(P p, const std::vector<P>& corners) {
    // Squared distances are compared, with one root taken at the end. At least one corner is
    // needed.
    float nearest = dot(p - corners[0], p - corners[0]);
    float sign = 1;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const P edge = corners[j] - corners[i], w = p - corners[i];
        const P off = w - edge * std::clamp(dot(w, edge) / dot(edge, edge), 0.0f, 1.0f);
        nearest = std::min(nearest, dot(off, off));
        // A ray from p towards +x flips the sign at each edge it crosses, so an odd number of
        // crossings means inside. One end is tested with >= and the other with <, so where the
        // outline passes through a corner level with p it counts once.
        const bool above = p.y >= corners[i].y, below = p.y<corners[j].y, left = edge.x * w.y> edge.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) sign = -sign;
    }
    return sign * std::sqrt(nearest);
}

float unite(std::initializer_list<float> parts) { return std::min(parts); }
float cut(float shape, float hole) { return std::max(shape, -hole); }

float coin(P p) {
    const float groove = std::abs(length(p) - 0.72f) - 0.05f;
    return cut(cut(circle(p, {0, 0}, 0.92f), groove), box(p, {0, 0}, {0.1f, 0.38f}, 0.05f));
}

float fuel(P p) {
    const float body = box(p, {-0.25f, 0}, {0.42f, 0.82f}, 0.12f);
    const float foot = box(p, {-0.25f, -0.86f}, {0.6f, 0.08f}, 0.03f);
    const float hose =
        unite({segment(p, {0.1f, 0.6f}, {0.72f, 0.38f}, 0.075f), segment(p, {0.72f, 0.38f}, {0.72f, -0.45f}, 0.075f),
               segment(p, {0.72f, -0.45f}, {0.35f, -0.55f}, 0.075f)});
    return cut(unite({body, foot, hose}), box(p, {-0.25f, 0.38f}, {0.26f, 0.2f}, 0.05f));
}

float lock(P p) {
    constexpr float radius = 0.42f, thickness = 0.11f, hinge = 0.2f;
    // hinge - p.y is positive below the hinge and so drops the ring's lower half. The legs take
    // over there and end at -0.1, inside the body, whose top is at 0.04.
    const float arc = std::max(std::abs(circle(p, {0, hinge}, radius)) - thickness, hinge - p.y);
    const float legs = unite({segment(p, {-radius, hinge}, {-radius, -0.1f}, thickness),
                              segment(p, {radius, hinge}, {radius, -0.1f}, thickness)});
    const float body = box(p, {0, -0.44f}, {0.72f, 0.48f}, 0.12f);
    const float keyhole = unite({circle(p, {0, -0.32f}, 0.13f), box(p, {0, -0.52f}, {0.06f, 0.2f})});
    return cut(unite({arc, legs, body}), keyhole);
}

float star(P p) {
    std::vector<P> corners;
    for (int i = 0; i < 10; ++i) {
        const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5);
        const float radius = i % 2 == 0 ? 0.95f : 0.4f;
        corners.push_back({radius * std::cos(angle), radius * std::sin(angle) - 0.06f});
    }
    return polygon(p, corners);
}

float car(P p) {
    const float body = box(p, {0, -0.2f}, {0.92f, 0.25f}, 0.12f);
    const float cabin = polygon(p, {{-0.55f, 0.02f}, {-0.3f, 0.5f}, {0.3f, 0.5f}, {0.62f, 0.02f}});
    const float windows = unite({polygon(p, {{-0.42f, 0.12f}, {-0.25f, 0.4f}, {-0.04f, 0.4f}, {-0.04f, 0.12f}}),
                                 polygon(p, {{0.06f, 0.12f}, {0.06f, 0.4f}, {0.26f, 0.4f}, {0.46f, 0.12f}})});
    const float arches = unite({circle(p, {-0.52f, -0.45f}, 0.28f), circle(p, {0.52f, -0.45f}, 0.28f)});
    const float wheels = unite({circle(p, {-0.52f, -0.45f}, 0.21f), circle(p, {0.52f, -0.45f}, 0.21f)});
    // The wheels join last, since the arches would cut them away too; the gap round each is 0.28 -
    // 0.21 = 0.07 wide.
    return unite({cut(cut(unite({body, cabin}), windows), arches), wheels});
}

float play(P p) { return polygon(p, {{-0.55f, 0.8f}, {0.85f, 0}, {-0.55f, -0.8f}}); }

float gear(P p) {
    constexpr int teeth = 8;
    constexpr float sector = 2 * std::numbers::pi_v<float> / teeth;
    // Each point turned into the sector of the tooth nearest to it, whose tooth lies along +x.
    const float angle = std::atan2(p.y, p.x);
    // At 100 degrees, 100 / 45 rounds to 2, so the point turns back by 90 to 10 degrees and one
    // box serves for all eight teeth.
    const float turned = angle - sector * std::round(angle / sector);
    const P q{length(p) * std::cos(turned), length(p) * std::sin(turned)};
    const float tooth = box(q, {0.72f, 0}, {0.2f, 0.14f}, 0.04f);
    return cut(unite({circle(p, {0, 0}, 0.62f), tooth}), circle(p, {0, 0}, 0.26f));
}

float cart(P p) {
    const float basket = polygon(p, {{-0.6f, 0.45f}, {0.92f, 0.45f}, {0.72f, -0.2f}, {-0.42f, -0.2f}});
    const float frame =
        unite({segment(p, {-0.86f, 0.7f}, {-0.7f, 0.7f}, 0.07f), segment(p, {-0.7f, 0.7f}, {-0.38f, -0.45f}, 0.07f),
               segment(p, {-0.38f, -0.45f}, {0.75f, -0.45f}, 0.06f)});
    const float wheels = unite({circle(p, {-0.25f, -0.74f}, 0.15f), circle(p, {0.6f, -0.74f}, 0.15f)});
    return unite({basket, frame, wheels});
}

float home(P p) {
    const float roof = polygon(p, {{-0.95f, 0.05f}, {0, 0.92f}, {0.95f, 0.05f}});
    const float body = box(p, {0, -0.42f}, {0.62f, 0.5f}, 0.03f);
    return cut(unite({roof, body}), box(p, {0, -0.68f}, {0.17f, 0.3f}));
}

float pause(P p) { return unite({box(p, {-0.35f, 0}, {0.2f, 0.8f}, 0.08f), box(p, {0.35f, 0}, {0.2f, 0.8f}, 0.08f)}); }

float video(P p) {
    const float body = box(p, {-0.22f, 0}, {0.62f, 0.45f}, 0.12f);
    const float lens = polygon(p, {{0.32f, 0.15f}, {0.95f, 0.5f}, {0.95f, -0.5f}, {0.32f, -0.15f}});
    return cut(unite({body, lens}), polygon(p, {{-0.45f, 0.22f}, {-0.45f, -0.22f}, {-0.05f, 0}}));
}

struct Icon {
    std::string_view name;
    float (*distance)(P);
};

// iconNames follows this order. The names are literals, so the views handed out stay valid.
constexpr Icon kIcons[] = {{"Coin", coin}, {"Fuel", fuel},   {"Lock", lock},  {"Star", star},
                           {"Car", car},   {"Play", play},   {"Gear", gear},  {"Cart", cart},
                           {"Home", home}, {"Pause", pause}, {"Video", video}};

}  // namespace

std::vector<std::string_view> iconNames() {
    std::vector<std::string_view> names;
    for (const Icon& icon : kIcons) names.push_back(icon.name);
    return names;
}

// The match is exact, case included.
std::optional<float> iconDistance(std::string_view name, float u, float v) {
    for (const Icon& icon : kIcons)
        if (icon.name == name) return icon.distance({u, v});
    return std::nullopt;
}

}  // namespace frontend
