#include "game/flow/GameStartup.h"

#include <string_view>

#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "game/config/LevelStorage.h"
#include "game/core/GameScene.h"
#include "game/core/Level.h"
#include "game/screens/GamePage.h"
#include "game/screens/PageManager.h"
#include "tests/game/GameTestEnv.h"

namespace {

class GameStartupTest : public gametest::GameTest {
protected:
    void TearDown() override {
        eng::Platform::Shutdown();
        GameTest::TearDown();
    }
};

// What the game, the browser build and the replays share: from nothing wired to a
// race's waiting screen on a checked level, with the walkers reading the engine's pointer.
TEST_F(GameStartupTest, StartWiresEverythingTheGameSceneNeeds) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    ApplicationObserver::StartServices = nullptr;
    LevelRef::SetCheck(nullptr);
    PointerSource::IsHeld = [] { return false; };
    eng::Time::SetTargetFrameRate(30);

    eng::PlatformOptions options;
    options.headless = true;
    ASSERT_TRUE(GameStartup::Start(options, "unused: headless always opens"));
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);
    eng::Input::InjectPointer(true, {10, 10});
    gametest::Frames(1);  // the engine takes the press in at the frame's start
    EXPECT_TRUE(PointerSource::Read());
    eng::Input::InjectPointer(false, {10, 10});

    ASSERT_TRUE(eng::Scene::LoadSceneImmediate(GameScene::kMain));
    gametest::Frames(3);
    ASSERT_NE(LevelGenerator::CurrentLevel.Get(), nullptr);
    EXPECT_FALSE(GameController::PlayerSneakerParents().empty());
    const BasePage* page = PageManager::OpenedPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::string_view(page->TypeName()), GamePage::kTypeName);
}

}  // namespace
