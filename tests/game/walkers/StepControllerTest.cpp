// The press-to-step chain on two plain sneakers, and the computer walkers' decision.
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "game/walkers/MovementAIController.h"
#include "game/walkers/MovementPlayerController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"
#include "tests/game/LevelFixture.h"

using gametest::Frames;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class StepControllerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Put("templates", "Hub", R"({"name":"Hub","components":[{"type":"ApplicationObserver",
            "_levelContainer":"#Levels","_eatContainer":"#Eat"}],"children":[{"name":"Levels"},{"name":"Eat"}]})");
        PointerSource::IsHeld = [this] { return _held; };
    }
    /// A level of one lane of the given type (start, 8 plain platforms 2 apart, finish)
    /// with colliders, and a plain walker standing on its start platform.
    SneakersParent* Spawn(const std::string& type = "Player") {
        Put("levels", "L", gametest::LevelJson({gametest::Lane(type, 8)}, true));
        Templates::Instantiate(Templates::Load("Hub"));
        GameObject* copy = Templates::Instantiate(Templates::LoadLevel("L"));
        _road = copy->GetComponent<Level>()->Roads.at(0).Get();
        SneakersParent* walker = SneakersParent::SpawnPlain(_road);
        FinishController::BootsSpawned(walker);
        Frames(10);  // settle on the start platform
        for (Sneaker* s : {walker->_leftSneaker.Get(), walker->_rightSneaker.Get()})
            s->SneakerMover->JumpComplete.Add(this, 0, [this](SneakerMover* m) {
                _landed.push_back({m, FindIndex(m->MyPlatform.Get())});
            });
        GameController::SetIsGameStarted(true);
        return walker;
    }
    int FindIndex(const Platform* p) const {
        for (std::size_t i = 0; i < _road->Platforms.size(); ++i)
            if (_road->Platforms[i].Get() == p) return static_cast<int>(i);
        return -1;
    }
    static SneakerMover* L(SneakersParent* w) { return w->_leftSneaker->SneakerMover.Get(); }
    static SneakerMover* R(SneakersParent* w) { return w->_rightSneaker->SneakerMover.Get(); }
    /// Runs frames until pred holds (at most n); true when it held.
    static bool FramesUntil(int n, const std::function<bool()>& pred) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            if (pred()) return true;
        }
        return false;
    }

    struct Landing {
        SneakerMover* mover;
        int platform;  // index of MyPlatform at the landing, -1 when none
    };
    bool _held = false;
    Road* _road = nullptr;
    std::vector<Landing> _landed;
};

TEST_F(StepControllerTest, ThePressStartsWithTheRearSneaker) {
    struct Case {
        float leftBack;  // how far the left sneaker stands behind the right one, units
        bool leftFirst;
    };
    for (const Case c : {Case{0.3f, true}, Case{-0.3f, false}, Case{0.0f, false}}) {
        gametest::ResetGame();
        PointerSource::IsHeld = [this] { return _held; };
        SneakersParent* w = Spawn();
        Sneaker* left = w->_leftSneaker.Get();
        left->SetPosition(left->Position() - Vector3{c.leftBack, 0, 0});
        _held = true;
        Frames(2);  // the press, then the sequence starts
        EXPECT_EQ(L(w)->IsJumping, c.leftFirst) << c.leftBack;
        EXPECT_EQ(R(w)->IsJumping, !c.leftFirst) << c.leftBack;
        _held = false;
        Frames(1);
    }
}

TEST_F(StepControllerTest, HoldingLeapfrogsOnePlatformBeyondTheLeadingSneaker) {
    SneakersParent* w = Spawn();
    _held = true;
    ASSERT_TRUE(FramesUntil(200, [&] { return _landed.size() >= 5; }));
    // Right first (both level with the target), then alternating, each landing one
    // platform beyond the other sneaker's.
    const SneakerMover* expected[] = {R(w), L(w), R(w), L(w), R(w)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(_landed[i].mover, expected[i]) << i;
        EXPECT_EQ(_landed[i].platform, i + 1) << i;
    }
    // One step lasts 0.3 s: five steps take about 1.5 s of held screen.
    EXPECT_NEAR(Time::GameTime(), 10 * kFrame + 1.5f, 0.1f);
}

TEST_F(StepControllerTest, ALandingWhileTheOtherSneakerMovesOrdersNothing) {
    SneakersParent* w = Spawn();
    _held = true;
    Frames(2);  // the right sneaker steps first
    ASSERT_TRUE(R(w)->IsJumping);
    L(w)->Jump();  // the left one is sent off too, outside the chain
    Frames(1);
    const eng::Sequence leftMove = L(w)->ActiveMove();
    ASSERT_TRUE(FramesUntil(30, [&] { return !_landed.empty(); }));
    EXPECT_EQ(_landed[0].mover, R(w));
    EXPECT_TRUE(L(w)->ActiveMove() == leftMove);  // not restarted by the landing
}

TEST_F(StepControllerTest, AReleaseInMidStepDropsWithinATenthAndChainsNothing) {
    SneakersParent* w = Spawn();
    int drops = 0;
    float droppedAt = -1;
    SneakerMover::Step.Add(this, 1, [&] {
        ++drops;
        droppedAt = Time::GameTime();
    });
    _held = true;
    Frames(8);  // well into the first step of the right sneaker
    ASSERT_TRUE(R(w)->IsJumping);
    const float x = w->_rightSneaker->Position().x;
    ASSERT_GT(x, 0.3f);
    _held = false;
    Frames(1);
    const float releasedAt = Time::GameTime();
    Frames(60);
    ASSERT_EQ(drops, 1);
    EXPECT_LE(droppedAt - releasedAt, 0.1f + kFrame);
    EXPECT_FALSE(R(w)->IsJumping);
    EXPECT_NEAR(w->_rightSneaker->Position().x, x, 0.15f);  // straight down
    EXPECT_TRUE(_landed.empty());                           // a drop raises no landing
    EXPECT_FALSE(L(w)->IsJumping);
    EXPECT_FALSE(w->baseMovementController->GetIsMoveStarted());
}

TEST_F(StepControllerTest, ADeadControllerOrdersNoStep) {
    SneakersParent* w = Spawn();
    w->WaitDead = true;
    _held = true;
    Frames(3);
    EXPECT_TRUE(w->baseMovementController->IsDead);
    EXPECT_FALSE(L(w)->IsJumping || R(w)->IsJumping);
}

// --- computer walkers ---

struct KillerSpec {
    Vector3 at;  // world position of a 0.3-unit trigger box
    int layer = 8;
    const char* tag = "Killer";
};

class AIDecisionTest : public StepControllerTest {
protected:
    MovementAIController* SpawnAI(float chance) {
        Put("configs", "MovementConfig",
            "{\"_aIMoveChanceBase\":" + std::to_string(chance) +
                ",\"_aIMoveChanceBaseLevelOne\":" + std::to_string(chance) + "}");
        SneakersParent* w = Spawn("AI");
        _walker = w;
        return dynamic_cast<MovementAIController*>(w->baseMovementController.get());
    }
    void Place(const KillerSpec& k) {
        GameObject* go = GameObject::Create("Probe");
        go->SetLayer(k.layer);
        go->SetTag(k.tag);
        go->GetTransform()->SetPosition(k.at);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetSize({0.3f, 0.3f, 0.3f});
        box->SetIsTrigger(true);
        _placed.push_back(go);
    }
    Vector3 LeftAt(Vector3 offset) const { return _walker->_leftSneaker->Position() + offset; }
    Vector3 RightAt(Vector3 offset) const { return _walker->_rightSneaker->Position() + offset; }

    SneakersParent* _walker = nullptr;
    std::vector<GameObject*> _placed;
};

TEST_F(AIDecisionTest, CloseDangerPressesDangerAheadLetsGoFirstRuleWins) {
    MovementAIController* ai = SpawnAI(0.0f);  // no chance to let go by itself
    ASSERT_NE(ai, nullptr);
    const Vector3 up{0, 1, 0};
    struct Case {
        const char* name;
        std::vector<KillerSpec> killers;
        bool press;
    };
    const KillerSpec ahead{LeftAt(up + Vector3{3, 0, 0})};
    const std::vector<Case> cases = {
        {"nothing near", {}, true},
        {"ahead along the road", {ahead}, false},
        {"ahead, rising at 45 degrees", {{RightAt(up + Vector3{2, 2, 0})}}, false},
        {"ahead and slightly outward", {{LeftAt(up + Vector3{3, 0, 1.5f})}}, false},
        {"under the left sneaker, and ahead", {{LeftAt({0, 0.5f, 0})}, ahead}, true},
        {"beside the left sneaker (+z), and ahead", {{LeftAt(up + Vector3{0, 0, 4})}, ahead}, true},
        {"beside the right sneaker (-z), and ahead",
         {{RightAt(up + Vector3{0, 0, -4})}, ahead},
         true},
        {"above the right sneaker, and ahead", {{RightAt({0, 8, 0})}, ahead}, true},
        {"ahead behind a plain platform-layer box",
         {{LeftAt(up + Vector3{1.5f, 0, 0}), 8, "Untagged"}, ahead},
         true},
        {"ahead on another layer", {{LeftAt(up + Vector3{3, 0, 0}), 0}}, true},
        {"a killer beyond the probe's reach", {{LeftAt(up + Vector3{4.5f, 0, 0})}}, true},
    };
    for (const Case& c : cases) {
        for (const KillerSpec& k : c.killers) Place(k);
        EXPECT_EQ(ai->IsPlatformDetected(), c.press) << c.name;
        for (GameObject* go : _placed) Scene::DestroyImmediate(go);
        _placed.clear();
    }
}

TEST_F(AIDecisionTest, TheChanceToLetGoIsTheLevelOneChanceOnLevelOne) {
    Put("configs", "MovementConfig",
        R"({"_aIMoveChanceBase":0.2,"_aIMoveChanceBaseLevelOne":0.7})");
    SneakersParent* w = Spawn("AI");
    auto* ai = dynamic_cast<MovementAIController*>(w->baseMovementController.get());
    ASSERT_NE(ai, nullptr);
    EXPECT_FLOAT_EQ(ai->AiMoveChance(), 0.2f);
    EXPECT_FLOAT_EQ(ai->AiMoveChanceLevelOne, 0.7f);
    Random::InitState(7);
    auto letGoShare = [&] {
        int letGo = 0;
        for (int i = 0; i < 4000; ++i) letGo += ai->IsPlatformDetected() ? 0 : 1;
        return letGo / 4000.0;
    };
    // The level is read at every decision.
    for (const auto& [level, share] : {std::pair{1, 0.7}, std::pair{2, 0.2}, std::pair{1, 0.7}}) {
        PlayerData::SetCurrentLevel(level);
        EXPECT_NEAR(letGoShare(), share, 0.03) << "level " << level;
    }
}

TEST_F(AIDecisionTest, APressThatStaysOnRestartsAfterFiftyMoreTicks) {
    MovementAIController* ai = SpawnAI(0.0f);
    ASSERT_NE(ai, nullptr);
    SneakerMover* right = R(_walker);
    ai->AICalc();  // the press starts: the right sneaker is ordered to step
    ASSERT_TRUE(ai->GetIsMoveStarted());
    const eng::Sequence first = right->ActiveMove();
    ASSERT_TRUE(first.IsValid());
    for (int tick = 1; tick <= 50; ++tick) {
        ai->AICalc();
        ASSERT_TRUE(ai->GetIsMoveStarted()) << tick;
        ASSERT_EQ(ai->GetStopAIController(), tick);
    }
    EXPECT_TRUE(right->ActiveMove() == first);  // no step ordered while counting
    ai->AICalc();                               // the 51st: the press is dropped
    EXPECT_FALSE(ai->GetIsMoveStarted());
    EXPECT_EQ(ai->GetStopAIController(), 0);
    ai->AICalc();  // the 52nd: a fresh first step
    EXPECT_TRUE(ai->GetIsMoveStarted());
    EXPECT_TRUE(right->ActiveMove().IsValid());
    EXPECT_FALSE(right->ActiveMove() == first);
}

TEST_F(AIDecisionTest, AComputerStepLastsLongerByTheSlowdown) {
    SpawnAI(0.0f);
    SneakerMover* right = R(_walker);
    Frames(1);  // AI ticks start pressing
    ASSERT_TRUE(FramesUntil(5, [&] { return right->IsJumping; }));
    const float start = Time::GameTime();
    ASSERT_TRUE(FramesUntil(60, [&] { return !_landed.empty(); }));
    EXPECT_NEAR(Time::GameTime() - start, 0.35f, 1.5f * kFrame);
}

}  // namespace
