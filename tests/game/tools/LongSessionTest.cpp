// What a long headless session holds on to: races in a row through the screens (as
// `hoplane --headless --play N --bot` runs them) must not pile up moves nobody draws nor
// every level they have read.
#include <memory>
#include <set>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/GameScene.h"
#include "game/core/LevelGenerator.h"
#include "game/tools/HeadlessPlay.h"
#include "game/world/Level.h"
#include "tests/game/GameTestEnv.h"

namespace {

class LongSessionTest : public gametest::GameTest {
protected:
    void TearDown() override {
        eng::Platform::Shutdown();
        GameTest::TearDown();
    }
};

TEST_F(LongSessionTest, RacesInARowHoldOnlyTheLevelInPlayAndNoMovesForTheRenderer) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    ASSERT_TRUE(eng::Platform::Init({.headless = true}));
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);

    using Render = eng::Transform::MoveList;
    std::vector<std::weak_ptr<const eng::TemplateNode>> levels;  // one per level read
    std::set<const eng::TemplateNode*> seen;
    std::vector<std::size_t> moved;
    auto hear = [&](const RaceResult&) {
        moved.push_back(eng::Transform::MovedCount(Render::Render));
        // The next race's level stands: the template it was copied from.
        const Level* level = LevelGenerator::CurrentLevel.Get();
        ASSERT_NE(level, nullptr);
        const auto& source = level->GetGameObject()->Source();
        if (seen.insert(source.get()).second) levels.push_back(source);
    };
    HeadlessPlay::Run(8, true, HeadlessPlay::kRaceFrameBudget, hear);

    ASSERT_EQ(moved.size(), 8u);
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i], 0u) << "race " << i + 1
                                << ": moves kept for a renderer that never draws";
    ASSERT_GE(levels.size(), 4u) << "the session should have passed through several levels";
    int alive = 0;
    for (const auto& l : levels) alive += !l.expired();
    EXPECT_EQ(alive, 1) << "of " << levels.size() << " levels read, only the one in play is held";
}

}  // namespace
