/*
 * Checks how the platforms of a generated road fill their slots with pooled edibles, lose them
 * when eaten or on restart, and how checkpoints and the road's index lookup behave. Templates and
 * configs are put in place first, then Spawn builds the level and runs one frame, after which the
 * slots can be read. Edibles sit in a shared container and platforms refer to them, so the tests
 * follow object identity to tell a recycled edible from a fresh one. Level events and restarts go
 * through the static LevelGenerator, which holds the current level and its roads.
 */
#include "game/world/Platform.h"

#include "game/core/Level.h"
#include "game/core/LevelGenerator.h"
#include "game/core/Road.h"
#include "game/world/AppleChanger.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/Crystal.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Key.h"
#include "game/world/LayerHelper.h"
#include "game/world/Shit.h"
#include "game/world/StartPlatform.h"
#include "tests/game/LevelFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Provides the edibles and the hub for the tests; a test that needs other pool contents puts its
// own config before calling Spawn.
class PlatformTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PutSlotEdibles();
        // The hub names its two children as the level and eat containers. The eat container is
        // where edibles are expected to be parented once they are placed.
        Put("templates", "Hub", R"({"name":"Hub","components":[{"type":"ApplicationObserver",
            "_levelContainer":"#Levels","_eatContainer":"#Eat"}],"children":[{"name":"Levels"},{"name":"Eat"}]})");
    }
    /// Spawns a one-lane level: start, the given plain kinds with slots, finish (slots set too).
    Road* Spawn(std::vector<std::string> kinds, std::vector<std::string> eats) {
        gametest::LaneSpec lane;
        lane.kinds = std::move(kinds);
        lane.eats = std::move(eats);
        Put("levels", "L", LevelJson({lane}));
        Put("configs", "LevelStorage",
            R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["L"]}]})");
        // The hub is instantiated before generation so that its containers exist when the level
        // and its edibles are created.
        Templates::Instantiate(Templates::Load("Hub"));
        LevelGenerator::Generate(nullptr);
        // Slots are filled during the first frame, so without this the callers would find them
        // empty.
        Frames(1);
        // The level has one lane, so its road is the entry at index 0.
        return LevelGenerator::PlayerRoads.at(0).Get();
    }
    // Index 0 is the start platform and the rest follow in lane order. The bounds-checked at()
    // throws on a bad index, and a negative one turns into a huge value that throws too.
    Platform* At(Road* road, int i) {
        return road->Platforms.at(static_cast<std::size_t>(i)).Get();
    }
};

TEST_F(PlatformTest, SlotsFillOnTheFirstFrameOnTheTopFace) {
    Road* road = Spawn({"StartPlatform", "Platform", "Platform", "Platform", "Platform", "Platform",
                        "FinishPlatform"},
                       {"Crystal", "None", "Apple", "Shit", "Key", "Crystal", "Key"});
    // The slot says None, so the four edible references are checked together: a single filled one
    // would make the expression true.
    EXPECT_FALSE(At(road, 1)->_crystal || At(road, 1)->_appleChanger || At(road, 1)->_shit ||
                 At(road, 1)->_key);
    // These are ASSERTs because a missing edible means the slots were not filled, and the crystal
    // is dereferenced right below.
    ASSERT_TRUE(At(road, 2)->_appleChanger);
    ASSERT_TRUE(At(road, 3)->_shit);
    ASSERT_TRUE(At(road, 4)->_key);
    ASSERT_TRUE(At(road, 5)->_crystal);
    Crystal* crystal = At(road, 5)->_crystal.Get();
    // The edible is a child of the eat container, not of its platform, so its world position has
    // to be set to the slot point explicitly.
    EXPECT_EQ(crystal->GetTransform()->Parent(), ApplicationObserver::EatContainer());
    EXPECT_EQ(crystal->GetTransform()->Position(), At(road, 5)->SlotPoint());
    EXPECT_TRUE(crystal->GetGameObject()->ActiveSelf());
    // Start and finish platforms never carry an edible, whatever their slot says.
    EXPECT_FALSE(At(road, 0)->_crystal);
    EXPECT_FALSE(At(road, 6)->_key);
}

TEST_F(PlatformTest, SlotPointIsTheTopOfAOneUnitMesh) {
    Road* road = Spawn({"StartPlatform", "Platform", "FinishPlatform"}, {});
    Transform* t = At(road, 1)->GetTransform();
    t->SetPosition({3, 2, 1});
    t->SetLocalScale({1.6f, 0.5f, 1.6f});
    // The top face is half the vertical scale above the centre: 2 + 0.5 / 2 = 2.25. The horizontal
    // scale of 1.6 leaves x and z alone.
    EXPECT_EQ(At(road, 1)->SlotPoint(), (Vector3{3, 2.25f, 1}));
}

// Covers the four edible kinds in one restart. An edible still being eaten must not be parked, or
// the pool could hand it out again while it is in use; the shit is the exception and goes back
// even with its flag set.
TEST_F(PlatformTest, RestartForgetsEdiblesBeingEatenAndReturnsTheRest) {
    Road* road =
        Spawn({"StartPlatform", "Platform", "Platform", "Platform", "Platform", "FinishPlatform"},
              {"None", "Apple", "Key", "Crystal", "Shit"});
    AppleChanger* apple = At(road, 1)->_appleChanger.Get();
    Key* key = At(road, 2)->_key.Get();
    Crystal* crystal = At(road, 3)->_crystal.Get();
    Shit* shit = At(road, 4)->_shit.Get();
    // The flags are set by hand to put the edibles in the being-eaten state without playing the
    // eating itself.
    apple->WaitDestroy = true;
    key->WaitDestroy = true;
    crystal->IsWaitDestroy = true;
    shit->WaitDestroy = true;  // given back in any case

    LevelGenerator::RestartLevel();

    EXPECT_FALSE(apple->InPool);
    EXPECT_FALSE(key->InPool);
    EXPECT_FALSE(crystal->InPool);
    // Zero parked apples confirms from the pool's side that the flagged one was dropped by its
    // platform and not returned.
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(AppleChanger)), 0);
    // Fresh edibles at once; the shit comes straight back out of the pool.
    EXPECT_NE(At(road, 1)->_appleChanger.Get(), apple);
    EXPECT_NE(At(road, 2)->_key.Get(), key);
    EXPECT_NE(At(road, 3)->_crystal.Get(), crystal);
    // The same pointer shows the round trip: it was released despite its flag, then taken again
    // when the slot was refilled, which is why InPool is false again afterwards.
    EXPECT_EQ(At(road, 4)->_shit.Get(), shit);
    EXPECT_FALSE(shit->InPool);
}

TEST_F(PlatformTest, RestartRecyclesEdiblesNotBeingEaten) {
    Road* road = Spawn({"StartPlatform", "Platform", "FinishPlatform"}, {"None", "Crystal"});
    Crystal* crystal = At(road, 1)->_crystal.Get();
    LevelGenerator::RestartLevel();
    // No frame runs between the restart and this check, so releasing and refilling both happen
    // inside RestartLevel.
    EXPECT_EQ(At(road, 1)->_crystal.Get(), crystal);  // parked, then handed out again
    EXPECT_TRUE(crystal->GetGameObject()->ActiveSelf());
}

// Two apples are laid so that clearing slots by kind would be caught: the level must find the
// platform holding this very object and leave the other apple in place.
TEST_F(PlatformTest, EatenEdiblesAreClearedFromTheirSlotOnly) {
    Road* road = Spawn({"StartPlatform", "Platform", "Platform", "Platform", "FinishPlatform"},
                       {"None", "Apple", "Apple", "Shit"});
    AppleChanger* eaten = At(road, 1)->_appleChanger.Get();
    // The level is told directly that the apple was eaten; no collision is simulated.
    LevelGenerator::CurrentLevel->AppleChanged(eaten);
    EXPECT_FALSE(At(road, 1)->_appleChanger);
    EXPECT_TRUE(At(road, 2)->_appleChanger);
    LevelGenerator::CurrentLevel->ShitChanged(At(road, 3)->_shit.Get());
    EXPECT_FALSE(At(road, 3)->_shit);
}

TEST_F(PlatformTest, AMissingEdibleTemplateLeavesTheSlotEmpty) {
    // Lists apples only, so the pool has no template for the crystal the level asks for. It has to
    // be put before Spawn, which builds the level.
    Put("configs", "PoolObjectsStorage", R"({"ObjectsInPool":["AppleChanger"]})");
    // Starts capturing before Spawn, because the error is logged while the level is being built
    // and its slots filled.
    LogCapture log;
    Road* road = Spawn({"StartPlatform", "Platform", "FinishPlatform"}, {"None", "Crystal"});
    EXPECT_FALSE(At(road, 1)->_crystal);
    EXPECT_TRUE(log.HasError("Prefab not found with type = Crystal"));
}

TEST_F(PlatformTest, CheckpointsActivateOnABootsTriggerDuringARaceUntilRestart) {
    Road* road = Spawn({"StartPlatform", "CheckPointPlatform", "FinishPlatform"}, {});
    // At returns the base type, so the cast also proves that the kind name in the level data
    // produced the checkpoint class.
    auto* checkPoint = dynamic_cast<CheckPointPlatform*>(At(road, 1));
    ASSERT_NE(checkPoint, nullptr);
    GameObject* trigger = GameObject::Create("Trigger");
    trigger->SetTag("BootsTrigger");
    GameObject* other = GameObject::Create("Other");

    // The handler is called directly, and the two conditions are tried one at a time: right tag
    // without a race, race with an untagged object, then both together. Only the last call may
    // activate the checkpoint.
    checkPoint->OnBootsEnter(*trigger);
    EXPECT_FALSE(checkPoint->IsActive);  // no race
    GameController::SetIsGameStarted(true);
    checkPoint->OnBootsEnter(*other);
    EXPECT_FALSE(checkPoint->IsActive);  // not a sneaker
    checkPoint->OnBootsEnter(*trigger);
    EXPECT_TRUE(checkPoint->IsActive);
    EXPECT_NEAR(checkPoint->StartPosition().y, 1.0f, 1e-5f);
    LevelGenerator::RestartLevel();
    EXPECT_FALSE(checkPoint->IsActive);
}

TEST_F(PlatformTest, PlatformLayerMask) {
    // 256 is 1 << 8, a mask with the single bit 8 set, so the result must not be used where a
    // layer index is expected.
    EXPECT_EQ(LayerHelper::GetPlatformLayer(), 256);
}

}  // namespace

namespace {

// The road's index lookup: the first place a platform holds, found again in O(1) but never
// trusted once the list changed under it.
TEST_F(PlatformTest, RoadIndexOfIsTheFirstPlaceEvenAfterTheListChanges) {
    // The lane is start, a, a middle platform, b, finish, so a is at 1 and b at 3 until the list
    // is changed below.
    Road* road = Spawn({"StartPlatform", "Platform", "Platform", "Platform", "FinishPlatform"}, {});
    Platform* a = At(road, 1);
    Platform* b = At(road, 3);
    // Null gives -1, the same answer as for a platform that is not in the list.
    EXPECT_EQ(road->IndexOf(nullptr), -1);
    EXPECT_EQ(road->IndexOf(a), 1);
    EXPECT_EQ(road->IndexOf(a), 1);  // from where it was found
    EXPECT_EQ(road->IndexOf(b), 3);

    // Another road holding the same platform elsewhere has its own answer.
    GameObject* otherGo = GameObject::Create("Other");
    Road* other = otherGo->AddComponent<Road>();
    other->Platforms = {Ref<Platform>(b), Ref<Platform>(a)};
    EXPECT_EQ(other->IndexOf(a), 1);
    EXPECT_EQ(road->IndexOf(a), 1);
    // This platform belongs to the first road but is not in the other list, so the answer must
    // come from the list asked and not from where the platform was generated.
    EXPECT_EQ(other->IndexOf(At(road, 2)), -1);

    // The list shifts: the old place no longer holds it, so it is looked up again; a
    // second copy after the first does not win.
    road->Platforms.erase(road->Platforms.begin());
    EXPECT_EQ(road->IndexOf(a), 0);
    // The second copy lands at index 4, after the first, and the lookup must keep answering 0.
    road->Platforms.push_back(Ref<Platform>(a));
    EXPECT_EQ(road->IndexOf(a), 0);
    EXPECT_EQ(road->IndexOf(b), 2);
}

}  // namespace
