/*
 * Builds the matrices that carry a point from an object's space to the world, the camera and clip
 * space. They act on column vectors, so a chain is written projection * view * model and its
 * rightmost factor applies first. The builders start from the identity that Mat4 defaults to and
 * write only the entries that differ.
 */
#include "app/frontend/render_math.hpp"

#include <cmath>
#include <numbers>

namespace frontend {

using engine::Quat;
using engine::Vec3;

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
            out.at(row, column) = sum;
        }
    return out;
}

// w must not be 0. Under a perspective matrix it is negative behind the camera, yet the point
// still gets coordinates.
Vec3 Mat4::project(const Vec3& p) const {
    float v[4];
    for (int row = 0; row < 4; ++row) v[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    return {v[0] / v[3], v[1] / v[3], v[2] / v[3]};
}

Mat4 modelMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const Vec3 axes[3] = {rotation.rotate({scale.x, 0, 0}), rotation.rotate({0, scale.y, 0}),
                          rotation.rotate({0, 0, scale.z})};
    Mat4 out;
    for (int column = 0; column < 3; ++column) {
        out.at(0, column) = axes[column].x;
        out.at(1, column) = axes[column].y;
        out.at(2, column) = axes[column].z;
    }
    out.at(0, 3) = position.x;
    out.at(1, 3) = position.y;
    out.at(2, 3) = position.z;
    return out;
}

Mat4 viewMatrix(const Vec3& position, const Quat& rotation) {
    const Vec3 axes[3] = {rotation.rotate({1, 0, 0}), rotation.rotate({0, 1, 0}), rotation.rotate({0, 0, 1})};
    Mat4 out;
    for (int row = 0; row < 3; ++row) {
        out.at(row, 0) = axes[row].x;
        out.at(row, 1) = axes[row].y;
        out.at(row, 2) = axes[row].z;
        // Moves the eye to the origin: an unturned camera at z = -10 gets 10 here, so the world's
        // origin lies at depth 10.
        out.at(row, 3) = -engine::dot(axes[row], position);
    }
    return out;
}

Mat4 perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 both halves the angle and turns it into radians: 90 degrees gives 1 /
    // tan(45) = 1.
    const float f = 1.0f / std::tan(fieldOfViewDegrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 out;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    // Left-handed: depth grows along +z, so w = z.
    out.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 depth is (2z - 3) / z: -1 at z = 1 and 1 at z = 3. The near plane must
    // be above 0.
    out.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    out.at(3, 2) = 1;
    // Clears the identity's 1, or w would be z + 1.
    out.at(3, 3) = 0;
    return out;
}

Mat4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    Mat4 out;
    out.at(0, 0) = 1 / halfWidth;
    out.at(1, 1) = 1 / halfHeight;
    out.at(2, 2) = 2 / (farPlane - nearPlane);
    out.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return out;
}

Mat4 pixelProjection(float width, float height) {
    Mat4 out;
    out.at(0, 0) = 2 / width;
    out.at(1, 1) = 2 / height;
    out.at(0, 3) = -1;
    out.at(1, 3) = -1;
    return out;
}

}  // namespace frontend
