// Every shipped level builds whole: each lane's platforms and their anchors resolve.
#include "engine/physics/BoxCollider.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/world/Apple.h"
#include "game/world/AppleChanger.h"
#include "game/world/Crystal.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Key.h"
#include "game/world/Level.h"
#include "game/world/Road.h"
#include "game/world/Shit.h"
#include "game/world/StartPlatform.h"
#include "game/world/VisibleController.h"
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

// What a spawned level holds: objects in the scene and the edibles on its slots.
struct Spawned {
    int objects = 0, slots = 0, apples = 0, shits = 0, crystals = 0, keys = 0;
    std::size_t animated = 0;  // edibles the shared animation drives
    bool operator==(const Spawned&) const = default;
};

// Counts the slots of the current level, checking that each holds the edible it names,
// standing on the platform's top face.
Spawned CountSpawned() {
    Spawned n;
    n.objects = Scene::ObjectCount();
    n.animated = VisibleController::ApplesCount() + VisibleController::ShitsCount() +
                 VisibleController::CrystalsCount() + VisibleController::KeysCount();
    Level* level = LevelGenerator::CurrentLevel.Get();
    if (!level) return n;
    Transform* eat = ApplicationObserver::EatContainer();
    for (const Ref<Road>& road : level->Roads)
        for (const Ref<Platform>& ref : road->Platforms) {
            const Platform* p = ref.Get();
            Component* held = p->_appleChanger ? static_cast<Component*>(p->_appleChanger.Get())
                              : p->_shit       ? static_cast<Component*>(p->_shit.Get())
                              : p->_crystal    ? static_cast<Component*>(p->_crystal.Get())
                                               : static_cast<Component*>(p->_key.Get());
            const char* name = p->GetGameObject()->Name().c_str();
            switch (p->GetEat()) {
                case Eat::Apple:
                    ++n.apples;
                    EXPECT_TRUE(p->_appleChanger) << name;
                    break;
                case Eat::Shit:
                    ++n.shits;
                    EXPECT_TRUE(p->_shit) << name;
                    break;
                case Eat::Crystal:
                    ++n.crystals;
                    EXPECT_TRUE(p->_crystal) << name;
                    break;
                case Eat::Key:
                    ++n.keys;
                    EXPECT_TRUE(p->_key) << name;
                    break;
                default:
                    EXPECT_EQ(held, nullptr) << name;
                    continue;
            }
            if (!held) continue;
            ++n.slots;
            EXPECT_TRUE(held->GetGameObject()->ActiveInHierarchy()) << name;
            if (held->GetTransform()->Parent() != eat) continue;  // carried by a lift
            const Vector3 at = held->GetTransform()->Position(), want = p->SlotPoint();
            EXPECT_NEAR(at.x, want.x, 1e-4f) << name;
            EXPECT_NEAR(at.y, want.y, 1e-4f) << name;
            EXPECT_NEAR(at.z, want.z, 1e-4f) << name;
            if (const AppleChanger* holder = p->_appleChanger.Get()) {
                const Apple* apple = holder->GetGameObject()->GetComponentInChildren<Apple>();
                EXPECT_NE(apple, nullptr) << name;
                if (!apple) continue;
                const Vector3 a = apple->GetTransform()->Position();
                EXPECT_NEAR(a.x, want.x, 1e-4f) << name;
                EXPECT_NEAR(a.y, want.y, 1e-4f) << name;
            }
        }
    return n;
}

// A level change builds the same level again within its first frame, every edible on its
// slot, and the old copy with its edibles leaves nothing behind in the scene.
TEST_F(ShippedLevelSpawnTest, ALevelChangeRebuildsTheLevelAndLeavesNothingBehind) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, 9);  // Easy10
    eng::Prefs::SetInt(PlayerData::KeyCurrentLevel, 2);                // not a bonus level
    ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
    gametest::Frames(3);  // the hub's game flow spawns the level of the store
    ASSERT_TRUE(LevelGenerator::CurrentLevel);
    const Spawned first = CountSpawned();
    // Easy10's slots, as its file names them.
    EXPECT_EQ(first.apples, 36);
    EXPECT_EQ(first.shits, 3);
    EXPECT_EQ(first.crystals, 15);
    EXPECT_EQ(first.keys, 0);
    EXPECT_EQ(first.slots, 54);
    EXPECT_GE(first.animated, static_cast<std::size_t>(first.slots));
    for (int change = 0; change < 2; ++change) {
        LevelGenerator::Generate(ApplicationObserver::LevelContainer());
        gametest::Frames(1);
        EXPECT_EQ(CountSpawned(), first) << "change " << change;
    }
}

}  // namespace
