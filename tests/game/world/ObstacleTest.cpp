// Timed obstacles in a running race: the cycles and their start offsets, a level restart
// in mid-cycle, the rest-shorter-than-shake message, kills through the race flow and
// the computer walkers' probes seeing a killer ahead.
#include <cmath>
#include <functional>
#include <string>

#include "game/core/LevelCasher.h"
#include "game/level/LevelCheck.h"
#include "game/tools/HeadlessDemo.h"
#include "game/walkers/MovementAIController.h"
#include "game/world/Pendulum.h"
#include "game/world/PusherPlatform.h"
#include "game/world/PusherProjector.h"
#include "game/world/RotatableCiller.h"
#include "game/world/Spikes.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::LaneSpec;
using gametest::LevelJson;

namespace {

// Test levels: platforms 2 apart along x, their top faces at y 0.5 (LevelJson). An
// obstacle node "Obs" stands on the top face of platform `at` of lane 0, built as the
// level kit builds it (scripts/levelkit/obstacles.py), with the timings given.
struct Timing {
    float offset = 0.1f, pause = 1.0f, duration = 1.0f;
};

std::string F(float v) {
    return std::to_string(v);
}
std::string Top(int at) {
    return "[" + F(2.0f * static_cast<float>(at)) + ",0.5,0]";
}
std::string Times(const Timing& t) {
    return R"("_startOffset":)" + F(t.offset) + R"(,"_pause":)" + F(t.pause) + R"(,"_duration":)" +
           F(t.duration);
}

std::string PendulumNode(int at, const Timing& t) {
    return R"({"name":"Obs","position":)" + Top(at) +
           R"(,"children":[{"name":"Swing","tag":"Killer","layer":8,"position":[0,3.45,0],)"
           R"("rotation":[0,0,-70],"components":[{"type":"Pendulum",)" +
           Times(t) +
           R"(,"_finishTransform":"#Obs/End","_finishMesh":"#Obs/End:MeshRenderer"},)"
           R"({"type":"BoxCollider","isTrigger":true,"size":[0.9,1.1,1.1],"center":[0,-2.9,0]}]},)"
           R"({"name":"End","position":[0,3.45,0],"rotation":[0,0,70],)"
           R"("components":[{"type":"MeshRenderer","mesh":"Sphere"}]}]})";
}

std::string SpikesNode(int at, const Timing& t, const std::string& extra = "") {
    return R"({"name":"Obs","position":)" + Top(at) + R"(,"components":[{"type":"Spikes",)" +
           Times(t) + R"(,"_movementablObj":"#Obs/Bed","_finishTransform":"#Obs/Up")" + extra +
           R"(}],"children":[{"name":"Bed","tag":"Killer","layer":8,"position":[0,-1.4,0],)"
           R"("components":[{"type":"BoxCollider","isTrigger":true,"size":[1,1.2,1.4],"center":[0,0.6,0]},)"
           R"({"type":"SpikesChildren","_spikes":"#Obs:Spikes"}]},{"name":"Up","position":[0,-0.1,0]}]})";
}

std::string PusherNode(int at, const Timing& t, const std::string& extra = "") {
    return R"({"name":"Obs","position":)" + Top(at) +
           R"(,"children":[{"name":"Ram","tag":"Killer","layer":8,"position":[0,0.45,-1.55],)"
           R"("components":[{"type":"PusherPlatform",)" +
           Times(t) + R"(,"_finishTransform":"#Obs/End","_finishMesh":"#Obs/End:MeshRenderer")" +
           extra +
           R"(},{"type":"BoxCollider","isTrigger":true,"size":[0.9,0.9,1.0]}]},)"
           R"({"name":"End","position":[0,0.7,0.15],"components":[{"type":"MeshRenderer"}]}]})";
}

// Rest along the lane, turn across it, rest, turn back along it.
std::string QuarterTurns(const Timing& t) {
    const std::string rest = R"({"IsPause":true,"Duration":)" + F(t.pause) + "}";
    const std::string turn = R"({"Angle":[0,90,0],"Duration":)" + F(t.duration) + "}";
    return "[" + rest + "," + turn + "," + rest + "," + turn + "]";
}

std::string CillerNode(int at, float offset, const std::string& steps) {
    const std::string me = R"("_rotatableCiller":"#Obs/Rotor:RotatableCiller")";
    return R"({"name":"Obs","position":)" + Top(at) +
           R"(,"children":[{"name":"Rotor","tag":"Killer","layer":8,"components":[)"
           R"({"type":"RotatableCiller","_startOffset":)" +
           F(offset) + R"(,"_easyDataRotations":)" + steps +
           R"(}],"children":[{"name":"Arm","tag":"Killer","layer":8,"components":[)"
           R"({"type":"BoxCollider","isTrigger":true,"size":[1.8,0.4,0.12],"center":[0,0.25,0]},{"type":"ChildTrigerEnterCiller",)" +
           me +
           R"(}]},{"name":"PaddleA","tag":"Killer","layer":8,"position":[1.15,0,0],"components":[)"
           R"({"type":"BoxCollider","isTrigger":true,"size":[0.5,1.1,0.14],"center":[0,0.6,0]},{"type":"ChildTrigerEnterCiller",)" +
           me + R"(}]}]}]})";
}

/// A level of the given lanes with one more node under its root.
std::string WithNode(const std::vector<LaneSpec>& lanes, const std::string& node) {
    std::string json = LevelJson(lanes, true);
    json.insert(json.size() - 2, "," + node);
    return json;
}

enum class Kind { Pendulum, Spikes, Pusher, Ciller };
const char* Name(Kind k) {
    switch (k) {
        case Kind::Pendulum:
            return "Pendulum";
        case Kind::Spikes:
            return "Spikes";
        case Kind::Pusher:
            return "PusherPlatform";
        case Kind::Ciller:
            return "RotatableCiller";
    }
    return "";
}

std::string NodeOf(Kind k, int at, const Timing& t) {
    switch (k) {
        case Kind::Pendulum:
            return PendulumNode(at, t);
        case Kind::Spikes:
            return SpikesNode(at, t);
        case Kind::Pusher:
            return PusherNode(at, t);
        case Kind::Ciller:
            return CillerNode(at, t.offset, QuarterTurns(t));
    }
    return "";
}

class ObstacleTest : public gametest::RaceTest {
protected:
    void Start(const std::string& level) {
        Catalogue({level});
        StartScene();
        GameController::StartGameplay();
    }
    static GameObject* Obs() {
        return LevelGenerator::CurrentLevel->GetGameObject()
            ->GetTransform()
            ->Find("Obs")
            ->GetGameObject();
    }
    template <class T>
    static T* Get() {
        return Obs()->GetComponentInChildren<T>(true);
    }
    /// The pose of the kind's moving part: a world position, or a world rotation's
    /// forward and up axes, as one comparable vector pair.
    static std::pair<Vector3, Vector3> Pose(Kind k) {
        Transform* t = nullptr;
        switch (k) {
            case Kind::Pendulum:
                t = Get<Pendulum>()->GetTransform();
                return {t->Right(), t->Up()};
            case Kind::Spikes:
                t = Get<Spikes>()->Moving();
                return {t->Position(), {}};
            case Kind::Pusher:
                t = Get<PusherPlatform>()->Moving();
                return {t->Position(), {}};
            case Kind::Ciller:
                t = Get<RotatableCiller>()->GetTransform();
                return {t->Right(), t->Position()};
        }
        return {};
    }
    static float Away(const std::pair<Vector3, Vector3>& a, const std::pair<Vector3, Vector3>& b) {
        return (a.first - b.first).Magnitude() + (a.second - b.second).Magnitude();
    }
    static bool Cycling(Kind k) {
        switch (k) {
            case Kind::Pendulum:
                return Get<Pendulum>()->MovementTween().IsValid();
            case Kind::Spikes:
                return Get<Spikes>()->MovementTween().IsValid();
            case Kind::Pusher:
                return Get<PusherPlatform>()->MovementTween().IsValid();
            case Kind::Ciller:
                return Get<RotatableCiller>()->Sequence().IsValid();
        }
        return false;
    }
};

// ---------------------------------------------------------------- rests and shakes

TEST_F(ObstacleTest, ARotatingKillerRefusesARestNoLongerThanItsShakeAndKeepsTheRestOfItsList) {
    // Shake 0.25: a rest of 0.2 (and of exactly 0.25) with a shake is dropped with the
    // message; the turn, the rest without a shake and the rest of 0.75 (0.5 + shake) stay.
    const std::string steps =
        R"([{"IsPause":true,"Duration":0.2},{"Angle":[0,90,0],"Duration":0.5},)"
        R"({"IsPause":true,"Duration":0.25},{"IsPause":true,"Duration":0.3,"IsNeedShake":false},)"
        R"({"IsPause":true,"Duration":0.75}])";
    LogCapture log;
    Start(WithNode({gametest::Lane("Player", 6)}, CillerNode(4, 0.1f, steps)));
    Frames(10);
    RotatableCiller* killer = Get<RotatableCiller>();
    ASSERT_TRUE(killer->Sequence().IsValid());
    EXPECT_NEAR(killer->Sequence().Duration(), 0.5f + 0.3f + 0.75f, 1e-4f);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "Время пауры меньше времени шейка (Rotor)"), 2);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ObstacleTest, CyclesOfNoLengthRunWithoutHangingTheFrame) {
    // An empty list, a list whose only rest is refused, and a slide with every time zero.
    const std::string nodes[] = {
        CillerNode(4, 0.0f, "[]"),
        CillerNode(4, 0.0f, R"([{"IsPause":true,"Duration":0.1}])"),
        SpikesNode(4, {0.0f, 0.0f, 0.0f}, R"(,"_shakableObsticle":{"ShakeDuration":0})"),
    };
    for (const std::string& node : nodes) {
        TearDown();
        SetUp();
        Start(WithNode({gametest::Lane("Player", 6)}, node));
        Frames(30);
        EXPECT_NE(Obs(), nullptr);
    }
}

TEST_F(ObstacleTest, SlidingObstaclesSayTheShortRestAndBuildTheirCycleAnyway) {
    struct Case {
        const char* name;
        std::string node;
        float period;  // seconds of one loop (a non-positive rest plays as none)
        int messages;
    };
    const Timing shortRest{0.1f, 0.25f, 0.5f};
    const Timing normal{0.1f, 1.0f, 0.5f};
    const Case cases[] = {
        {"spikes, rest = shake", SpikesNode(4, shortRest), 0.25f + 2 * 0.5f, 1},
        {"pusher, rest = shake", PusherNode(4, shortRest), 0.25f + 2 * 0.5f, 1},
        {"spikes, single pause", SpikesNode(4, normal), 1.0f + 2 * 0.5f, 0},
        {"spikes, double pause", SpikesNode(4, normal, R"(,"_useDoublePause":true)"),
         1.0f + 2 * 0.5f + 0.75f, 0},
        {"pusher, double pause and shake",
         PusherNode(4, normal, R"(,"_useDoublePause":true,"_useDoubleShake":true)"),
         1.0f + 2 * 0.5f + 0.75f + 0.25f, 0},
        {"pusher, double shake alone adds nothing",
         PusherNode(4, normal, R"(,"_useDoubleShake":true)"), 1.0f + 2 * 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LogCapture log;
        Start(WithNode({gametest::Lane("Player", 6)}, c.node));
        Frames(10);
        SlidingObsticle* obstacle = Obs()->GetComponentInChildren<SlidingObsticle>();
        ASSERT_NE(obstacle, nullptr);
        ASSERT_TRUE(obstacle->MovementTween().IsValid());
        EXPECT_NEAR(obstacle->MovementTween().Duration(), c.period, 1e-4f);
        const std::string name = obstacle->GetGameObject()->Name();
        EXPECT_EQ(log.Count(eng::LogLevel::Info, "Время пауры меньше времени шейка (" + name + ")"),
                  c.messages);
    }
}

TEST_F(ObstacleTest, BadDesignerTimesAreRefusedOnceAtLoadAndTheDefaultsKept) {
    // A pause finite as a double but not as a float.
    std::string node =
        SpikesNode(4, {-1.0f, 7.0f, 0.5f}, R"(,"_shakableObsticle":{"ShakeDuration":-0.5})");
    const std::string seven = R"("_pause":)" + F(7.0f);
    node.replace(node.find(seven), seven.size(), R"("_pause":1e39)");
    LogCapture log;
    Start(WithNode({gametest::Lane("Player", 6)}, node));
    Frames(12);
    SlidingObsticle* spikes = Get<Spikes>();
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Spikes"), 3);
    EXPECT_TRUE(log.HasError("_startOffset"));
    EXPECT_TRUE(log.HasError("_pause"));
    EXPECT_TRUE(log.HasError("ShakeDuration"));
    // Defaults: offset 0.1 (so it cycles already), pause 1, shake 0.25.
    ASSERT_TRUE(spikes->MovementTween().IsValid());
    EXPECT_NEAR(spikes->MovementTween().Duration(), 1.0f + 2 * 0.5f, 1e-4f);
}

// ---------------------------------------------------------------- level restart

TEST_F(ObstacleTest, ARestartInMidCycleSnapsEachObstacleBackAndWaitsItsStartOffsetAgain) {
    const Timing t{0.3f, 0.5f, 1.0f};
    for (Kind k : {Kind::Pendulum, Kind::Spikes, Kind::Pusher, Kind::Ciller}) {
        SCOPED_TRACE(Name(k));
        TearDown();
        SetUp();
        Start(WithNode({gametest::Lane("Player", 6)}, NodeOf(k, 4, t)));
        const auto rest = Pose(k);
        Frames(5);
        EXPECT_FALSE(Cycling(k)) << "waits its start offset first";
        Frames(75);  // 1.33 s: half way through the first move
        ASSERT_TRUE(Cycling(k));
        ASSERT_GT(Away(Pose(k), rest), 0.2f) << "moving in mid-cycle";

        GameController::RestartLevel();
        EXPECT_LT(Away(Pose(k), rest), 1e-4f) << "back at rest at once";
        EXPECT_FALSE(Cycling(k));
        Frames(15);  // 0.25 s: still inside the 0.3 s offset
        EXPECT_FALSE(Cycling(k));
        EXPECT_LT(Away(Pose(k), rest), 1e-4f);
        Frames(6);
        EXPECT_TRUE(Cycling(k)) << "the offset has passed";
        Frames(30);  // inside the first rest (offset 0.3 + rest 0.5)
        EXPECT_LT(Away(Pose(k), rest), 0.3f) << "at most the warning shake";
        Frames(60);
        EXPECT_GT(Away(Pose(k), rest), 0.2f) << "moving again";
    }
}

TEST_F(ObstacleTest, ARestartInMidShakePutsTheShakenBaseBack) {
    // The spikes' base shakes, not the spikes: killed in mid-shake it would stay displaced.
    Start(WithNode({gametest::Lane("Player", 6)}, SpikesNode(4, {0.0f, 1.0f, 1.0f})));
    Transform* base = Get<Spikes>()->Shaken();
    const Vector3 rest = base->Position();
    ASSERT_NE(FramesUntil(120, [&] { return (base->Position() - rest).Magnitude() > 0.05f; }), -1);
    GameController::RestartLevel();
    EXPECT_LT((base->Position() - rest).Magnitude(), 1e-5f);
}

// ---------------------------------------------------------------- kills

TEST_F(ObstacleTest, AWalkerTouchedByEachKillerDiesThroughTheRaceFlowAndRespawns) {
    // The obstacle strikes the start platform where the player's walker stands still.
    const Timing t{0.1f, 0.5f, 0.5f};
    for (Kind k : {Kind::Pendulum, Kind::Spikes, Kind::Pusher, Kind::Ciller}) {
        SCOPED_TRACE(Name(k));
        TearDown();
        SetUp();
        int shakes = 0;
        GameController::PlayerDeadShake.Add(this, 0, [&shakes] { ++shakes; });
        Start(WithNode({gametest::Lane("Player", 6)}, NodeOf(k, 0, t)));
        Ref<SneakersParent> first(Player());
        ASSERT_TRUE(first);
        ASSERT_NE(FramesUntil(240, [&] { return first && first->WaitDead; }), -1);
        EXPECT_EQ(shakes, 1) << "the player's death path: Reviver.PlayerDead";
        EXPECT_TRUE(first->baseMovementController->IsDead);
        // A fresh walker at the road's start after 1 s and five frames.
        ASSERT_NE(FramesUntil(90, [&] { return !first && Player(); }), -1);
        EXPECT_FALSE(Player()->WaitDead);
        GameController::PlayerDeadShake.RemoveOwner(this);
    }
}

TEST_F(ObstacleTest, AKillWaitingForTheEndOfTheFrameSparesTheWalkersOfARestart) {
    // A contact, then the restart button in the same frame: the sneakers go back to the
    // pool and serve the restarted walker, which the pending kill must not reach.
    for (Kind k : {Kind::Pendulum, Kind::Ciller}) {
        SCOPED_TRACE(Name(k));
        TearDown();
        SetUp();
        Start(WithNode({gametest::Lane("Player", 6)}, NodeOf(k, 4, {100.0f, 1.0f, 1.0f})));
        Frames(10);
        eng::Collider& trigger = *Player()->_leftSneaker->Trigger.Get();
        if (k == Kind::Pendulum)
            Get<Pendulum>()->TriggerEnter(trigger);
        else
            Get<RotatableCiller>()->TriggerEnter(trigger);
        GameController::RestartLevel();
        GameController::StartGameplay();
        Ref<SneakersParent> fresh(Player());
        Frames(5);
        ASSERT_TRUE(fresh);
        EXPECT_FALSE(fresh->WaitDead);
        EXPECT_FALSE(fresh->baseMovementController->IsDead);
    }
}

TEST_F(ObstacleTest, AKillWaitingForTheEndOfTheFrameSparesAWalkerWhoseRaceEndedMeanwhile) {
    // A contact in the frame a computer walker crosses the finish: by the end of that
    // frame no race runs, and the defeat screen must not see the player die.
    for (Kind k : {Kind::Ciller, Kind::Pendulum}) {
        SCOPED_TRACE(Name(k));
        TearDown();
        SetUp();
        Start(WithNode({gametest::Lane("Player", 6)}, NodeOf(k, 4, {100.0f, 1.0f, 1.0f})));
        Frames(10);
        Ref<SneakersParent> walker(Player());
        int shakes = 0;
        GameController::PlayerDeadShake.Add(this, 0, [&shakes] { ++shakes; });
        eng::Collider& trigger = *walker->_leftSneaker->Trigger.Get();
        if (k == Kind::Pendulum)
            Get<Pendulum>()->TriggerEnter(trigger);
        else
            Get<RotatableCiller>()->TriggerEnter(trigger);
        GameController::SetIsGameStarted(false);
        Frames(5);
        ASSERT_TRUE(walker);
        EXPECT_FALSE(walker->WaitDead);
        EXPECT_FALSE(walker->baseMovementController->IsDead);
        EXPECT_EQ(shakes, 0);
        GameController::PlayerDeadShake.RemoveOwner(this);
    }
}

TEST_F(ObstacleTest, AKillerTouchedOutsideARaceDoesNothing) {
    Start(WithNode({gametest::Lane("Player", 6)}, NodeOf(Kind::Spikes, 0, {0.1f, 0.3f, 0.3f})));
    GameController::SetIsGameStarted(false);
    Ref<SneakersParent> walker(Player());
    Frames(120);  // the spikes rise through the walker and sink again
    ASSERT_TRUE(walker);
    EXPECT_FALSE(walker->WaitDead);
}

TEST_F(ObstacleTest, AComputerWalkerKilledBySpikesDiesThroughItsOwnPath) {
    // Rising 0.27 s after the start, while the rear sneaker still waits on the start platform.
    Start(WithNode({gametest::Lane("AI", 6)}, SpikesNode(0, {0.0f, 0.26f, 0.1f})));
    Ref<SneakersParent> walker(Ai());
    ASSERT_TRUE(walker);
    ASSERT_NE(FramesUntil(60, [&] { return walker && walker->baseMovementController->IsDead; }),
              -1);
    EXPECT_FALSE(walker->WaitDead) << "computer walkers do not use the player's flag";
    ASSERT_NE(FramesUntil(90, [&] { return !walker && Ai(); }), -1);
}

// ---------------------------------------------------------------- computer walkers' probes

TEST_F(ObstacleTest, AComputerWalkerSeesRaisedSpikesAheadAndWaitsUntilTheySink) {
    // The spikes on platform 4 rest raised (their far pose is down): up for 2.75 s, down
    // for 2.75 s.
    const std::string node =
        R"({"name":"Obs","position":[8,0.5,0],"components":[{"type":"Spikes",)"
        R"("_startOffset":0,"_pause":3,"_duration":0.05,"_useDoublePause":true,)"
        R"("_movementablObj":"#Obs/Bed","_finishTransform":"#Obs/Down"}],)"
        R"("children":[{"name":"Bed","tag":"Killer","layer":8,"position":[0,-0.1,0],)"
        R"("components":[{"type":"BoxCollider","isTrigger":true,"size":[1,1.2,1.4],)"
        R"("center":[0,0.6,0]},{"type":"SpikesChildren","_spikes":"#Obs:Spikes"}]},)"
        R"({"name":"Down","position":[0,-1.4,0]}]})";
    // The computer walkers let go by chance too: one fixed draw of chances.
    Random::InitState(3);
    Start(WithNode({gametest::Lane("AI", 6)}, node));
    Ref<SneakersParent> walker(Ai());
    auto lead = [&] {
        SneakersParent* w = walker.Get();
        return w ? std::max(w->_leftSneaker->Position().x, w->_rightSneaker->Position().x) : -1.0f;
    };
    // The probes reach 4 ahead: from platform 2 it sees the bed (x 7.5 to 8.5), lets go,
    // and stays short of it for the 2.5 s the spikes stay up.
    float furthest = 0;
    for (int i = 0; i < 150 && walker; ++i) {
        Frames(1);
        furthest = std::max(furthest, lead());
    }
    ASSERT_TRUE(walker);
    EXPECT_GT(furthest, 1.0f) << "it walked toward the spikes";
    EXPECT_LT(furthest, 7.2f) << "it waits before them";
    auto* ai = dynamic_cast<MovementAIController*>(walker->baseMovementController.get());
    ASSERT_NE(ai, nullptr);
    EXPECT_FALSE(ai->IsPlatformDetected()) << "a killer ahead: let go";
    // Once they have sunk it walks on over them, alive.
    Frames(150);
    ASSERT_TRUE(walker);
    EXPECT_FALSE(ai->IsDead);
    EXPECT_GT(lead(), 9.0f) << "past the spikes";
}

TEST_F(ObstacleTest, TheProbesSeeAKillerAheadOnlyByItsTagOnThePlatformLayer) {
    // A computer walker standing on the start platform, a raised spike bed two platforms
    // ahead (x 3.5 to 4.5, within the 4 units of the probes along the lane).
    struct Case {
        const char* name;
        const char* tag;
        int layer;
        bool seen;
    };
    const Case cases[] = {
        {"a killer on the platform layer", "Killer", 8, true},
        {"a killer on another layer", "Killer", 0, false},
        {"untagged on the platform layer", "Untagged", 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::string node = SpikesNode(2, {100.0f, 1.0f, 1.0f});
        const std::string bed = R"("tag":"Killer","layer":8,"position":[0,-1.4,0])";
        node.replace(node.find(bed), bed.size(),
                     std::string(R"("tag":")") + c.tag + R"(","layer":)" + std::to_string(c.layer) +
                         R"(,"position":[0,0.2,0])");
        Catalogue({WithNode({gametest::Lane("AI", 6)}, node)});
        // The game refuses a level with a killer the probes cannot see; the probes are
        // tried on it as it is given.
        LevelCasher::Init();
        LevelCasher::Levels[LevelComplexity::Easy].assign(
            1, LevelRef{"N0", Templates::LoadLevel("N0")});
        StartScene();  // no race: the walker stands still (its soles held at 0.82)
        Frames(10);
        auto* ai = dynamic_cast<MovementAIController*>(Ai()->baseMovementController.get());
        ASSERT_NE(ai, nullptr);
        int letGo = 0;
        for (int i = 0; i < 50; ++i) letGo += ai->IsPlatformDetected() ? 0 : 1;
        // Seen: let go every time. Unseen: only the rare chance of letting go.
        if (c.seen)
            EXPECT_EQ(letGo, 50);
        else
            EXPECT_LT(letGo, 10);
    }
}

// ---------------------------------------------------------------- the showcase level

TEST_F(ObstacleTest, TheShowcaseLevelPassesTheLevelCheckAndRacesWithoutAnErrorLine) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    LogCapture log;
    const auto level = Templates::LoadLevel("ShowObstacles");
    ASSERT_NE(level, nullptr);
    LevelCheck::Problem problem;
    EXPECT_TRUE(LevelCheck::Check(*level, problem)) << problem.where << ": " << problem.reason;
    Templates::Instantiate(Templates::Load("Hub"));
    const std::vector<DemoLaneResult> lanes = HeadlessDemo::Run("ShowObstacles", true);
    ASSERT_EQ(lanes.size(), 3u);
    // Every kind is there, on every lane, its markers hidden.
    std::vector<Pendulum*> pendulums;
    std::vector<Spikes*> spikes;
    std::vector<PusherPlatform*> pushers;
    std::vector<RotatableCiller*> killers;
    GameObject* root = LevelGenerator::CurrentLevel->GetGameObject();
    root->GetComponentsInChildren(pendulums);
    root->GetComponentsInChildren(spikes);
    root->GetComponentsInChildren(pushers);
    root->GetComponentsInChildren(killers);
    EXPECT_EQ(pendulums.size(), 3u);
    EXPECT_EQ(spikes.size(), 3u);
    EXPECT_EQ(pushers.size(), 3u);
    EXPECT_EQ(killers.size(), 3u);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "шейка"), 0);
}

// ---------------------------------------------------------------- pooled pieces

TEST_F(ObstacleTest, PooledPiecesResetForTheirNextUser) {
    GameObject* go = GameObject::Create("Piece");
    auto* projector = go->AddComponent<PusherProjector>();
    auto* box = go->AddComponent<eng::BoxCollider>();
    auto* dead = go->AddComponent<DeadCollider>();
    box->SetSize({3, 4, 5});
    projector->OnGetInPool();
    EXPECT_EQ(go->GetTransform()->LocalScale(), Vector3::One() * 0.99f);
    dead->OnReturnToPool();
    EXPECT_EQ(box->Size(), Vector3::One());
}

}  // namespace
