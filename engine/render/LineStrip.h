#pragma once
// Camera-facing triangle strips through world points, for line and trail renderers.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace eng {

/// Appends triangles of a strip through points (world units), facing the camera at
/// eye; width and colour run from the start values to the end values along the length.
void AppendStrip(std::vector<ColorVertex>& out, const Vector3* points, int count, Vector3 eye,
                 float startWidth, float endWidth, Color startColor, Color endColor,
                 bool loop = false);

}  // namespace eng
