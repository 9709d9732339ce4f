// Renders the race's feel into PNGs for a look by eye (not a pixel check) on a shipped
// level with the shipped screens: the "LET GO!" prompt before the first hazard, a boosted
// walker, a death mid-tumble, the harmful edible beside an apple and its splash by a
// walker. Needs a display (xvfb-run); skipped unless HOPLANE_FEEL_LOOK_DIR names the
// folder for the pictures:
//   HOPLANE_FEEL_LOOK_DIR=/tmp/feel xvfb-run -a -s "-screen 0 540x960x24"
//       build/release/hoplane-tests --gtest_filter='FeelLook.*'      (one line)
#include <cstdlib>
#include <string>

#include "engine/platform/Platform.h"
#include "game/core/GameController.h"
#include "game/core/PoolObjects.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/ModelEnum.h"
#include "game/world/AppleChanger.h"
#include "game/world/ParticleEffects.h"
#include "game/world/Shit.h"
#include "game/world/ShitCrashEffect.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;

namespace {

class FeelLook : public gametest::ScreenRaceTest {
protected:
    void SetUp() override {
        const char* dir = std::getenv("HOPLANE_FEEL_LOOK_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "HOPLANE_FEEL_LOOK_DIR not set";
        _dir = dir;
        ScreenRaceTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        eng::PlatformOptions po;
        po.vsync = false;
        po.pace = false;
        po.fixedStep = true;
        ASSERT_TRUE(eng::Platform::Init(po));
        SneakersParent::Model = ModelEnum::Gouse;
        // The fifth Easy level (as level 6: every fifth is a bonus level): its crumbling
        // platform is the first hazard of the list.
        Prefs::SetInt("levelIndex", 6);
        Prefs::SetInt("indexGenerator", 4);
        StartScene();
        TapToStart();
    }
    void TearDown() override {
        if (_dir.empty()) return;
        ScreenRaceTest::TearDown();
        eng::Platform::Shutdown();
    }
    void Shoot(const std::string& name) {
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
        EXPECT_TRUE(eng::Platform::SaveScreenshot(_dir + "/" + name + ".png"));
        eng::Platform::Present();
    }
    static Vector2 Centre() { return {eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f}; }
    std::string _dir;
};

TEST_F(FeelLook, LetGoPromptBeforeTheFirstHazard) {
    Finger(true, Centre());
    GameObject* prompt = Find("GamePage/ReleaseHint");
    ASSERT_NE(prompt, nullptr);
    ASSERT_GE(FramesUntil(900, [&] { return prompt->ActiveSelf(); }), 0) << "no prompt";
    Frames(20);
    Shoot("release-prompt");
}

TEST_F(FeelLook, ABoostedWalker) {
    Finger(true, Centre());
    Frames(30);
    Player()->MyBoosterController->SetIsBoostEnable(true);
    Frames(6);
    Shoot("boost-kick");
    Frames(50);
    Shoot("boost-running");
}

TEST_F(FeelLook, ADeathMidTumble) {
    Finger(true, Centre());
    Frames(60);
    Finger(false, Centre());
    GameController::Dead(Player()->_leftSneaker.Get(), false, nullptr);
    Frames(9);
    Shoot("death-tumble-0.15s");
    Frames(14);
    Shoot("death-tumble-0.4s");
}

TEST_F(FeelLook, HarmfulEdibleBesideAnAppleAndItsSplash) {
    // Side by side on the second platform ahead, as the race camera sees them.
    const Vector3 at = PlatformOf(0, 2)->GetTransform()->Position() + Vector3{0, 0.5f, 0};
    PoolObjects::Get<Shit>(nullptr, at + Vector3{0, 0, 0.4f});
    PoolObjects::Get<AppleChanger>(nullptr, at + Vector3{0, 0, -0.4f});
    Frames(10);
    Shoot("edible-beside-apple");
    const Vector3 splash = PlatformOf(0, 2)->LeftBoots->Position();
    PoolObjects::Get<ShitParticle>(nullptr, splash);
    PoolObjects::Get<ShitCrashEffect>(nullptr, splash);
    Frames(12);
    Shoot("splash-by-walker");
}

}  // namespace
