/*
 * Builds a small fixed scene with fog, a sky gradient, lit materials and several mesh kinds, runs
 * it for a set number of frames or until the platform asks to quit, and prints the timings as one
 * JSON line. RunLookCheck registers the scene, starts the platform, loads the scene by name and
 * drives the frame loop. The world itself is built in the callback handed over at registration.
 */
#include "engine/app/LookCheck.h"

#include <chrono>
#include <cstdio>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// The position is local, so with a parent it is an offset in the parent's space. Size is separate
// from the transform's scale, which BuildWorld sets afterwards on some of the returned objects.
GameObject* Box(const char* name, Vector3 pos, Vector3 size, const std::shared_ptr<Material>& m,
                const char* mesh = "RoundedBox", Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->MeshName = mesh;
    r->Size = size;
    r->Radius = 0.12f;
    r->SetSharedMaterial(m);
    return go;
}

void BuildWorld() {
    // Theme: the platform colour, the sky gradient and the fog colour, as a level applies them.
    auto platform = Materials::Get("Platform");
    platform->SetColor(Color(0.98f, 0.56f, 0.36f, 1));
    auto sky = Materials::Get("Background");
    sky->Shader = ShaderKind::Sky;
    sky->SetColor("_ColorBot", Color(0.99f, 0.80f, 0.62f, 1));
    sky->SetColor("_ColorTop", Color(0.36f, 0.62f, 0.96f, 1));
    RenderSettings::Skybox = sky;
    RenderSettings::Fog = true;
    // Same colour as the bottom of the sky gradient, so distant platforms fade into the sky;
    // change the two together.
    RenderSettings::FogColor = Color(0.99f, 0.80f, 0.62f, 1);
    // The first platform's centre is about 11.5 units from the camera, just short of the fog, and
    // the last, at x = 33.8, about 41, so the lane spans most of the fog range.
    RenderSettings::FogStartDistance = 12;
    RenderSettings::FogEndDistance = 45;

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform()->SetPosition({-6, 6.5f, -7});
    camGo->GetTransform()->LookAt({3, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->FieldOfView = 55;

    // A lane of platforms along +x, fading into the fog.
    for (int i = 0; i < 14; ++i)
        Box("Platform", {i * 2.6f, -0.4f, 0}, {2.0f, 0.8f, 2.6f}, platform);

    // The lit model: a sneaker-like body with a boosted glow.
    auto body = Materials::Get("LookCheckBody");
    body->SetColor(Color(0.30f, 0.75f, 0.95f, 1));
    body->SetColor("_Intensity", Color(0.10f, 0.05f, 0.15f, 1));
    auto sole = Materials::Get("LookCheckSole");
    sole->SetColor(Color(0.96f, 0.96f, 0.96f, 1));
    GameObject* model = GameObject::Create("Model");
    // x = 2.6 is the centre of the second platform, whose top is at -0.4 + 0.8 / 2 = 0. The cone,
    // pillar and capsule stand over the next three.
    model->GetTransform()->SetPosition({2.6f, 0.45f, 0});
    model->GetTransform()->SetEulerAngles({0, 25, 0});
    Box("Sole", {0, -0.2f, 0}, {1.3f, 0.18f, 0.6f}, sole, "RoundedBox", model->GetTransform());
    Box("Upper", {-0.1f, 0.1f, 0}, {1.0f, 0.45f, 0.55f}, body, "RoundedBox", model->GetTransform());
    GameObject* ball = Box("Ball", {0, 1.4f, 0}, {1, 1, 1}, body, "Sphere", model->GetTransform());
    ball->GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    GameObject* cone = Box("Cone", {5.2f, 0.6f, 1.2f}, {1, 1, 1}, sole, "Cone");
    cone->GetTransform()->SetLocalScale({0.8f, 1.2f, 0.8f});
    GameObject* cyl = Box("Pillar", {7.8f, 0.7f, -1.2f}, {1, 1, 1}, body, "Cylinder");
    cyl->GetTransform()->SetLocalScale({0.5f, 0.7f, 0.5f});
    GameObject* cap = Box("Capsule", {10.4f, 0.8f, 0.9f}, {1, 1, 1}, platform, "Capsule");
    cap->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
}

}  // namespace

void RegisterLookCheckScene() {
    static bool done = false;
    if (done) return;
    done = true;
    Scene::RegisterScene("look-check", [] {
        // The reset must come before BuildWorld, which sets the fog and sky this scene needs.
        RenderSettings::Reset();
        BuildWorld();
    });
}

// Returns 0 after a finished run, 1 when the platform does not start, 2 for a screenshot asked of
// a headless run and 3 when saving it fails. Each return after a successful Init shuts the
// platform down first.
int RunLookCheck(const LookCheckOptions& o) {
    RegisterLookCheckScene();
    PlatformOptions po;
    po.headless = o.headless;
    po.width = o.width;
    po.height = o.height;
    if (!Platform::Init(po)) return 1;
    if (!o.screenshot.empty() && o.headless) {
        Log::Error("--screenshot needs a window: headless runs draw nothing");
        Platform::Shutdown();
        return 2;
    }
    Time::SetTargetFrameRate(60);
    Scene::LoadSceneImmediate("look-check");

    using Clock = std::chrono::steady_clock;
    // Started after the scene load, so wall_seconds leaves loading out.
    const auto start = Clock::now();
    double sumUs = 0, maxUs = 0;
    int frames = 0;
    while (!Platform::ShouldQuit() && (o.frames <= 0 || frames < o.frames)) {
        const float dt = Platform::FrameDelta();
        const auto t0 = Clock::now();
        FrameLoop::RunFrame(dt);
        ++frames;
        const bool last = o.frames > 0 && frames == o.frames;
        // The picture is saved after the frame has run and before Present. A run without a frame
        // limit has no last frame, so it saves none.
        if (last && !o.screenshot.empty() && !Platform::SaveScreenshot(o.screenshot)) {
            Platform::Shutdown();
            return 3;
        }
        Platform::Present();
        // Covers RunFrame, Present and any screenshot, but not FrameDelta. Frames of 1000, 2000
        // and 6000 us give a mean of 3000 and a maximum of 6000.
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        sumUs += us;
        if (us > maxUs) maxUs = us;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // A quit before the first frame leaves frames at 0, hence the guard on the division.
    std::printf("{\"frames\":%d,\"sim_seconds\":%.3f,\"wall_seconds\":%.3f,\"frame_us_mean\":%.1f,\"frame_us_max\":%.1f}\n",
                frames, Time::GameTimeExact(), wall, frames ? sumUs / frames : 0.0, maxUs);
    std::fflush(stdout);
    Scene::Reset();
    Platform::Shutdown();
    return 0;
}

}  // namespace eng
