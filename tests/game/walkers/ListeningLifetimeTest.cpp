// How long the race's components listen: a destroyed component is gone from every
// event it heard (raising the event afterwards touches nothing freed), and a pooled
// apple holder stops hearing its road's booster while parked and hears it again once
// a slot takes it out.
#include "game/walkers/BoosterController.h"
#include "game/world/AppleChanger.h"
#include "game/world/CheckPointPlatform.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::LaneSpec;
using gametest::LevelJson;

namespace {

constexpr std::size_t kApple = 1, kCheckPoint = 2, kPlain = 3;  // platforms of the lane
constexpr int kSwapFrames = 24;  // a holder's swap: shrink 0.15 s, swap, grow 0.15 s

class ListeningLifetimeTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        LaneSpec player;
        player.kinds = {"StartPlatform", "Platform", "CheckPointPlatform", "Platform",
                        "FinishPlatform"};
        player.eats = {"None", "Apple"};
        LaneSpec ai = player;
        ai.type = "AI";
        Catalogue({LevelJson({player, ai}, true)});
        StartScene();
        GameController::StartGameplay();
        ASSERT_NE(Player(), nullptr);
    }
};

TEST_F(ListeningLifetimeTest, DestroyedComponentsHearNothingMore) {
    auto& restart = LevelGenerator::LevelRestart;
    const std::size_t listening = restart.Count();
    // A plain platform destroyed at the end of the frame: its slot handler goes with it.
    Scene::Destroy(PlatformOf(0, kPlain)->GetGameObject());
    Frames(1);
    EXPECT_EQ(restart.Count(), listening - 1);
    // A checkpoint destroyed at once: both its own handler and its platform's go.
    ASSERT_NE(dynamic_cast<CheckPointPlatform*>(PlatformOf(0, kCheckPoint)), nullptr);
    Scene::DestroyImmediate(PlatformOf(0, kCheckPoint)->GetGameObject());
    EXPECT_EQ(restart.Count(), listening - 3);
    restart.Raise();  // a stale handler would run on a freed platform here

    // A sneaker destroyed mid-race: its booster, frame and restart handlers (its own and
    // its mover's) go; the other sneaker keeps hearing the walker's booster.
    SneakersParent* walker = Player();
    std::shared_ptr<BoosterController> booster = walker->MyBoosterController;
    const std::size_t boost = booster->BoostEnableChanged.Count();
    const std::size_t frame = ApplicationObserver::MonoUpdate.Count();
    const std::size_t fixed = ApplicationObserver::MonoFixedUpdate.Count();
    const std::size_t restarts = restart.Count();
    Scene::DestroyImmediate(walker->_leftSneaker->GetGameObject());
    EXPECT_EQ(booster->BoostEnableChanged.Count(), boost - 1);
    EXPECT_EQ(ApplicationObserver::MonoUpdate.Count(), frame - 1);
    EXPECT_EQ(ApplicationObserver::MonoFixedUpdate.Count(), fixed - 1);
    EXPECT_EQ(restart.Count(), restarts - 1);
    booster->SetIsBoostEnable(true);
    EXPECT_TRUE(walker->_rightSneaker->IsRainbowRunning());
    Frames(30);
    restart.Raise();
    // The walker's step controller still holds a landing subscription on the freed
    // sneaker's mover: dropping it with the walker touches nothing freed either.
    GameController::RestartLevel();
    Frames(2);
    ASSERT_NE(Player(), nullptr);
    EXPECT_NE(Player(), walker);
}

TEST_F(ListeningLifetimeTest, AParkedHolderHearsNoBoostUntilASlotTakesItOut) {
    Platform* slot = PlatformOf(0, kApple);
    const Ref<AppleChanger> holder = slot->_appleChanger;
    ASSERT_TRUE(holder);
    std::shared_ptr<BoosterController> booster = Player()->MyBoosterController;
    const std::size_t boost = booster->BoostEnableChanged.Count();
    booster->SetIsBoostEnable(true);
    Frames(kSwapFrames);
    ASSERT_NE(holder->GetCrystal(), nullptr) << "a holder on the road hears its booster";

    slot->DestroyEat();  // back to the pool
    ASSERT_TRUE(holder->InPool);
    EXPECT_EQ(booster->BoostEnableChanged.Count(), boost - 1);
    booster->SetIsBoostEnable(false);
    Frames(kSwapFrames);
    EXPECT_EQ(holder->GetApple(), nullptr) << "a parked holder shows nothing";
    EXPECT_EQ(holder->GetCrystal(), nullptr);
    EXPECT_FLOAT_EQ(holder->GetTransform()->LocalScale().x, 1.0f) << "no swap started";

    slot->SpawnEat();  // the pool hands the same holder out again
    ASSERT_EQ(slot->_appleChanger.Get(), holder.Get());
    EXPECT_FALSE(holder->InPool);
    EXPECT_EQ(booster->BoostEnableChanged.Count(), boost);
    EXPECT_NE(holder->GetApple(), nullptr);
    booster->SetIsBoostEnable(true);
    Frames(kSwapFrames);
    EXPECT_NE(holder->GetCrystal(), nullptr) << "taken out, it hears the booster again";
    EXPECT_EQ(holder->GetApple(), nullptr);
}

}  // namespace
