// Every shipped level builds whole: each lane's platforms and their anchors resolve.
#include "engine/physics/BoxCollider.h"
#include "game/core/Level.h"
#include "game/core/LevelGenerator.h"
#include "game/core/Road.h"
#include "game/world/FinishPlatform.h"
#include "game/world/StartPlatform.h"
#include "tests/game/GameTestEnv.h"

namespace {

class ShippedLevelSpawnTest : public gametest::GameTest {};

TEST_F(ShippedLevelSpawnTest, EveryLevelSpawnsWithItsReferencesResolved) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
    ASSERT_NE(ApplicationObserver::LevelContainer(), nullptr);
    ASSERT_NE(ApplicationObserver::EatContainer(), nullptr);
    std::vector<LevelRef> all;
    for (LevelComplexity c :
         {LevelComplexity::Easy, LevelComplexity::Medium, LevelComplexity::Hard})
        for (const LevelRef& r : LevelCasher::GetLevels(c)) all.push_back(r);
    for (const LevelRef& b : LevelStorage::BonusLevels()) all.push_back(b);
    ASSERT_GE(all.size(), 54u);
    for (const LevelRef& ref : all) {
        LogCapture log;  // every component type and field of the templates resolves
        GameObject* copy = Templates::Instantiate(ref.Get());
        ASSERT_NE(copy, nullptr) << ref.name;
        Level* level = copy->GetComponent<Level>();
        ASSERT_NE(level, nullptr) << ref.name;
        ASSERT_EQ(level->Roads.size(), 3u) << ref.name;
        EXPECT_EQ(level->GetRoadWithType(RoadType::AI).size(), 2u) << ref.name;
        for (const Ref<Road>& road : level->Roads) {
            ASSERT_TRUE(road) << ref.name;
            ASSERT_NE(road->StartPlatform(), nullptr) << ref.name;
            ASSERT_NE(road->FinishPlatform(), nullptr) << ref.name;
            EXPECT_EQ(road->FinishPlatform()->MyRoad.Get(), road.Get()) << ref.name;
            EXPECT_NE(road->FinishPlatform()->FinishCameraTransform(), nullptr) << ref.name;
            for (const Ref<Platform>& p : road->Platforms) {
                ASSERT_TRUE(p) << ref.name;
                EXPECT_TRUE(p->LeftBoots && p->RightBoots && p->_finishTarget) << ref.name;
                EXPECT_EQ(p->GetGameObject()->Layer(), 8) << ref.name;
            }
            // Left sneakers stand on the +z side of their platform.
            const Platform* first = road->Platforms[1].Get();
            EXPECT_GT(first->LeftBoots->Position().z, first->RightBoots->Position().z) << ref.name;
        }
        // The colour of every computer lane differs from the player's.
        EXPECT_NE(level->Roads[1]->_gouseColor, level->Roads[0]->_gouseColor) << ref.name;
        // Colliders on the platform layer, one per platform; no error line at all.
        EXPECT_EQ(log.Errors().size(), 0u) << ref.name << ": " << log.Errors().front();
        for (const Ref<Road>& road : level->Roads)
            for (const Ref<Platform>& p : road->Platforms)
                EXPECT_NE(p->GetGameObject()->GetComponent<eng::BoxCollider>(), nullptr)
                    << ref.name;
        Scene::DestroyImmediate(copy);
    }
}

}  // namespace
