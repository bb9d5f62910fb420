/*
 * Answers the bot's questions about the scene from lists of component handles. rescan() fills
 * these lists by walking the tree under every root object, and the queries then filter them
 * through eachShown(), so what is hidden or gone at the time of the call drops out without another
 * walk. look() keeps the camera current and picks the body it follows. It has to run before
 * viewForward(), which reads the camera it left, and before goalMarks(), which leaves out marks on
 * that body.
 */
#include "app/autoplay/screen.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/kits/character/third_person_camera.hpp"
#include "engine/kits/vehicle/chase_camera.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace autoplay {

namespace {

// Canvas units a control must span, each way, to be seen.
constexpr float kSeenSize = 4;
// The material of the rings drawn on the ground where the player is to go.
constexpr std::string_view kMarkerMaterial = "Marker";
// The material of the rings on the road where the car is to stop.
constexpr std::string_view kStopMaterial = "StopMarker";

// Takes in components on switched-off objects too, so a panel that opens later is already in the
// list. Clearing first makes each scan replace the last instead of adding doubles.
template <class T>
void gather(const engine::World& world, std::vector<engine::Handle<T>>& out) {
    out.clear();
    for (const engine::SceneObject* root : world.roots())
        for (T* component : root->getComponentsInChildren<T>(true)) out.emplace_back(component);
}

// A handle may come back null once its component is gone, so it is tested before use. There is no
// early way out: callers that want the first match keep their own `found` and ignore the rest.
template <class T, class F>
void eachShown(const std::vector<engine::Handle<T>>& list, F&& f) {
    for (const engine::Handle<T>& handle : list)
        if (T* component = handle.get(); component && component->isActiveAndEnabled()) f(*component);
}

// Both sides must reach the limit: 200 by 3 is unseen. The absolute value lets a mirrored control
// with a negative size count, so -50 by 40 is seen.
bool onScreen(const engine::Component& control) {
    const auto* rect = control.object().template getComponent<engine::UIRect>();
    if (!rect) return false;
    const engine::UIArea area = rect->canvasArea();
    return std::abs(area.size.x) >= kSeenSize && std::abs(area.size.y) >= kSeenSize;
}

// The result is a view into the caller's text, not a copy, and must not outlive it. The casts
// matter because std::isspace is undefined for negative char values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Giving std::equal both ends makes texts of different length unequal, so "Go" does not match
// "Gone".
bool sameWords(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The number must fill the whole text: " 250 " gives 250, while "3/5" and "50 s" give none, as
// does a value too large for long long.
std::optional<long long> wholeNumber(std::string_view text) {
    text = trimmed(text);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The object itself counts as within `body`. A null body matches nothing, since the loop ends
// before `o` is null.
bool isWithin(const engine::SceneObject& object, const engine::SceneObject* body) {
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (o == body) return true;
    return false;
}

}  // namespace

void Screen::rescan() {
    gather(world_, buttons_);
    gather(world_, pedals_);
    gather(world_, joysticks_);
    gather(world_, lines_);
    gather(world_, minimaps_);
    gather(world_, glows_);
    gather(world_, rings_);
    gather(world_, cars_);
    camera_ = engine::currentCamera(world_);
}

const engine::Camera* Screen::camera() {
    if (const engine::Camera* shown = camera_.get(); shown && shown->isActiveAndEnabled()) return shown;
    camera_ = engine::currentCamera(world_);
    return camera_.get();
}

// The body is cleared first, so a view with neither follow camera, or no camera at all, leaves
// none instead of last frame's. If both follow cameras are enabled on one object, the on-foot one
// wins because it is read last.
void Screen::look() {
    me_ = nullptr;
    const engine::Camera* shown = camera();
    if (!shown) return;
    if (const auto* chase = shown->object().getComponent<engine::ChaseCamera>(); chase && chase->isActiveAndEnabled())
        if (engine::CarController* car = chase->playerCar.get()) me_ = &car->object();
    if (const auto* foot = shown->object().getComponent<engine::ThirdPersonCamera>();
        foot && foot->isActiveAndEnabled())
        me_ = foot->target;
}

// The first match in gathered order wins. Only the one text that getComponentInChildren() finds is
// compared, and it must itself be showing.
engine::Button* Screen::button(std::string_view label) const {
    engine::Button* found = nullptr;
    eachShown(buttons_, [&](engine::Button& b) {
        if (found || !b.interactable || !onScreen(b)) return;
        const auto* text = b.object().getComponentInChildren<engine::Text>();
        if (text && text->isActiveAndEnabled() && sameWords(text->text, label)) found = &b;
    });
    return found;
}

// Only the button's direct parent is taken as the panel. Texts that are not purely a number are
// passed over, so "Reward", "50", "250" gives 50 and 250; Run::count() relies on this order.
std::vector<long long> Screen::panelNumbers(const engine::Button& button) const {
    std::vector<long long> numbers;
    const engine::SceneObject* panel = button.object().parent();
    if (!panel) return numbers;
    for (const engine::Text* text : panel->getComponentsInChildren<engine::Text>())
        if (const auto n = wholeNumber(text->text); n && text->isActiveAndEnabled()) numbers.push_back(*n);
    return numbers;
}

const engine::TouchJoystick* Screen::joystick() const {
    const engine::TouchJoystick* found = nullptr;
    eachShown(joysticks_, [&](const engine::TouchJoystick& j) {
        if (!found && onScreen(j)) found = &j;
    });
    return found;
}

const engine::PedalButton* Screen::pedal(engine::PedalKind kind) const {
    const engine::PedalButton* found = nullptr;
    eachShown(pedals_, [&](const engine::PedalButton& p) {
        if (!found && p.kind == kind && onScreen(p)) found = &p;
    });
    return found;
}

// Dropping the height keeps the direction level however far the camera tilts. One looking straight
// down leaves a zero vector, which has no direction to give.
std::optional<engine::Vec3> Screen::viewForward() const {
    const engine::Camera* shown = camera_.get();
    if (!shown) return std::nullopt;
    const engine::Vec3 f = shown->transform().forward();
    const engine::Vec3 flat = engine::Vec3{f.x, 0, f.z}.normalized();
    if (flat.length() == 0) return std::nullopt;
    return flat;
}

// Nearness is measured to the line's points, not to the stretches between them: halfway along a 20
// metre gap, a line underfoot counts as 10 metres away. Lines of fewer than two points lead
// nowhere and are skipped.
std::optional<std::vector<engine::Vec3>> Screen::pathLine(engine::Vec3 near) const {
    std::optional<std::vector<engine::Vec3>> best;
    float bestDistance = 0;
    eachShown(lines_, [&](const engine::LineRenderer& line) {
        if (line.points.size() < 2) return;
        for (const engine::Vec3& p : line.points) {
            const float d = engine::distance(p, near);
            if (!best || d < bestDistance) {
                best = line.points;
                bestDistance = d;
            }
        }
    });
    return best;
}

// Only the first shown map is read. An empty result means no map is on screen, whereas a map
// without target or route still gives a MapSight with those parts empty. With several target
// markers the last one stands.
std::optional<MapSight> Screen::minimap() const {
    std::optional<MapSight> sight;
    eachShown(minimaps_, [&](const engine::MinimapRenderer& map) {
        if (sight || !onScreen(map)) return;
        sight.emplace();
        for (const engine::MinimapMarker& marker : map.markers())
            if (const engine::MinimapItem* item = marker.item.get(); marker.isTarget && item)
                sight->target = item->transform().position();
        if (const engine::MinimapRoute* route = map.route.get()) sight->route = route->corners();
    });
    return sight;
}

// rings_ holds every mesh gathered, so the material's name, read at each call, is what singles out
// the markers. With no followed body nothing is left out.
std::vector<engine::Vec3> Screen::goalMarks() const {
    const engine::SceneObject* body = me();
    std::vector<engine::Vec3> marks;
    eachShown(glows_, [&](const engine::ParticleEffect& glow) {
        if (glow.isPlaying() && !isWithin(glow.object(), body)) marks.push_back(glow.transform().position());
    });
    eachShown(rings_, [&](const engine::MeshRenderer& ring) {
        const auto material = ring.material();
        if (material && material->name == kMarkerMaterial && !isWithin(ring.object(), body))
            marks.push_back(ring.transform().position());
    });
    return marks;
}

std::vector<engine::Vec3> Screen::stopMarks() const {
    std::vector<engine::Vec3> marks;
    eachShown(rings_, [&](const engine::MeshRenderer& ring) {
        if (const auto material = ring.material(); material && material->name == kStopMaterial)
            marks.push_back(ring.transform().position());
    });
    return marks;
}

// Starting from `radius` makes it the outer limit, and a car exactly on it still counts. Of two
// equally near cars the later in the list is returned.
const engine::CarController* Screen::carNear(engine::Vec3 point, float radius) const {
    const engine::CarController* best = nullptr;
    float bestDistance = radius;
    eachShown(cars_, [&](const engine::CarController& car) {
        const float d = engine::distance(car.transform().position(), point);
        if (d <= bestDistance) {
            best = &car;
            bestDistance = d;
        }
    });
    return best;
}

// Works in two passes over the same meshes: the outer finds each painted area, the inner the arrow
// belonging to it. The area's forward axis, flattened to the ground, gives the way in, and its z
// scale the length.
std::vector<BaySight> Screen::parkingBays() const {
    // A target bay's painted area, and the arrow in it that shows where the nose is to point.
    constexpr std::string_view kBayMaterial = "ParkingBay";
    constexpr std::string_view kBayArrowMaterial = "ParkingArrow";
    std::vector<BaySight> bays;
    const auto painted = [](const engine::MeshRenderer& r, std::string_view name) {
        const auto material = r.material();
        return material && material->name == name;
    };
    eachShown(rings_, [&](const engine::MeshRenderer& area) {
        if (!painted(area, kBayMaterial)) return;
        const engine::Transform& t = area.transform();
        const engine::Vec3 f = t.forward();
        BaySight bay{t.position(), engine::Vec3{f.x, 0, f.z}.normalized(), t.lossyScale().z};
        // The arrow's chevrons sit in an arrow object beside the painted area; it faces the nose's way.
        eachShown(rings_, [&](const engine::MeshRenderer& chevron) {
            // Sharing a parent with the area ties an arrow to its own bay; without this test a
            // neighbouring bay's arrow could set the direction.
            const engine::SceneObject* arrow = chevron.object().parent();
            if (!painted(chevron, kBayArrowMaterial) || !arrow || arrow->parent() != area.object().parent()) return;
            // An arrow facing against the way in gives a negative product, -1 when exactly
            // opposite, and so means reversing in. A bay without an arrow stays a drive-in one.
            bay.reverse = engine::dot(arrow->transform().forward(), bay.inward) < 0;
        });
        bays.push_back(bay);
    });
    return bays;
}

}  // namespace autoplay
