/*
 * Checks a triangle index list against a vertex count and throws at the first problem found.
 */
#include "behaviours/mesh_check.hpp"

#include <string>

#include "engine/base/errors.hpp"

void requireWholeTriangles(const std::vector<int>& triangles, std::size_t vertexCount) {
    // Seven indices leave a remainder of 1 and throw; an empty list passes this and the loop
    // below.
    if (triangles.size() % 3 != 0)
        throw engine::SceneDataError("the mesh has " + std::to_string(triangles.size()) +
                                     " triangle indices, not a whole number of triangles");
    // With 4 vertices, indices 0 to 3 pass and 4 throws.
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertexCount)
            throw engine::SceneDataError("triangle index " + std::to_string(i) + " of the mesh names vertex " +
                                         std::to_string(triangles[i]) + ", but the mesh has " +
                                         std::to_string(vertexCount) + " vertices");
}
