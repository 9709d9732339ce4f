// Renders a race of the game scene into PNGs for a look by eye (not a pixel check):
// the player's walker, held by a bot, walks into a kill zone on the first level; the
// frames show the death flash and the camera shake, and the same moment once more with
// the camera put back at its rest under the follower, so the jolt shows as the
// difference between the two. Needs a display (xvfb-run); skipped unless
// HOPLANE_EFFECTS_LOOK_DIR names the folder for the pictures:
//   HOPLANE_EFFECTS_LOOK_DIR=/tmp/fx xvfb-run -a -s "-screen 0 1280x1024x24"
//       build/release/hoplane-tests --gtest_filter='ShakeLook.*'      (one line)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/camera/CameraShaker.h"
#include "game/camera/Effector.h"
#include "game/core/GameScene.h"
#include "tests/game/RaceFixture.h"

namespace {

class ShakeLook : public gametest::RaceTest {
protected:
    void SetUp() override {
        const char* dir = std::getenv("HOPLANE_EFFECTS_LOOK_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "HOPLANE_EFFECTS_LOOK_DIR not set";
        _dir = dir;
        RaceTest::SetUp();
        eng::PlatformOptions po;
        po.vsync = false;
        ASSERT_TRUE(eng::Platform::Init(po));
    }
    void TearDown() override {
        if (_dir.empty()) return;
        RaceTest::TearDown();
        eng::Platform::Shutdown();
    }
    void Save(const std::string& name) {
        EXPECT_TRUE(eng::Platform::SaveScreenshot(_dir + "/" + name + ".png"));
    }
    std::string _dir;
};

TEST_F(ShakeLook, DeathFlashAndShakeInARace) {
    // The first shipped level with a kill zone on the player's fourth platform.
    std::ifstream in(HOPLANE_SOURCE_DIR "/assets/levels/Easy01.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string level = text.str();
    const std::string obstacles = R"({"name":"Obstacles","children":[)";
    const std::size_t at = level.find(obstacles);
    ASSERT_NE(at, std::string::npos);
    level.insert(at + obstacles.size(),
                 R"({"name":"Trap","template":"KillZone","position":[7.967,0.9,0],)"
                 R"("scale":[1,1.2,1.6]},)");
    Catalogue({level});
    GameScene::Register();
    ASSERT_TRUE(Scene::LoadSceneImmediate(GameScene::kMain));
    _held = true;  // the bot: the first press starts the race, then it keeps stepping

    CameraShaker* shaker = eng::Camera::Main()->GetGameObject()->GetComponent<CameraShaker>();
    ASSERT_NE(shaker, nullptr);
    ASSERT_GT(FramesUntil(600, [] { return Player() && Player()->WaitDead; }), 0);
    gametest::Frames(4);  // the flash at its strongest, the shake well under way
    Transform* camera = shaker->GetTransform();
    const Vector3 offset = camera->LocalPosition() - shaker->RestPosition();
    Save("race-death-flash-shake");
    // The same moment with the camera at its rest under the follower.
    camera->SetLocalPosition(shaker->RestPosition());
    eng::Renderer::RenderFrame();
    Save("race-death-flash-rest");
    std::printf("shake offset at the shot: (%.3f, %.3f, %.3f), %.3f units\n", offset.x, offset.y,
                offset.z, offset.Magnitude());
    EXPECT_GT(offset.Magnitude(), 0.05f);
    EXPECT_TRUE(Effector::Instance()->IsShowing());
}

}  // namespace
