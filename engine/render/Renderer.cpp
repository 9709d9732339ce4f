#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/BitCast.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshRendererIndex.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
struct DrawItem {
    std::uint64_t material;
    Mesh* meshKey;  // the mesh drawn: the renderer's, or its coarse copy
    // Blended ones: far first, then in enabling order (the squared distance's bits, which
    // order like the value for non-negative floats, inverted, over the enabling order).
    std::uint64_t key;
    MeshRenderer* renderer;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Kept between frames so a steady frame allocates nothing.
std::vector<DrawItem>& Opaque() {
    static std::vector<DrawItem> v;
    return v;
}
std::vector<DrawItem>& Blended() {
    static std::vector<DrawItem> v;
    return v;
}
std::vector<MeshInstance>& Instances() {
    static std::vector<MeshInstance> v;
    return v;
}
std::vector<MeshRenderer*>& Seen() {
    static std::vector<MeshRenderer*> v;
    return v;
}
std::vector<Camera*>& SortedCameras() {
    static std::vector<Camera*> v;
    return v;
}

// Draws a sorted list: each run of one material and one mesh is a single instanced draw.
void DrawRuns(RenderBackend& b, const std::vector<DrawItem>& items, RenderStats& stats) {
    auto& instances = Instances();
    // Grown by doubling what it holds room for: a resize grows from the size, which the
    // shorter blended list leaves small, so a frame seeing one more mesh than ever before
    // would allocate again.
    if (instances.capacity() < items.size())
        instances.reserve(std::max(items.size(), 2 * instances.capacity()));
    instances.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        instances[i] = items[i].renderer->WorldPose().instance;
    for (std::size_t first = 0; first < items.size();) {
        std::size_t end = first + 1;
        while (end < items.size() && items[end].material == items[first].material &&
               items[end].meshKey == items[first].meshKey)
            ++end;
        MeshRenderer* r = items[first].renderer;
        const int count = static_cast<int>(end - first);
        b.DrawMeshes(*items[first].meshKey, instances.data() + first, count, *r->SharedMaterial());
        stats.meshes += count;
        ++stats.batches;
        first = end;
    }
}
}  // namespace

MeshInstance MeshInstance::From(const Matrix4& m) {
    MeshInstance inst;
    inst.model = m;
    // Inverse transpose of the 3x3 part: its columns are the cross products of the
    // model's columns over the determinant.
    const Vector3 a{m(0, 0), m(1, 0), m(2, 0)}, b{m(0, 1), m(1, 1), m(2, 1)},
        c{m(0, 2), m(1, 2), m(2, 2)};
    const Vector3 bc = Vector3::Cross(b, c), ca = Vector3::Cross(c, a), ab = Vector3::Cross(a, b);
    const float det = Vector3::Dot(a, bc);
    if (std::fabs(det) < 1e-20f || !std::isfinite(det)) return inst;  // flat: keep the identity
    const float k = 1.0f / det;
    inst.normal = {bc.x * k, bc.y * k, bc.z * k, ca.x * k, ca.y * k,
                   ca.z * k, ab.x * k, ab.y * k, ab.z * k};
    return inst;
}

void NullBackend::DrawMeshes(Mesh& mesh, const MeshInstance*, int count, const Material&) {
    ++_drawCalls;
    _triangles += static_cast<std::int64_t>(mesh.TriangleCount()) * count;
}

Frustum Frustum::FromViewProjection(const Matrix4& vp) {
    // Each plane is a sum or difference of the matrix's last row and one other row
    // (clip space: -w <= x, y, z <= w).
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float sign = (i % 2) ? -1.0f : 1.0f;
        Vector3 n{vp(3, 0) + sign * vp(row, 0), vp(3, 1) + sign * vp(row, 1),
                  vp(3, 2) + sign * vp(row, 2)};
        float d = vp(3, 3) + sign * vp(row, 3);
        const float len = n.Magnitude();
        if (len > 0) {
            n = n * (1.0f / len);
            d /= len;
        }
        f.planes[i] = {n, d};
    }
    return f;
}

bool Frustum::Intersects(Vector3 center, Vector3 extents) const {
    for (const Plane& p : planes) {
        const float r = std::fabs(p.normal.x) * extents.x + std::fabs(p.normal.y) * extents.y +
                        std::fabs(p.normal.z) * extents.z;
        if (Vector3::Dot(p.normal, center) + p.distance < -r) return false;
    }
    return true;
}

float SqrDistanceToBox(Vector3 point, Vector3 center, Vector3 extents) {
    const Vector3 d = point - center;
    const Vector3 out{std::max(std::fabs(d.x) - extents.x, 0.0f),
                      std::max(std::fabs(d.y) - extents.y, 0.0f),
                      std::max(std::fabs(d.z) - extents.z, 0.0f)};
    return out.SqrMagnitude();
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

RenderBackend& Renderer::Backend() {
    if (!_backend) _backend = std::make_unique<NullBackend>();
    return *_backend;
}

void Renderer::UseNullBackend() {
    SetBackend(nullptr);
}

void Renderer::ReleaseMesh(Mesh& mesh) {
    if (_backend) _backend->Release(mesh);
}

void Renderer::ReleaseTexture(Texture& texture) {
    if (_backend) _backend->Release(texture);
}

void Renderer::DrawCamera(RenderBackend& b, Camera* cam, int w, int h) {
    ++_stats.cameras;
    const Transform* ct = cam->GetTransform();
    CameraPass pass;
    pass.viewportX = static_cast<int>(cam->ViewportPosition.x * w);
    pass.viewportY = static_cast<int>(cam->ViewportPosition.y * h);
    pass.viewportW = cam->PixelWidth();
    pass.viewportH = cam->PixelHeight();
    pass.viewProj = cam->ViewProjectionMatrix();
    pass.position = ct->Position();
    pass.clear = cam->ClearFlags;
    pass.clearColor = cam->BackgroundColor;
    if (pass.clear == CameraClear::Skybox) {
        if (RenderSettings::Skybox) {
            pass.skyBottom = RenderSettings::Skybox->GetColor("_ColorBot");
            pass.skyTop = RenderSettings::Skybox->GetColor("_ColorTop");
        } else {
            pass.skyBottom = pass.skyTop = cam->BackgroundColor;
        }
    }
    pass.fog = RenderSettings::Fog;
    pass.fogColor = RenderSettings::FogColor;
    pass.fogStart = RenderSettings::FogStartDistance;
    pass.fogEnd = RenderSettings::FogEndDistance;
    pass.lightDirection = RenderSettings::LightDirection.Normalized();
    b.BeginCamera(pass);

    // What the camera sees: inside its frustum and, with fog, nearer than the fog's
    // end (past it a mesh is all fog colour). Opaque meshes grouped by material, then
    // by mesh, each group one instanced draw; blended ones back to front.
    auto& opaque = Opaque();
    auto& blended = Blended();
    opaque.clear();
    blended.clear();
    const Vector3 camPos = pass.position;
    const Frustum frustum = Frustum::FromViewProjection(pass.viewProj);
    const bool fogCull = pass.fog && std::isfinite(pass.fogEnd) && pass.fogEnd > 0;
    const int mask = cam->CullingMask;
    MeshRendererIndex& index = MeshRenderer::Index();
    index.Sync();
    auto& seen = Seen();
    seen.clear();
    _stats.culled += index.Query(frustum, camPos, fogCull ? pass.fogEnd : kInfinity, seen);
    for (MeshRenderer* r : seen) {
        if (!r->Enabled()) continue;
        if (mask != -1 && !(mask & (1 << r->GetGameObject()->Layer()))) continue;
        Mesh* mesh = r->GetMesh().get();
        const MeshRenderer::Pose& pose = r->WorldPose();
        if (mesh->Coarse && !mesh->Coarse->Indices.empty()) {
            const float distance2 = SqrDistanceToBox(camPos, pose.center, pose.extents);
            const float coarse = mesh->CoarseDistance * pose.scale;
            if (distance2 > coarse * coarse) mesh = mesh->Coarse.get();
        }
        const Material& m = *r->SharedMaterial();
        if (m.IsBlended()) {
            const float d = (r->GetTransform()->Position() - camPos).SqrMagnitude();
            const std::uint64_t key =
                (static_cast<std::uint64_t>(~BitCast<std::uint32_t>(d)) << 32) |
                static_cast<std::uint32_t>(r->EnableOrder());
            blended.push_back({m.Id(), mesh, key, r});
        } else {
            opaque.push_back({m.Id(), mesh, 0, r});
        }
    }
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& c) {
        return a.material != c.material ? a.material < c.material : a.meshKey < c.meshKey;
    });
    // Far to near; at equal distances in the order they were enabled, so the order
    // does not hang on where the index keeps them.
    std::sort(blended.begin(), blended.end(),
              [](const DrawItem& a, const DrawItem& c) { return a.key < c.key; });
    DrawRuns(b, opaque, _stats);
    DrawRuns(b, blended, _stats);

    RenderContext ctx;
    ctx.camera = cam;
    ctx.viewProj = pass.viewProj;
    ctx.cameraPosition = camPos;
    ctx.cameraRight = ct->Right();
    ctx.cameraUp = ct->Up();
    ctx.cameraForward = ct->Forward();
    ctx.backend = &b;
    ctx.cullingMask = cam->CullingMask;
    DrawWorld.Raise(ctx);
}

void Renderer::RenderFrame() {
    RenderBackend& b = Backend();
    const int w = Screen::Width(), h = Screen::Height();
    b.BeginFrame(w, h);
    _stats = {};

    auto& cameras = SortedCameras();
    cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    StableSortSmall(cameras, [](const Camera* a, const Camera* c) { return a->Depth < c->Depth; });

    // The cameras under the UI, then the canvases in ranges of order between the cameras
    // that draw over some of them (in order of that value, then of depth).
    for (Camera* cam : cameras)
        if (cam->Enabled() && cam->OverCanvasesBelow == Camera::kUnderCanvases)
            DrawCamera(b, cam, w, h);
    CanvasRange range;
    for (;;) {
        bool found = false;
        int next = INT_MAX;
        for (Camera* cam : cameras) {
            const int over = cam->OverCanvasesBelow;
            if (cam->Enabled() && over != Camera::kUnderCanvases && over > range.from &&
                (!found || over < next)) {
                next = over;
                found = true;
            }
        }
        if (!found) break;
        range.to = next;
        range.last = false;
        DrawScreen.Raise(b, range);
        if (range.first) ScreenDrawn.Raise();
        for (Camera* cam : cameras)
            if (cam->Enabled() && cam->OverCanvasesBelow == next) DrawCamera(b, cam, w, h);
        range.from = next;
        range.first = false;
    }
    range.to = INT_MAX;
    range.last = true;
    DrawScreen.Raise(b, range);
    if (range.first) ScreenDrawn.Raise();

    if (RenderSettings::Overlay.a > 0.0f) {
        const std::uint32_t c = ColorVertex::Pack(RenderSettings::Overlay);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const ColorVertex quad[6] = {{{0, 0, 0}, {0, 0}, c},   {{fw, 0, 0}, {1, 0}, c},
                                     {{fw, fh, 0}, {1, 1}, c}, {{0, 0, 0}, {0, 0}, c},
                                     {{fw, fh, 0}, {1, 1}, c}, {{0, fh, 0}, {0, 1}, c}};
        b.DrawScreen(quad, 6, nullptr, BlendMode::Alpha);
    }
    b.EndFrame();
    _stats.drawCalls = b.DrawCalls();
    _stats.materialChanges = b.MaterialChanges();
    _stats.triangles = b.Triangles();
}

}  // namespace eng
