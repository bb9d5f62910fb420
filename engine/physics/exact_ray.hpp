#pragma once
// Rays against boxes, worked out from the box's faces. Bullet meets a ray with a convex shape by an
// iterative cast (the sub-simplex cast by default, or the GJK cast) that works from the shape's
// farthest corners and stops after a fixed number of rounds at a fixed tolerance in metres: on a box
// hundreds of metres across, such as a road, single-precision rounding far from the box's centre
// makes it miss the box or end off its face. The faces give the exact answer in a few divisions.
// Internal to engine/physics; the Bullet types stay declared only.
class btCollisionObject;
class btVector3;

namespace engine {

// Whether `object`'s shape is a single box (the objects the ray test below is for).
bool isBoxObject(const btCollisionObject& object);

// The ray from `from` to `to` (world space) against the box of `object`: whether it meets a face
// facing it within `maxFraction` of the way, and then the `fraction` of the way and the face's world
// `normal`. A ray that starts inside the box meets none of its faces.
bool rayMeetsBox(const btCollisionObject& object, const btVector3& from, const btVector3& to, float maxFraction,
                 float& fraction, btVector3& normal);

}  // namespace engine
