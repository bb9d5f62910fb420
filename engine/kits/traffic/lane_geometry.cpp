/*
 * Maps a lane's local points to a world polyline and answers questions asked by distance along it.
 * update() records its inputs and calls rebuild() when one of them differs. positionAt and
 * directionAt then go through locate(), which wraps, clamps and searches the running segment ends.
 * Queries read the last build, so update() has to come first.
 */
#include "engine/kits/traffic/lane_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime/transform.hpp"

namespace engine {
namespace {

Vec3 flat(const Vec3& v) { return Vec3{v.x, 0, v.z}.normalized(); }

}  // namespace

void LaneGeometry::update(const Transform& transform, const std::vector<Vec3>& localPoints, int direction, bool loop) {
    const Vec3 position = transform.position();
    const Quat rotation = transform.rotation();
    const Vec3 scale = transform.lossyScale();
    if (built_ && position == position_ && rotation == rotation_ && scale == scale_ && direction == direction_ &&
        loop == loop_ && localPoints == localPoints_)
        return;
    built_ = true;
    localPoints_ = localPoints;
    direction_ = direction;
    loop_ = loop;
    position_ = position;
    rotation_ = rotation;
    scale_ = scale;
    rebuild();
}

void LaneGeometry::rebuild() {
    // The same mapping as Transform::transformPoint, from the pose just recorded.
    world_.clear();
    for (const Vec3& p : localPoints_) world_.push_back(position_ + rotation_.rotate(p.scaled(scale_)));
    if (direction_ < 0) std::reverse(world_.begin(), world_.end());
    segmentEnds_.clear();
    length_ = 0;
    if (world_.size() < 2) return;
    // A loop has one more segment, from the last point back to the first: four points give 4
    // segments on a loop and 3 on an open lane.
    const std::size_t segments = loop_ ? world_.size() : world_.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        length_ += distance(world_[i], world_[(i + 1) % world_.size()]);
        segmentEnds_.push_back(length_);
    }
}

float LaneGeometry::wrap(float d) const {
    if (!loop_ || length_ <= 0) return d;
    // fmod keeps the sign of d, so a negative rest gets one length added: on a 10 m loop, 23
    // becomes 3 and -3 becomes 7.
    d = std::fmod(d, length_);
    return d < 0 ? d + length_ : d;
}

LaneGeometry::Place LaneGeometry::locate(float d) const {
    const float along = std::clamp(wrap(d), 0.0f, length_);
    // The first segment whose end is not before `along`; there is one, as the last end is the length.
    const auto end = std::lower_bound(segmentEnds_.begin(), segmentEnds_.end(), along);
    const auto i = static_cast<std::size_t>(end - segmentEnds_.begin());
    const float start = i == 0 ? 0 : segmentEnds_[i - 1];
    // With ends 3, 7, 12 and along = 5, i is 1, start 3 and span 4, so t is 0.5. A lane that opens
    // with coincident points can give span 0, which must not be divided by.
    const float span = *end - start;
    return {world_[i], world_[(i + 1) % world_.size()], span > 0 ? (along - start) / span : 0};
}

Vec3 LaneGeometry::positionAt(float d) const {
    if (world_.empty()) return position_;
    if (world_.size() == 1) return world_.front();
    const Place at = locate(d);
    return lerp(at.from, at.to, at.t);
}

Vec3 LaneGeometry::directionAt(float d) const {
    if (world_.size() >= 2) {
        const Place at = locate(d);
        const Vec3 dir = flat(at.to - at.from);
        if (dir.length() > 0) return dir;
    }
    return flat(rotation_.rotate({0, 0, 1}));
}

}  // namespace engine
