#pragma once
// The renderer: draws one frame through the current backend. Each enabled camera, in
// order of depth, clears (to the gradient sky or a colour), draws the opaque meshes
// sorted by material (so a material's state is set once per batch), the blended
// meshes back to front, then the blended world geometry (lines, trails, particles).
// Then the UI canvases, in sorting order, and the overlay. A camera may draw over the
// UI instead (Camera::OverCanvasesBelow): after the canvases ordered below its value and
// under the rest, such as a 3D preview standing on a page's darkened backdrop.
//
// Meshes outside the camera's view volume, or wholly past the fog's end, are left out
// (the pass asks MeshRenderer::Index() for what is near, so it costs what is seen);
// renderers of one material and one mesh are drawn as one instanced draw, rebuilt every
// frame from what is seen, so moved, recoloured or removed renderers never linger.
//
// Renderer components register themselves while enabled and active; the renderer
// never owns them. The backend is the null one until the platform makes a GL one.
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class Camera;
class Mesh;
class Texture;

/// The canvases one screen pass draws: sorting orders from `from` up to, not including,
/// `to` (the frame's last pass takes every order from `from` on).
struct CanvasRange {
    int from = INT_MIN;
    int to = INT_MAX;
    bool first = true;  // the frame's first screen pass
    bool last = true;   // the frame's last screen pass
    bool Contains(int order) const { return order >= from && (last || order < to); }
};

/// What world-geometry drawers get for each camera pass.
struct RenderContext {
    const Camera* camera = nullptr;
    Matrix4 viewProj;
    Vector3 cameraPosition;
    Vector3 cameraRight, cameraUp, cameraForward;  // world, unit
    RenderBackend* backend = nullptr;
    int cullingMask = -1;
};

struct RenderStats {
    int cameras = 0;
    int meshes = 0;   // mesh renderers drawn (instances)
    int batches = 0;  // instanced mesh draws
    // Mesh renderers left out: outside the frustum or past the fog's end. For a camera
    // with a culling mask, far renderers of other layers are counted here as well.
    int culled = 0;
    int drawCalls = 0;
    int materialChanges = 0;
    std::int64_t triangles = 0;
};

/// The six planes of a camera's view volume, normals pointing inwards.
struct Frustum {
    struct Plane {
        Vector3 normal;
        float distance = 0;  // dot(normal, p) + distance >= 0 inside
    };
    Plane planes[6];

    static Frustum FromViewProjection(const Matrix4& viewProj);
    /// Whether an axis-aligned box (centre, half size) is at least partly inside.
    bool Intersects(Vector3 center, Vector3 extents) const;
};

/// Squared distance from a point to an axis-aligned box (0 inside).
float SqrDistanceToBox(Vector3 point, Vector3 center, Vector3 extents);

class Renderer {
public:
    /// Replaces the backend (the GL one from the platform, or the null one).
    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend& Backend();
    /// Back to the null backend.
    static void UseNullBackend();
    /// Draws one frame of Screen::Width() x Screen::Height() pixels.
    static void RenderFrame();
    /// Statistics of the last frame drawn.
    static const RenderStats& LastStats() { return _stats; }

    /// Blended world geometry, raised once per camera after its meshes.
    static inline Event<const RenderContext&> DrawWorld;
    /// Screen-space drawing (UI), raised after every camera that draws under the UI, once
    /// per range of canvas orders between the cameras that draw over some of it.
    static inline Event<RenderBackend&, const CanvasRange&> DrawScreen;
    /// Raised once a frame after the first screen pass (where the UI is laid out), before
    /// any camera over the canvases: where such a view takes its viewport from the layout.
    static inline Event<> ScreenDrawn;

    // Frees backend copies when a mesh or texture dies.
    static void ReleaseMesh(Mesh& mesh);
    static void ReleaseTexture(Texture& texture);

private:
    static void DrawCamera(RenderBackend& b, Camera* cam, int w, int h);
    static inline std::unique_ptr<RenderBackend> _backend;
    static inline RenderStats _stats;
};

}  // namespace eng
