#pragma once
// The check a component makes before it works on a mesh from the scene: its triangle list must be
// whole triangles whose every index names one of the mesh's vertices. Otherwise it throws a
// scene-data error saying which index is wrong, so the engine call that met it is aborted and logged.
#include <cstddef>
#include <vector>

void requireWholeTriangles(const std::vector<int>& triangles, std::size_t vertexCount);
