#pragma once
// 4x4 matrices for the renderer, column-major as GL reads them. The world is left-handed (x right,
// y up, z forward); clip space is GL's, so a camera's forward axis maps to depth.
#include <array>

#include "engine/base/math.hpp"

namespace frontend {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    // The point transformed, divided by w.
    engine::Vec3 project(const engine::Vec3& p) const;
};

// Scale, then rotation, then translation: an object's local-to-world matrix.
Mat4 modelMatrix(const engine::Vec3& position, const engine::Quat& rotation, const engine::Vec3& scale);
// World to camera: the camera's right, up and forward axes become x, y and depth.
Mat4 viewMatrix(const engine::Vec3& position, const engine::Quat& rotation);
// A perspective projection with a vertical field of view in degrees; depth near..far maps to -1..1.
Mat4 perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
// A parallel projection of the box `halfWidth` by `halfHeight` around the view axis, depth near..far
// mapped to -1..1.
Mat4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);
// Screen-space pixels (origin bottom-left) to clip space.
Mat4 pixelProjection(float width, float height);

}  // namespace frontend
