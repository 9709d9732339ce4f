// Renders the pooled effects into PNGs for a look by eye (not a pixel check): a grid of
// every effect facing the camera at a few moments of its play, and a race-camera view
// of the pickups over a lane. Needs a display (xvfb-run); skipped unless
// HOPLANE_EFFECTS_LOOK_DIR names the folder for the pictures:
//   HOPLANE_EFFECTS_LOOK_DIR=/tmp/fx xvfb-run -a -s "-screen 0 540x960x24"
//       build/release/hoplane-tests --gtest_filter='EffectsLook.*'      (one line)
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextMesh.h"
#include "game/camera/AppleCrashEffect.h"
#include "game/world/ParticleEffects.h"
#include "game/world/ShitCrashEffect.h"
#include "tests/game/GameTestEnv.h"

namespace {

using eng::Materials;

// Pairs a caption with a function that takes the effect from the pool at a given place. Hiding the
// effect's type behind Component* lets effects of different classes sit in one array and be placed
// by one loop.
struct Entry {
    const char* name;
    std::function<Component*(Vector3)> get;
};

template <class T>
Entry Of(const char* name) {
    // The lambda captures nothing: T is fixed by the template argument, so each Of<T> makes its
    // own getter, and the typed pointer from the pool turns into a Component* on return.
    return {name, [](Vector3 at) -> Component* { return PoolObjects::Get<T>(nullptr, at); }};
}

class EffectsLook : public gametest::GameTest {
protected:
    void SetUp() override {
        const char* dir = std::getenv("HOPLANE_EFFECTS_LOOK_DIR");
        // An empty variable counts as unset. The skip returns from here before _dir is filled and
        // before anything is started, and gtest still calls TearDown afterwards.
        if (!dir || !*dir) GTEST_SKIP() << "HOPLANE_EFFECTS_LOOK_DIR not set";
        _dir = dir;
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        eng::PlatformOptions po;
        po.vsync = false;
        ASSERT_TRUE(eng::Platform::Init(po));
        eng::Tweens::Init();
        eng::RenderSettings::Reset();
        auto sky = Materials::Get("Background");
        sky->Shader = eng::ShaderKind::Sky;
        sky->SetColor("_ColorBot", Color(0.99f, 0.80f, 0.62f, 1));
        sky->SetColor("_ColorTop", Color(0.36f, 0.62f, 0.96f, 1));
        eng::RenderSettings::Skybox = sky;
        // Comes last, once the asset root, the platform and the tweens are ready for the effects
        // the pool hands out.
        PoolObjects::Instance()->Init();
    }
    void TearDown() override {
        // After a skip neither the base SetUp nor the platform has run, so there is nothing to
        // take down.
        if (_dir.empty()) return;
        GameTest::TearDown();
        eng::Platform::Shutdown();
    }
    // Runs one frame of its own before saving, so a caller's loop must count a call as a frame and
    // not run another beside it. The picture is saved before Present, while the frame just drawn
    // is still the current one.
    void Shoot(const std::string& name) {
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
        EXPECT_TRUE(eng::Platform::SaveScreenshot(_dir + "/" + name + ".png"));
        eng::Platform::Present();
    }
    static void Camera(Vector3 at, Vector3 lookAt, float fov) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("GameCamera");
        cam->GetTransform()->SetPosition(at);
        // The position has to be set first, since the turn towards lookAt depends on where the
        // camera stands.
        cam->GetTransform()->LookAt(lookAt);
        cam->AddComponent<eng::Camera>()->FieldOfView = fov;
    }
    static void Label(const char* text, Vector3 at) {
        GameObject* go = GameObject::Create("Label");
        go->GetTransform()->SetPosition(at);
        auto* t = go->AddComponent<eng::TextMesh>();
        t->SetText(text);
        t->CharacterSize = 0.32f;
        t->Color = Color(0.15f, 0.15f, 0.25f, 1);
    }
    // Folder for the pictures; stays empty when the test is skipped, which is how TearDown knows.
    std::string _dir;
};

TEST_F(EffectsLook, GridOfEveryEffect) {
    const Entry entries[] = {
        Of<AppleParticle>("Apple"),
        Of<AppleChangedParticle>("AppleChanged"),
        Of<CrystalParticle>("Crystal"),
        Of<KeyPickupParticle>("Key"),
        Of<ShitParticle>("Shit"),
        Of<ShitCrashEffect>("ShitCrash"),
        Of<DeadParticle>("Dead"),
        Of<PortalEnterExitParticle>("Portal"),
        Of<CrusheblPlatformEffect>("Crumble"),
        Of<NucleusBoomParticle>("Boom"),
        Of<AppleCrashEffect>("AppleCrash"),
    };
    Camera({0, 0, -17}, {0, 0, 0}, 60);
    // The bound is the number of entries above and has to change with them.
    for (int i = 0; i < 11; ++i) {
        // Three columns 3.4 apart around x = 0 and rows 3.6 apart going down from y = 5.4; i / 3
        // is an integer division. Entry 7 gets column 7 % 3 - 1 = 0 and row 2, so it stands at (0,
        // -1.8). The eleven entries leave the fourth row, at y = -5.4, with two.
        const Vector3 at{(i % 3 - 1) * 3.4f, 5.4f - (i / 3) * 3.6f, 0};
        Label(entries[i].name, at + Vector3{0, -1.5f, 0});
        // Seen at a slant, as the race camera sees the effects.
        Component* fx = entries[i].get(at);
        fx->GetTransform()->SetEulerAngles({-30, 0, 0});
    }
    for (int frame = 1; frame <= 40; ++frame) {
        // Either branch advances the play by one frame of 1/60 s, so the pictures fall at 0.1,
        // 0.25 and 0.5 s after the effects were taken.
        if (frame == 6 || frame == 15 || frame == 30)
            Shoot("grid-" + std::to_string(frame));
        else
            eng::FrameLoop::RunFrame(1.0f / 60.0f);
    }
}

TEST_F(EffectsLook, PickupsOverALaneFromTheRaceCamera) {
    auto platform = Materials::Get("Platform");
    platform->SetColor(Color(0.98f, 0.56f, 0.36f, 1));
    for (int i = 0; i < 8; ++i) {
        GameObject* p = GameObject::Create("Platform");
        // Centres are 2.6 apart and each box is 2.0 long, which leaves gaps of 0.6. A box 0.8 high
        // centred at -0.4 has its top at y = 0, so an effect at y = 0.5 hovers half a unit over
        // it.
        p->GetTransform()->SetPosition({i * 2.6f, -0.4f, 0});
        auto* r = p->AddComponent<eng::MeshRenderer>();
        r->MeshName = "RoundedBox";
        r->Size = {2.0f, 0.8f, 2.6f};
        r->Radius = 0.12f;
        r->SetSharedMaterial(platform);
    }
    Camera({-3, 6, -8}, {6, 0.5f, 0}, 55);
    // The effects stand at multiples of 2.6, one platform after another from the first to the
    // sixth. ShitParticle and ShitCrashEffect share the third platform's spot, so they are seen
    // together as one splash.
    PoolObjects::Get<AppleParticle>(nullptr, {0, 0.5f, 0});
    PoolObjects::Get<CrystalParticle>(nullptr, {2.6f, 0.5f, 0});
    PoolObjects::Get<ShitParticle>(nullptr, {5.2f, 0.5f, 0});
    PoolObjects::Get<ShitCrashEffect>(nullptr, {5.2f, 0.5f, 0});
    PoolObjects::Get<KeyPickupParticle>(nullptr, {7.8f, 0.8f, 0});
    PoolObjects::Get<DeadParticle>(nullptr, {10.4f, 1.0f, 0});
    PoolObjects::Get<PortalEnterExitParticle>(nullptr, {13.0f, 0.3f, 0});
    for (int frame = 1; frame <= 20; ++frame) {
        // Shoot runs the frame itself here too, so the pictures show frames 10 and 20, about 0.17
        // and 0.33 s into the play.
        if (frame == 10 || frame == 20)
            Shoot("lane-" + std::to_string(frame));
        else
            eng::FrameLoop::RunFrame(1.0f / 60.0f);
    }
}

}  // namespace
