/*
 * Builds a fixed test scene in code, runs it in a frame loop of its own and measures the frames.
 * RegisterLookCheckScene stores a builder under the scene's name; loading that name calls
 * BuildWorld for the 3D part and BuildUi for the canvas. Small helpers create an object or add a
 * component to one, and return a pointer through which the builders set the rest. RunLookCheck
 * opens the platform before it loads the scene and takes them down in the reverse order, after
 * printing its statistics as JSON.
 */
#include "apps/hoplane/LookCheck.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ShinyEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace lookcheck {

using namespace eng;

namespace {

// Circles its start point, so the trail has something to follow.
class Orbit final : public Component {
public:
    // Start overwrites this with the object's position, so the place to circle is chosen by
    // positioning the object, not by setting the field.
    Vector3 Centre;
    float Radius = 1.2f, Speed = 180;  // world units, degrees per second
    void Start() override { Centre = GetTransform()->Position(); }
    void Update() override {
        // Scaling by the frame time keeps the speed the same at any frame rate. At 180 degrees per
        // second a 1/60 s frame adds 3 degrees, and a full circle takes 2 s.
        _angle += Speed * Time::DeltaTime();
        const float a = _angle * Scalar::Deg2Rad;
        // The height uses twice the angle, so the object bobs up and down twice per circle. At 45
        // degrees the offset is about (0.85, 0.3, 0.85); at 90 degrees it is (0, 0, 1.2).
        GetTransform()->SetPosition(
            Centre + Vector3{std::cos(a) * Radius, 0.3f * std::sin(2 * a), std::sin(a) * Radius});
    }

private:
    // In degrees; Update converts it to radians for the sine and cosine.
    float _angle = 0;
};

// Creates an object with a mesh renderer. pos is relative to parent, which makes it a world
// position when parent is null. Callers pass one material to several boxes: the platforms and the
// capsule have the same one.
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
    // The same colour as the bottom of the sky gradient, so far platforms melt into the horizon
    // instead of standing out against it. Change the two together.
    RenderSettings::FogColor = Color(0.99f, 0.80f, 0.62f, 1);
    RenderSettings::FogStartDistance = 12;
    // The last platform, at x = 13 * 2.6 = 33.8, is about 41 units from the camera, just inside
    // this distance, so the lane covers most of the fog's range.
    RenderSettings::FogEndDistance = 45;

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("GameCamera");
    camGo->GetTransform()->SetPosition({-6, 6.5f, -7});
    // LookAt aims from where the object stands, so the position is set first.
    camGo->GetTransform()->LookAt({3, 1.4f, 0});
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
    model->GetTransform()->SetPosition({2.6f, 0.45f, 0});
    // The sole, upper and ball are children of this object, so they turn with it and their
    // positions below are relative to it.
    model->GetTransform()->SetEulerAngles({0, 25, 0});
    Box("Sole", {0, -0.2f, 0}, {1.3f, 0.18f, 0.6f}, sole, "RoundedBox", model->GetTransform());
    Box("Upper", {-0.1f, 0.1f, 0}, {1.0f, 0.45f, 0.55f}, body, "RoundedBox", model->GetTransform());
    GameObject* ball = Box("Ball", {0, 1.4f, 0}, {1, 1, 1}, body, "Sphere", model->GetTransform());
    // The sphere keeps a Size of 1 and is shrunk by its transform. The cone, pillar, capsule and
    // comet are sized this way too, while the platforms and the shoe parts use Size, so the scene
    // exercises both.
    ball->GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    GameObject* cone = Box("Cone", {5.2f, 0.6f, 1.2f}, {1, 1, 1}, sole, "Cone");
    cone->GetTransform()->SetLocalScale({0.8f, 1.2f, 0.8f});
    GameObject* cyl = Box("Pillar", {7.8f, 0.7f, -1.2f}, {1, 1, 1}, body, "Cylinder");
    cyl->GetTransform()->SetLocalScale({0.5f, 0.7f, 0.5f});
    GameObject* cap = Box("Capsule", {10.4f, 0.8f, 0.9f}, {1, 1, 1}, platform, "Capsule");
    cap->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});

    // A rope from the sole to the ball, as the walker's legs are drawn.
    GameObject* rope = GameObject::Create("Rope");
    auto* line = rope->AddComponent<LineRenderer>();
    const Vector3 ropePoints[] = {{2.2f, 0.3f, 0.6f},
                                  {2.0f, 1.2f, 0.9f},
                                  {2.5f, 1.9f, 0.3f},
                                  {2.9f, 1.4f, -0.6f},
                                  {3.0f, 0.3f, -0.5f}};
    // The count must match the length of ropePoints.
    line->SetPositions(ropePoints, 5);
    line->StartWidth = line->EndWidth = 0.09f;
    line->StartColor = Color(0.95f, 0.25f, 0.45f, 1);
    line->EndColor = Color(1.0f, 0.85f, 0.20f, 1);

    // A burst that repeats every 1.2 s above the third platform.
    GameObject* burst = GameObject::Create("Burst");
    burst->GetTransform()->SetPosition({5.2f, 2.2f, -0.4f});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->Looping = true;
    ps->Duration = 1.2f;
    // No steady stream: the particles come from the burst alone, 40 at the start of each 1.2 s
    // cycle.
    ps->RateOverTime = 0;
    ps->Bursts = {{0.0f, 40}};
    // Longer than the cycle, so a new burst starts while the last one is still fading. The old one
    // is gone after 1.6 s at the latest, before the third starts at 2.4 s, so at most 80 particles
    // are alive.
    ps->StartLifetime = {1.3f, 1.6f};
    ps->EndSizeFactor = 0.6f;
    ps->StartSpeed = {1.5f, 3.0f};
    ps->StartSize = {0.3f, 0.5f};
    ps->StartColor = Color(1.0f, 0.95f, 0.35f, 1);
    ps->EndColor = Color(1.0f, 0.35f, 0.55f, 0.45f);
    ps->GravityModifier = 0.3f;
    // A fixed seed keeps the burst from varying between runs, which a comparison of screenshots
    // depends on.
    ps->Seed = 7;

    // A word in the world, as the finish and defeat texts are drawn.
    GameObject* word = GameObject::Create("FinishText");
    word->GetTransform()->SetPosition({2.0f, 3.2f, 1.6f});
    word->GetTransform()->SetEulerAngles({0, 45, 0});
    auto* text3d = word->AddComponent<TextMesh>();
    // Each of these letters takes two bytes in UTF-8, so the word comes out right only if text is
    // read by character and not by byte.
    text3d->SetText("ФИНИШ");
    text3d->CharacterSize = 0.6f;
    text3d->Color = Color(0.95f, 0.20f, 0.45f, 1);

    // A glowing ball circling the cone, with a trail.
    GameObject* comet = Box("Comet", {7.8f, 2.0f, 0.0f}, {1, 1, 1}, sole, "Sphere");
    comet->GetTransform()->SetLocalScale({0.25f, 0.25f, 0.25f});
    // Orbit takes the position given to Box, (7.8, 2.0, 0.0), as its centre, so the ball itself
    // travels 1.2 units away from it.
    comet->AddComponent<Orbit>();
    auto* trail = comet->AddComponent<TrailRenderer>();
    // At Orbit's 180 degrees per second, 0.6 s of trail spans 108 degrees, a little under a third
    // of the circle.
    trail->Time = 0.6f;
    trail->StartWidth = 0.22f;
    trail->StartColor = Color(0.55f, 0.85f, 1.0f, 0.9f);
    // The start colour with zero alpha, so the tail fades out without changing hue.
    trail->EndColor = Color(0.55f, 0.85f, 1.0f, 0.0f);
}

// Makes a rectangle of a fixed size, held at one anchor point of its parent. Anchor and pivot run
// from 0 to 1 with y upwards: the panel has both at (0.5, 1) and pos (0, -110), which puts its top
// edge 110 units below the top of the canvas.
AnchoredRect* UiNode(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot,
                     Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<AnchoredRect>();
    rt->SetAnchors(anchor);
    rt->Pivot = pivot;
    rt->AnchoredPosition = pos;
    rt->SizeDelta = size;
    return rt;
}

// The image goes on the rectangle's own object, so it takes its place and size from rt.
Image* AddImage(AnchoredRect* rt, const char* sprite, Color c, ImageType type = ImageType::Sliced) {
    auto* img = rt->GetGameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    img->Color = c;
    img->Type = type;
    return img;
}

Text* AddText(AnchoredRect* rt, const char* text, float size, Color c,
              const char* font = "DejaVuSans") {
    auto* t = rt->GetGameObject()->AddComponent<Text>();
    t->SetText(text);
    t->FontSize = size;
    t->Color = c;
    t->FontName = font;
    return t;
}

void BuildUi() {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->GetTransform();

    // The panel: a title, a label in Cyrillic and Latin, and a filled bar.
    AnchoredRect* panel = UiNode("Panel", root, {0.5f, 1}, {0.5f, 1}, {0, -110}, {920, 540});
    AddImage(panel, "RoundedRect", Color(0.98f, 0.97f, 0.95f, 0.94f));
    AnchoredRect* title =
        UiNode("Title", panel->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0, -40}, {860, 130});
    AddText(title, "HOPLANE", 104, Color(0.16f, 0.18f, 0.30f, 1), "DejaVuSans-Bold");
    AnchoredRect* label =
        UiNode("Label", panel->GetTransform(), {0.5f, 1}, {0.5f, 1}, {0, -175}, {860, 90});
    AddText(label, "Привет, мир! Hello, world!", 56, Color(0.30f, 0.32f, 0.45f, 1));
    AnchoredRect* barBack =
        UiNode("BarBack", panel->GetTransform(), {0.5f, 0}, {0.5f, 0}, {0, 70}, {760, 64});
    AddImage(barBack, "Pill", Color(0.80f, 0.80f, 0.86f, 1));
    // A child of the bar's background with the same size and centre, so it covers it exactly where
    // it is filled. At 0.65 that is 494 of the 760 units.
    AnchoredRect* barFill =
        UiNode("BarFill", barBack->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 64});
    Image* fill = AddImage(barFill, "White", Color(0.99f, 0.55f, 0.20f, 1), ImageType::Filled);
    fill->Method = FillMethod::Horizontal;
    fill->SetFillAmount(0.65f);
    AnchoredRect* star =
        UiNode("Star", panel->GetTransform(), {0, 0}, {0.5f, 0.5f}, {110, 200}, {110, 110});
    AddImage(star, "Star", Color(1.0f, 0.80f, 0.15f, 1), ImageType::Simple);
    // Mirrors the star: its centre is 110 units in from the right edge, as the star's is from the
    // left.
    AnchoredRect* gem =
        UiNode("Gem", panel->GetTransform(), {1, 0}, {0.5f, 0.5f}, {-110, 200}, {110, 110});
    AddImage(gem, "Gem", Color(0.35f, 0.55f, 1.0f, 1), ImageType::Simple);

    // The button, with its label and a shine.
    AnchoredRect* button = UiNode("Button", root, {0.5f, 0}, {0.5f, 0}, {0, 200}, {620, 170});
    AddImage(button, "RoundedRect", Color(0.25f, 0.78f, 0.42f, 1));
    auto* shine = button->GetGameObject()->AddComponent<ShinyEffect>();
    shine->Interval = 0.6f;
    AnchoredRect* buttonLabel =
        UiNode("Label", button->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 150});
    AddText(buttonLabel, "PLAY", 84, Color(1, 1, 1, 1), "DejaVuSans-Bold");
}

}  // namespace

// Calls after the first return at once, so RunLookCheck can call this without knowing whether the
// scene is registered.
void RegisterLookCheckScene() {
    static bool done = false;
    if (done) return;
    done = true;
    Scene::RegisterScene("look-check", [] {
        // The builder runs when the scene is loaded, not when it is registered. The reset comes
        // first so that no setting from an earlier scene stays under the ones BuildWorld makes.
        RenderSettings::Reset();
        BuildWorld();
        BuildUi();
    });
}

// Returns 0 after a full run, 1 when the platform did not open, 2 for a screenshot asked of a
// headless run and 3 when the screenshot could not be saved.
int RunLookCheck(const LookCheckOptions& o) {
    RegisterLookCheckScene();
    PlatformOptions po;
    po.headless = o.headless;
    po.width = o.width;
    po.height = o.height;
    // The variable's presence is what counts: any value, even an empty one or 0, turns vsync off.
    po.vsync = std::getenv("HOPLANE_NO_VSYNC") == nullptr;
    if (!Platform::Init(po)) return 1;
    if (!o.screenshot.empty() && o.headless) {
        Log::Error("--screenshot needs a window: headless runs draw nothing");
        Platform::Shutdown();
        return 2;
    }
    Time::SetTargetFrameRate(60);
    Scene::LoadSceneImmediate("look-check");

    using Clock = std::chrono::steady_clock;
    // Taken after the scene is loaded, so building it does not count towards wall_seconds.
    const auto start = Clock::now();
    double sumUs = 0, maxUs = 0, maxSteadyUs = 0;
    int frames = 0;
    while (!Platform::ShouldQuit() && (o.frames <= 0 || frames < o.frames)) {
        // Screenshot runs step a fixed 1/60 s, so the same frame count gives the same picture.
        const float paced = Platform::FrameDelta();
        // FrameDelta is called on screenshot runs as well, although its result goes unused,
        // because it also keeps the frame rate. The timer starts after it, so the wait is left out
        // of the frame's time.
        const float dt = o.screenshot.empty() ? paced : 1.0f / 60.0f;
        const auto t0 = Clock::now();
        FrameLoop::RunFrame(dt);
        ++frames;
        const bool last = o.frames > 0 && frames == o.frames;
        // The picture is saved before Present, since the contents of the back buffer are undefined
        // after a swap.
        if (last && !o.screenshot.empty() && !Platform::SaveScreenshot(o.screenshot)) {
            Platform::Shutdown();
            return 3;
        }
        Platform::Present();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        sumUs += us;
        if (us > maxUs) maxUs = us;
        // frames has already been raised, so the first frame is the one with 1. In a run of a
        // single frame this maximum stays 0.
        if (frames > 1 && us > maxSteadyUs) maxSteadyUs = us;  // after the first frame's uploads
    }
    // Includes the waits between frames, so it is not the sum of the frame times: 600 frames paced
    // at 60 a second take about 10 s however quickly each is drawn. If the loop ended before its
    // first frame, the mean below is given as 0 instead of dividing by zero.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "{\"frames\":%d,\"sim_seconds\":%.3f,\"wall_seconds\":%.3f,\"frame_us_mean\":%.1f,\"frame_"
        "us_max\":%.1f,"
        "\"frame_us_max_after_first\":%.1f,\"renderer\":\"%s\"}\n",
        frames, Time::GameTimeExact(), wall, frames ? sumUs / frames : 0.0, maxUs, maxSteadyUs,
        Platform::RendererName());
    // Output to a pipe is held in a buffer; flushing here gets the line out before the teardown
    // starts.
    std::fflush(stdout);
    // The scene's objects are dropped while the platform they were drawn with is still open.
    Scene::Reset();
    Platform::Shutdown();
    return 0;
}

}  // namespace lookcheck
