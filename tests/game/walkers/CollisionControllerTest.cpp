// What a sneaker's trigger meets: kill zones, the finish, apples, harmful edibles,
// crystals (free-standing or in an apple holder) and keys.
#include <set>
#include <string_view>

#include "game/walkers/BoosterController.h"
#include "game/world/Apple.h"
#include "game/world/AppleChanger.h"
#include "game/world/Crystal.h"
#include "game/world/Key.h"
#include "game/world/Shit.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// These are positions in the edible list that SetUp lays along each lane, where index 0 is "None".
// Reordering that list means renumbering these too.
constexpr int kApple = 1, kShit = 2, kKey = 3, kCrystal = 4;  // platform of each edible

// Starts a running race on a level with two identical lanes, so a test can compare the player with
// the computer walker on the same edibles.
class CollisionControllerTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        const std::vector<std::string> eats{"None", "Apple", "Shit", "Key", "Crystal"};
        // The catalogue has to be filled before the scene starts, because the scene builds its
        // level from it. Gameplay starts last, since touches outside a race are ignored.
        Catalogue({LevelJson({Lane("Player", 5, eats), Lane("AI", 5, eats)}, true)});
        StartScene();
        GameController::StartGameplay();
    }
    static Sneaker* L(SneakersParent* w) { return w->_leftSneaker.Get(); }
    static Sneaker* R(SneakersParent* w) { return w->_rightSneaker.Get(); }
    // Lane 0 is the player's and lane 1 the computer's, in the order SetUp lists them. The slot's
    // edible references change as things are eaten or refilled, so tests read them again after
    // each such step.
    static Platform* Slot(int i, std::size_t lane = 0) {
        return PlatformOf(lane, static_cast<std::size_t>(i));
    }
    // Calls the trigger handler directly instead of walking a sneaker into the collider. A touch
    // therefore lands on exactly the frame the test chooses, and two touches can share one frame.
    static void Touch(Sneaker* s, eng::Collider& c) {
        CollisionController::BootsTriggerEntered(s, c);
    }
};

TEST_F(CollisionControllerTest, AKillZoneKillsWhateverTheLetterCaseOfItsTag) {
    const struct {
        const char* tag;
        bool kills;
    } cases[] = {
        {"Dead", true}, {"dEAD", true}, {"dead", true}, {"Deadly", false}, {"Killer", false}};
    for (const auto& c : cases) {
        // Each case gets a race of its own. A walker killed by "Dead" would otherwise still have
        // WaitDead set when "Deadly" is expected to leave it alive.
        TearDown();
        SetUp();
        Touch(L(Player()), *Volume(c.tag));
        EXPECT_EQ(Player()->WaitDead, c.kills) << c.tag;
    }
}

TEST_F(CollisionControllerTest, NothingIsEatenOrKilledOutsideARace) {
    // SetUp has already started the race, so the edibles are in place and the flag is the only
    // thing that differs from a touch that counts.
    GameController::SetIsGameStarted(false);
    AppleChanger* holder = Slot(kApple)->_appleChanger.Get();
    Touch(L(Player()), ColliderOf(holder->GetApple()));
    Touch(L(Player()), *Volume("Dead"));
    EXPECT_FALSE(holder->WaitDestroy);
    EXPECT_EQ(Player()->MyBoosterController->CountApple(), 0);
    EXPECT_FALSE(Player()->WaitDead);
}

TEST_F(CollisionControllerTest, AnAppleGoesToTheFirstToucherFlattensHoldsAndShrinksInHalfASecond) {
    AppleChanger* holder = Slot(kApple)->_appleChanger.Get();
    Apple* apple = holder->GetApple();
    ASSERT_NE(apple, nullptr);
    // All three touches fall in one frame. The first claims the holder, so neither the same
    // walker's other sneaker nor a rival may count the apple again.
    Touch(L(Ai()), ColliderOf(apple));
    Touch(R(Ai()), ColliderOf(apple));
    Touch(L(Player()), ColliderOf(apple));
    EXPECT_EQ(Ai()->MyBoosterController->CountApple(), 1)
        << "any walker fills its own booster, once";
    EXPECT_EQ(Player()->MyBoosterController->CountApple(), 0);
    EXPECT_TRUE(holder->WaitDestroy);
    Frames(7);  // 0.1 s and the tween's start frame
    EXPECT_NEAR(apple->GetTransform()->LocalScale().y, CollisionController::ScaleEat.y, 0.02f);
    Frames(12);  // held flat for 0.2 s
    EXPECT_NEAR(apple->GetTransform()->LocalScale().y, CollisionController::ScaleEat.y, 0.02f);
    EXPECT_FALSE(holder->InPool);
    // 7 + 12 + 12 = 31 frames, about 0.52 s at 60 frames a second: just past the half second the
    // whole animation takes. At the previous check, 19 frames in, the holder was still out.
    Frames(12);
    EXPECT_TRUE(holder->InPool);
    EXPECT_FALSE(Slot(kApple)->_appleChanger) << "the slot forgets its eaten holder";
    // A pooled apple is handed out again later, so it must not keep the flattened scale it was
    // eaten with.
    EXPECT_EQ(apple->GetTransform()->LocalScale(), Vector3::One());
}

TEST_F(CollisionControllerTest,
       AHarmfulEdibleResetsTheCountHalfASecondAfterTheTouchAndOncePerWalker) {
    BoosterController* booster = Player()->MyBoosterController.get();
    booster->SetCountApple(4);
    Shit* shit = Slot(kShit)->_shit.Get();
    Touch(L(Player()), ColliderOf(shit));
    Frames(12);                            // 0.2 s
    Touch(R(Player()), ColliderOf(shit));  // the other sneaker of the same walker
    EXPECT_EQ(booster->CountApple(), 4);
    const int frames = FramesUntil(60, [&] { return booster->CountApple() == 0; });
    // 12 frames have already gone by, so 18 more make 30, which is 0.5 s from the first touch. Had
    // the second sneaker restarted the delay, the reset would come about 30 frames from here and
    // miss the upper bound of 20.
    EXPECT_GE(frames, 18);  // not before 0.5 s after the first touch
    EXPECT_LE(frames, 20);
    EXPECT_TRUE(shit->InPool);
    EXPECT_FALSE(Slot(kShit)->_shit);
    // The count is already 0, and a second reset would not show on it. A fresh non-zero count
    // makes a late penalty visible.
    booster->SetCountApple(5);
    Frames(40);  // a second penalty would have come 0.2 s after the first
    EXPECT_EQ(booster->CountApple(), 5);
}

TEST_F(CollisionControllerTest, AHarmfulEdibleHandedOutAgainAtARestartKeepsItsSlot) {
    Shit* shit = Slot(kShit)->_shit.Get();
    Touch(L(Player()), ColliderOf(shit));
    Frames(6);  // mid-eat
    GameController::RestartLevel();
    GameController::StartGameplay();
    // Given back at once and, the only one parked, straight out again into its slot.
    ASSERT_EQ(Slot(kShit)->_shit.Get(), shit);
    EXPECT_FALSE(shit->WaitDestroy);
    // Taken after the restart, because the booster belongs to the walker and the restart brings a
    // fresh one.
    BoosterController* booster = Player()->MyBoosterController.get();
    booster->SetCountApple(3);
    // The interrupted eat would have ended 30 frames after its touch, and 6 of those had passed.
    // 45 more leave ample room for a leftover step to squash, park or penalise.
    Frames(45);  // past the end of the eat that the restart interrupted
    EXPECT_EQ(Slot(kShit)->_shit.Get(), shit) << "the slot keeps its fresh edible";
    EXPECT_FALSE(shit->InPool);
    EXPECT_TRUE(shit->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(shit->GetTransform()->LocalScale().y, 1.0f, 0.15f) << "not squashed away";
    EXPECT_EQ(booster->CountApple(), 3) << "no penalty for the eat before the restart";
    // It is a whole edible again: the fresh walker's touch eats it.
    Touch(L(Player()), ColliderOf(shit));
    EXPECT_GT(FramesUntil(60, [&] { return shit->InPool; }), 0);
    EXPECT_EQ(booster->CountApple(), 0);
    EXPECT_FALSE(Slot(kShit)->_shit);
}

TEST_F(CollisionControllerTest, AnAppleHolderShowsACrystalUnderBoostWhichVanishesAtOnce) {
    AppleChanger* holder = Slot(kApple)->_appleChanger.Get();
    std::shared_ptr<BoosterController> booster = Player()->MyBoosterController;
    holder->SubscribeToBoost(booster);
    booster->SetIsBoostEnable(true);
    // Shrinking and growing take 0.3 s, or 18 frames. 24 leaves a few spare, so the scale checked
    // below has settled.
    Frames(24);  // shrink 0.15 s, swap, grow 0.15 s
    Crystal* crystal = holder->GetCrystal();
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(holder->GetApple(), nullptr);
    EXPECT_EQ(crystal->AppleChanger.Get(), holder);
    EXPECT_NEAR(holder->GetTransform()->LocalScale().x, 1.0f, 1e-3f);
    Touch(L(Ai()), ColliderOf(crystal));  // any walker's touch counts
    EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 1);
    EXPECT_TRUE(holder->InPool) << "no eating animation";
    EXPECT_TRUE(crystal->InPool);
    EXPECT_FALSE(Slot(kApple)->_appleChanger);
    // The crystal is already parked, and a late touch on its collider must not score a second gem.
    Touch(L(Player()), ColliderOf(crystal));
    EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 1);
}

TEST_F(CollisionControllerTest, AWalkersBoostTurnsTheApplesOfItsOwnRoadIntoCrystals) {
    Player()->MyBoosterController->SetIsBoostEnable(true);
    Frames(24);
    // No explicit subscription here, unlike the test above: the holders have to be tied to their
    // own lane's booster by the race itself.
    EXPECT_NE(Slot(kApple, 0)->_appleChanger->GetCrystal(), nullptr);
    EXPECT_NE(Slot(kApple, 1)->_appleChanger->GetApple(), nullptr)
        << "the computer lane keeps its apple";
    Player()->MyBoosterController->SetIsBoostEnable(false);
    Frames(24);
    EXPECT_NE(Slot(kApple, 0)->_appleChanger->GetApple(), nullptr);
}

TEST_F(CollisionControllerTest, AWalkerDyingInABoostLeavesItsRoadShowingApplesAfterTheRespawn) {
    // The reference turns empty when the walker is destroyed. The wait below relies on that to
    // tell the old walker from its replacement, which Player() returns afterwards.
    Ref<SneakersParent> dead(Player());
    dead->MyBoosterController->SetIsBoostEnable(true);
    Frames(24);
    ASSERT_NE(Slot(kApple)->_appleChanger->GetCrystal(), nullptr);
    Touch(L(dead.Get()), *Volume("Dead"));
    ASSERT_TRUE(dead->WaitDead);
    ASSERT_GT(FramesUntil(120, [&] { return !dead && Player(); }), 0);
    SneakersParent* fresh = Player();
    EXPECT_FALSE(fresh->MyBoosterController->IsBoostEnable());
    Frames(2);
    // Looked up again after the respawn instead of kept from before, so the checks apply to
    // whatever holder the slot names now.
    AppleChanger* holder = Slot(kApple)->_appleChanger.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->GetApple(), nullptr) << "the fresh walker is not boosted";
    EXPECT_EQ(holder->GetCrystal(), nullptr);
    // The holders follow the fresh walker's own boost.
    fresh->MyBoosterController->SetIsBoostEnable(true);
    Frames(24);
    EXPECT_NE(holder->GetCrystal(), nullptr);
    fresh->MyBoosterController->SetIsBoostEnable(false);
    Frames(24);
    EXPECT_NE(holder->GetApple(), nullptr);
    // The dead walker's boost ends on its own later and changes nothing here.
    Frames(12 * 60);
    EXPECT_NE(holder->GetApple(), nullptr);
    EXPECT_EQ(holder->GetCrystal(), nullptr);
}

TEST_F(CollisionControllerTest, ABoostChangeOutsideARaceLeavesTheHoldersAsTheyAre) {
    AppleChanger* holder = Slot(kApple)->_appleChanger.Get();
    std::shared_ptr<BoosterController> booster = Player()->MyBoosterController;
    holder->SubscribeToBoost(booster);
    GameController::SetIsGameStarted(false);
    booster->SetIsBoostEnable(true);
    Frames(30);
    EXPECT_NE(holder->GetApple(), nullptr);
    EXPECT_EQ(holder->GetCrystal(), nullptr);
    GameController::SetIsGameStarted(true);
    // The flag was left on while the race was stopped. Switching it off first makes the next call
    // a real change from off to on, this time inside a race.
    booster->SetIsBoostEnable(false);
    booster->SetIsBoostEnable(true);
    Frames(30);
    EXPECT_NE(holder->GetCrystal(), nullptr);
}

TEST_F(CollisionControllerTest, AFreeStandingCrystalCountsOnce) {
    Crystal* crystal = Slot(kCrystal)->_crystal.Get();
    ASSERT_NE(crystal, nullptr);
    Touch(L(Player()), ColliderOf(crystal));
    Touch(R(Player()), ColliderOf(crystal));
    EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 1);
    EXPECT_TRUE(crystal->InPool);
}

TEST_F(CollisionControllerTest, KeysScoreOnlyForThePlayerAndVanishEitherWay) {
    const struct {
        bool ai;
        int keys;
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        // Each walker takes the key of its own lane, so the second case does not meet a key
        // already used up by the first.
        Key* key = Slot(kKey, c.ai ? 1 : 0)->_key.Get();
        ASSERT_NE(key, nullptr);
        Touch(L(c.ai ? Ai() : Player()), ColliderOf(key));
        Touch(R(c.ai ? Ai() : Player()), ColliderOf(key));
        EXPECT_EQ(ChestRoomController::CountKeys(), c.keys) << c.ai;
        EXPECT_TRUE(key->WaitDestroy);
        Frames(26);  // shrink 0.2 s, hold 0.2 s
        EXPECT_TRUE(key->InPool) << c.ai;
    }
}

TEST_F(CollisionControllerTest, AKeyPickedUpAsTheRaceEndsStillGoesBackToThePool) {
    // Taken in the last 0.4 s: the race ends before its pick-up does. The restart that
    // follows hands every key slot a key from the pool, and no key stays out for good.
    const std::size_t keysOut = VisibleController::KeysCount();
    // Held by a reference that empties on destruction, so the later assertion also proves the key
    // was parked and not destroyed with the ending race.
    Ref<Key> key(Slot(kKey)->_key.Get());
    ASSERT_TRUE(key);
    Touch(L(Player()), ColliderOf(key.Get()));
    // 5 frames are about 0.08 s, well inside the 0.4 s pick-up. The 26 after the race ends bring
    // the total to 31, past the 24 it needs.
    Frames(5);
    GameController::AIFinished(true);  // a computer walker finished first
    Frames(26);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->InPool);
    EXPECT_FALSE(key->GetGameObject()->ActiveSelf()) << "parked";
    EXPECT_EQ(VisibleController::KeysCount(), keysOut - 1);
    GameController::RestartLevel();
    Frames(2);
    EXPECT_EQ(VisibleController::KeysCount(), keysOut) << "one key per key slot";
    ASSERT_NE(Slot(kKey)->_key.Get(), nullptr);
    EXPECT_FALSE(Slot(kKey)->_key->WaitDestroy);
}

TEST_F(CollisionControllerTest, ARestartRefillsEverySlotWithAnEdibleOfItsOwn) {
    // Two keys (or crystals) of three taken in the race: their slots still name them
    // while they wait in the pool. At the restart no slot may park an edible the pool
    // has handed to another slot refilled before it.
    for (const char* eat : {"Key", "Crystal"}) {
        TearDown();
        // The base set-up is called instead of this fixture's own, because the level here differs:
        // a single lane with the same edible on platforms 1 to 3.
        RaceTest::SetUp();
        Catalogue({LevelJson({Lane("Player", 6, {"None", eat, eat, eat})}, true)});
        StartScene();
        GameController::StartGameplay();
        // Reads the slot at the moment of the call, so the same helper gives the taken edibles
        // before the restart and the refilled ones after it.
        auto edible = [eat](int i) -> Component* {
            if (std::string_view(eat) == "Key") return Slot(i)->_key.Get();
            return Slot(i)->_crystal.Get();
        };
        // Slot 2 keeps its edible. The restart then has to deal with both kinds at once: slots
        // naming a parked edible and one whose edible is still out.
        for (int i : {1, 3})
            Touch(L(Player()), *edible(i)->GetGameObject()->GetComponent<eng::BoxCollider>());
        Frames(30);  // the pick-ups are over
        GameController::RestartLevel();
        Frames(2);
        std::set<Component*> seen;
        for (int i : {1, 2, 3}) {
            Component* c = edible(i);
            ASSERT_NE(c, nullptr) << eat << " " << i;
            // The insert fails when an earlier slot already holds the same object, for example if
            // slots 1 and 3 were both given one key.
            EXPECT_TRUE(seen.insert(c).second) << eat << " " << i << " shares its edible";
            EXPECT_TRUE(c->GetGameObject()->ActiveSelf()) << eat << " " << i << " shows one";
        }
    }
}

TEST_F(CollisionControllerTest, AFinishExitIsReportedEvenAfterTheRaceHasStopped) {
    eng::Collider& finish = *Volume("Finish");
    Touch(L(Player()), finish);
    EXPECT_TRUE(FinishController::IsFinished(L(Player())));
    GameController::SetIsGameStarted(false);
    // Unlike eating and killing, leaving the finish must be handled with the race stopped.
    // Otherwise the sneaker would go on counting as finished after it had stepped out.
    CollisionController::BootsTriggerLeft(L(Player()), finish);
    EXPECT_FALSE(FinishController::IsFinished(L(Player())));
}

}  // namespace
