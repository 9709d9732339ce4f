#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
struct DrawItem {
    std::uint64_t material;
    const Mesh* meshKey;
    float distance;
    MeshRenderer* renderer;
};

// Kept between frames so a steady frame allocates nothing.
std::vector<DrawItem>& Opaque() {
    static std::vector<DrawItem> v;
    return v;
}
std::vector<DrawItem>& Blended() {
    static std::vector<DrawItem> v;
    return v;
}
std::vector<Camera*>& SortedCameras() {
    static std::vector<Camera*> v;
    return v;
}

bool IsBlended(const Material& m) {
    return m.Shader == ShaderKind::Transparent || m.Shader == ShaderKind::Additive ||
           m.GetColor().a < 0.999f;
}
}  // namespace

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

void Renderer::RenderFrame() {
    RenderBackend& b = Backend();
    const int w = Screen::Width(), h = Screen::Height();
    b.BeginFrame(w, h);
    _stats = {};

    auto& cameras = SortedCameras();
    cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    StableSortSmall(cameras, [](const Camera* a, const Camera* c) { return a->Depth < c->Depth; });

    for (Camera* cam : cameras) {
        if (!cam->Enabled()) continue;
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

        // Opaque meshes grouped by material, then by mesh; blended ones back to front.
        auto& opaque = Opaque();
        auto& blended = Blended();
        opaque.clear();
        blended.clear();
        const Vector3 camPos = pass.position;
        for (MeshRenderer* r : MeshRenderer::All()) {
            if (!r->Enabled()) continue;
            if (!(cam->CullingMask & (1 << r->GetGameObject()->Layer()))) continue;
            const Material& m = *r->SharedMaterial();
            const Mesh* mesh = r->GetMesh().get();
            if (!mesh) continue;
            if (IsBlended(m)) {
                float d = (r->GetTransform()->Position() - camPos).SqrMagnitude();
                blended.push_back({m.Id(), mesh, d, r});
            } else {
                opaque.push_back({m.Id(), mesh, 0, r});
            }
        }
        std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& c) {
            return a.material != c.material ? a.material < c.material : a.meshKey < c.meshKey;
        });
        std::sort(blended.begin(), blended.end(),
                  [](const DrawItem& a, const DrawItem& c) { return a.distance > c.distance; });
        for (auto* list : {&opaque, &blended})
            for (const DrawItem& item : *list) {
                MeshRenderer* r = item.renderer;
                b.DrawMesh(*r->GetMesh(), r->GetTransform()->LocalToWorldMatrix(),
                           *r->SharedMaterial());
                ++_stats.meshes;
            }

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

    DrawScreen.Raise(b);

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
}

}  // namespace eng
