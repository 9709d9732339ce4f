// Deaths and respawns: the last reached checkpoint, the 1 s plus five frames of a
// death, portals with their SpawnTime, and the revival offer of a bonus level.
#include <vector>

#include "game/walkers/GouseBodyDeadDetector.h"
#include "game/walkers/Portal.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/StartPlatform.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::LaneSpec;
using gametest::LevelJson;

namespace {

// Lane 0: start, P1 plain, P2 checkpoint, P3 portal checkpoint, P4 checkpoint, P5 plain, finish.
std::string PortalLevel() {
    // The computer lane is a copy of the player's that differs only in its type, so platform index
    // i means the same kind of platform on lanes 0 and 1.
    LaneSpec lane;
    lane.type = "Player";
    lane.kinds = {"StartPlatform",      "Platform", "CheckPointPlatform", "CheckPointPlatform",
                  "CheckPointPlatform", "Platform", "FinishPlatform"};
    LaneSpec ai = lane;
    ai.type = "AI";
    // The portals are patched into the finished text, so the patch depends on the exact spelling
    // LevelJson writes. If the start field of a P3 were spelled otherwise, find would return npos
    // and replace would throw std::out_of_range.
    std::string json = LevelJson({lane, ai}, true);
    // P3 of each lane gets its portal.
    for (const std::string name : {"Lane0", "Lane1"}) {
        // For Lane0 this is the text "_startPosition":"#Lane0/P3/Start"; the lane name makes it
        // unique to one platform of one lane.
        const std::string field = R"("_startPosition":"#)" + name + R"(/P3/Start")";
        // The old field stays at the front of its replacement, because the search for the stand
        // below looks for it again as its starting point.
        json.replace(json.find(field), field.size(),
                     field + R"(,"_pointStatus":"Portal","_portal":"#)" + name + R"(/P3/Portal")");
        const std::string stand = R"({"name":"Stand","position":[0,0.5,0]})";
        // The stand's text names neither lane nor platform, so the search starts at this lane's P3
        // field and takes the first stand after it.
        const std::size_t at = json.find(stand, json.find(field));
        // The portal goes in right behind the stand as its sibling; the leading comma keeps the
        // children array valid JSON. Its SpawnTime of 0.25 s is what the portal tests count in
        // frames.
        json.insert(at + stand.size(),
                    R"(,{"name":"Portal","tag":"Portal","position":[0,1,0],"components":[)"
                    R"({"type":"Portal","SpawnTime":0.25,"CheckPointPlatform":"#)" +
                        name + R"(/P3"},{"type":"BoxCollider","isTrigger":true}]})");
    }
    return json;
}

// SetUp only fills the catalogue and counts shakes; no scene runs until a test calls Start or
// StartScene. Tests that need other lanes replace the catalogue before that.
class ReviverTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        Catalogue({PortalLevel()}, {PortalLevel()}, 0);
        GameController::PlayerDeadShake.Add(this, 0, [this] { ++_shakes; });
    }
    // Kept apart from SetUp so that a test can swap the catalogue or add listeners before the
    // scene is built.
    void Start() {
        StartScene();
        GameController::StartGameplay();
    }
    static CheckPointPlatform* Check(std::size_t lane, std::size_t i) {
        // Gives null for a platform that is not a checkpoint, and callers use the result
        // unchecked: pass 2, 3 or 4 on the portal level, and 2 on the lanes of the gap test.
        return dynamic_cast<CheckPointPlatform*>(PlatformOf(lane, i));
    }
    static Portal* PortalOf(std::size_t lane) {
        // Index 3 is the platform PortalLevel gives a portal, so this works only while that level
        // is loaded.
        return Check(lane, 3)->Portal()->GetComponent<Portal>();
    }
    /// Frames until old is gone and the lane's list holds a live walker (at most n), or -1.
    static int FramesUntilReplaced(std::vector<Ref<SneakersParent>>& list, SneakersParent* old,
                                   int n) {
        // The Ref turns false when the walker is destroyed, which a raw pointer cannot show. It is
        // built from old on entry, so call this while the old walker still exists.
        Ref<SneakersParent> gone(old);
        // Both halves matter: the old walker goes some frames before the new one comes, and in
        // between the list may be empty, where front() would be undefined.
        return FramesUntil(n, [&] { return !gone && !list.empty() && list.front(); });
    }
    int _shakes = 0;
};

TEST_F(ReviverTest, AtTheRoadsStartWhenNoCheckpointWasReachedAfterOneSecondAndFiveFrames) {
    Start();
    Ref<SneakersParent> old(Player());
    GameController::Dead(old->_leftSneaker.Get(), false, nullptr);
    EXPECT_TRUE(old->WaitDead);
    EXPECT_TRUE(old->baseMovementController->IsDead);
    EXPECT_EQ(_shakes, 1);
    const int frames = FramesUntilReplaced(GameController::PlayerSneakerParents(), old.Get(), 120);
    // 1 s is 60 frames; the walker comes back at the end of the fifth frame after that.
    EXPECT_GE(frames, 65);
    // 60 frames for the second plus five give 65; the upper bound leaves two frames of slack.
    EXPECT_LE(frames, 67);
    EXPECT_FALSE(old);
    EXPECT_EQ(Player()->GetTransform()->Position(), RoadAt(0)->StartPlatform()->StartPosition());
    EXPECT_FALSE(Player()->WaitDead);
    EXPECT_EQ(Player()->_myRoad.Get(), RoadAt(0));
}

TEST_F(ReviverTest, AtTheLastActivePlainCheckpointNeverAPortalOne) {
    Start();
    // The flags are set by hand instead of walking the lane, so P2, P3 and P4 all count as reached
    // and P4 is the furthest.
    for (std::size_t i : {2u, 3u, 4u}) Check(0, i)->IsActive = true;
    SneakersParent* old = Player();
    GameController::Dead(old->_rightSneaker.Get(), false, nullptr);
    ASSERT_GT(FramesUntilReplaced(GameController::PlayerSneakerParents(), old, 120), 0);
    EXPECT_EQ(Player()->GetTransform()->Position(), Check(0, 4)->StartPosition());
    // A finish counts only for registered walkers: the fresh one is.
    FinishController::OnFinishEnter(Player()->_leftSneaker.Get());
    EXPECT_TRUE(FinishController::IsFinished(Player()->_leftSneaker.Get()));
}

TEST_F(ReviverTest, ASecondDeathReportIsIgnored) {
    Start();
    SneakersParent* old = Player();
    GameController::Dead(old->_leftSneaker.Get(), false, nullptr);
    // The other sneaker belongs to the same walker, whose death is already pending, so this report
    // must start neither a shake nor a second respawn.
    GameController::Dead(old->_rightSneaker.Get(), false, nullptr);
    EXPECT_EQ(_shakes, 1);
    // 90 frames outlast the 65 to 67 of a respawn, so a second one started by the second report
    // would have put another walker in the list by now.
    Frames(90);
    EXPECT_EQ(GameController::PlayerSneakerParents().size(), 1u);
}

TEST_F(ReviverTest, ThroughAPortalThePlayerComesBackAtItsCheckpointAfterSpawnTime) {
    Start();
    SneakersParent* old = Player();
    // The portal's collider is handed straight to the collision code, so the test needs no physics
    // contact and the frame count starts at a known moment.
    CollisionController::BootsTriggerEntered(
        old->_leftSneaker.Get(), *PortalOf(0)->GetGameObject()->GetComponent<eng::BoxCollider>());
    EXPECT_TRUE(Check(0, 3)->IsActive) << "the portal activates its checkpoint";
    EXPECT_TRUE(old->WaitDead);
    ASSERT_NE(old->GouseGO(), nullptr);
    EXPECT_FALSE(old->GouseGO()->ActiveSelf()) << "vanished";
    EXPECT_EQ(_shakes, 0) << "no shake for a portal";
    const int frames = FramesUntilReplaced(GameController::PlayerSneakerParents(), old, 120);
    EXPECT_GE(frames, 20);  // 0.25 s is 15 frames, then five more
    EXPECT_LE(frames, 22);
    EXPECT_EQ(Player()->GetTransform()->Position(), Check(0, 3)->StartPosition());
}

TEST_F(ReviverTest, AComputerWalkerThroughAPortalWaitsTheFullSecond) {
    Start();
    SneakersParent* old = Ai();
    CollisionController::BootsTriggerEntered(
        old->_leftSneaker.Get(), *PortalOf(1)->GetGameObject()->GetComponent<eng::BoxCollider>());
    const int frames = FramesUntilReplaced(GameController::AiSneakerParents(), old, 120);
    // The lane 1 portal has the same SpawnTime of 0.25 s, which would give about 20 frames; 60
    // plus five shows that it is not used for a computer walker.
    EXPECT_GE(frames, 65);
    EXPECT_LE(frames, 67);
    EXPECT_EQ(Ai()->GetTransform()->Position(), Check(1, 3)->StartPosition());
    EXPECT_TRUE(Ai()->IsAI);
    EXPECT_EQ(_shakes, 0);
}

TEST_F(ReviverTest, OnABonusLevelAPlainDeathIsOfferedForRevivalAndAPortalStillRespawns) {
    Catalogue({PortalLevel()}, {PortalLevel()}, 1);  // every level a bonus level
    Start();
    ASSERT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    SneakersParent* old = Player();
    std::vector<SneakersParent*> offered;
    // The vector is declared before the subscription and so is destroyed after it; the lambda
    // holds a reference to it.
    Subscription offers =
        Reviver::ReviveOffered.Listen([&](SneakersParent* w) { offered.push_back(w); });
    GameController::Dead(old->_leftSneaker.Get(), false, nullptr);
    ASSERT_EQ(offered, std::vector<SneakersParent*>{old}) << "offered to the revive screen once";
    // Well past the 67 frames an ordinary respawn may take, so one still on its way would show
    // here.
    Frames(120);
    EXPECT_EQ(Player(), old) << "no respawn of its own";
    Reviver::RespawnPlayer(old, false);  // the revival is taken
    // A limit of 10 frames is enough for the five frames before the fresh walker but not for the
    // second of an ordinary death, so an accepted revival must not wait that second again.
    ASSERT_GT(FramesUntilReplaced(GameController::PlayerSneakerParents(), old, 10), 0);
    SneakersParent* revived = Player();
    CollisionController::BootsTriggerEntered(
        revived->_leftSneaker.Get(),
        *PortalOf(0)->GetGameObject()->GetComponent<eng::BoxCollider>());
    EXPECT_GT(FramesUntilReplaced(GameController::PlayerSneakerParents(), revived, 40), 0);
}

TEST_F(ReviverTest, AKillerTouchingTheGooseBodyKillsAndTheWalkerIsRespawned) {
    // Long plain lanes: the computer walker neither finishes nor meets a checkpoint here.
    Catalogue({LevelJson({gametest::Lane("Player", 12), gametest::Lane("AI", 12)}, true)});
    StartScene();
    Frames(30);  // the rigs settle with the goose above the sneakers
    GameController::StartGameplay();
    // Within one scene the computer walker dies first, then the player.
    const struct {
        bool ai;
        int shakes;  // only the player's death shakes the camera
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases) {
        auto& list =
            c.ai ? GameController::AiSneakerParents() : GameController::PlayerSneakerParents();
        Ref<SneakersParent> old(list.front().Get());
        ASSERT_TRUE(old);
        ASSERT_TRUE(old->GouseGO()->ActiveSelf()) << (c.ai ? "computer" : "player");
        // The counter keeps running across both cases, so each case compares against its value
        // from before the killer.
        const int shakes = _shakes;
        // A killer falls onto the goose's body; the sneakers touch nothing.
        GameObject* killer = GameObject::Create("Killer");
        killer->SetTag("Killer");
        killer->AddComponent<eng::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        // The place is read from the settled rig, and tag, collider and position are all set
        // before a frame runs, so the first physics step already sees a complete killer.
        killer->GetTransform()->SetPosition(old->GouseLine()->Position() + Vector3{0, 0.45f, 0});
        ASSERT_GT(FramesUntil(5, [&] { return old->baseMovementController->IsDead; }), 0)
            << (c.ai ? "computer" : "player");
        // Removed long before the fresh walker appears some 65 frames later, so that it cannot be
        // what the new one meets.
        Scene::Destroy(killer);
        EXPECT_TRUE(old->DeadDetector()->isDead);
        EXPECT_FALSE(old->GouseGO()->ActiveSelf()) << "the body is hidden as at any death";
        EXPECT_EQ(_shakes - shakes, c.shakes);
        ASSERT_GT(FramesUntilReplaced(list, old.Get(), 120), 0) << (c.ai ? "computer" : "player");
        SneakersParent* fresh = list.front().Get();
        EXPECT_EQ(fresh->GetTransform()->Position(),
                  RoadAt(c.ai ? 1 : 0)->StartPlatform()->StartPosition());
        EXPECT_EQ(fresh->IsAI, c.ai);
        EXPECT_FALSE(fresh->DeadDetector()->isDead) << "a fresh detector";
        EXPECT_FALSE(fresh->baseMovementController->IsDead);
    }
}

TEST_F(ReviverTest, AKillerTouchingTheGooseBodyOutsideARaceKillsNobody) {
    Catalogue({LevelJson({gametest::Lane("Player", 12), gametest::Lane("AI", 12)}, true)});
    StartScene();
    Frames(30);  // the rigs settle with the goose above the sneakers
    int died = 0;
    Reviver::WalkerDied.Add(this, 0, [&died](SneakersParent*) { ++died; });
    // The order matters: the second case starts and loses a race, after which the scene can no
    // longer stand for the time before the first tap.
    const struct {
        const char* when;
        bool lose;  // a computer walker has won: the defeat screen is up
    } cases[] = {{"before the start tap", false}, {"after a lost race", true}};
    for (const auto& c : cases) {
        if (c.lose) {
            GameController::StartGameplay();
            Frames(2);
            GameController::AIFinished(true);
            Frames(2);
        }
        // Both cases rest on this one condition: the game is not started, whether not yet or no
        // longer.
        ASSERT_FALSE(GameController::IsGameStarted()) << c.when;
        const int shakes = _shakes;
        for (SneakersParent* w : {Player(), Ai()}) {
            GameObject* killer = GameObject::Create("Killer");
            killer->SetTag("Killer");
            killer->AddComponent<eng::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
            killer->GetTransform()->SetPosition(w->GouseLine()->Position() + Vector3{0, 0.45f, 0});
            // The same five frames within which a killer must kill during a race in the test
            // above, so surviving them means the touch was ignored.
            Frames(5);
            Scene::Destroy(killer);
            EXPECT_FALSE(w->WaitDead) << c.when;
            EXPECT_FALSE(w->baseMovementController->IsDead) << c.when;
            EXPECT_FALSE(w->DeadDetector()->isDead) << c.when;
            EXPECT_TRUE(w->GouseGO()->ActiveSelf()) << c.when;
        }
        EXPECT_EQ(died, 0) << c.when;
        EXPECT_EQ(_shakes, shakes) << c.when << ": no death shake";
    }
}

TEST_F(ReviverTest, ARestartEndsTheRespawnsPendingForTheWalkersItTakesDown) {
    // A death, then the defeat screen's restart before the dead walker came back: the
    // restart's fresh walker is the only one on its lane, for good.
    Catalogue({LevelJson({gametest::Lane("Player", 12), gametest::Lane("AI", 12)}, true)});
    const struct {
        bool ai;
        bool gone;  // restart once the dead walker is removed (the five frames before the
                    // fresh one), else during the first second
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        const std::string what =
            std::string(c.ai ? "computer" : "player") + (c.gone ? ", removed" : ", dying");
        // Each case begins from reset services, so the pointer hook has to be set again before the
        // scene starts.
        Services::ResetAll();
        PointerSource::IsHeld = [this] { return _held; };
        Start();
        auto& list =
            c.ai ? GameController::AiSneakerParents() : GameController::PlayerSneakerParents();
        Ref<SneakersParent> old(list.front().Get());
        if (c.ai)
            GameController::AiDead(old->_leftSneaker.Get(), false, nullptr);
        else
            GameController::Dead(old->_leftSneaker.Get(), false, nullptr);
        // The dead walker is removed after its second, about 60 frames, so 70 is enough to stop in
        // the short gap before the fresh one. The other branch stops halfway through that second.
        if (c.gone)
            ASSERT_GT(FramesUntil(70, [&] { return !old; }), 0) << what;
        else
            Frames(30);
        GameController::RestartLevel();
        // Checked before another frame runs: the restart itself has to put the new walker in the
        // list.
        ASSERT_EQ(list.size(), 1u) << what;
        Ref<SneakersParent> fresh(list.front().Get());
        // Longer than a whole respawn from the start, so one left pending by the death would have
        // fired and added or replaced a walker.
        Frames(90);
        EXPECT_EQ(list.size(), 1u) << what << ": one walker on the lane";
        EXPECT_TRUE(fresh && list.front().Get() == fresh.Get()) << what;
        int walkers = 0;
        // The list alone would miss a walker that was spawned but not registered, so the
        // container's children are counted too. Those pending destruction are skipped, as they can
        // still hang there until the frame ends.
        Transform* boots = GameController::BootsContainer();
        for (int i = 0; i < boots->ChildCount(); ++i)
            walkers += boots->GetChild(i)->GetGameObject()->GetComponent<SneakersParent>() &&
                       !boots->GetChild(i)->GetGameObject()->IsPendingDestroy();
        EXPECT_EQ(walkers, 2) << what << ": one walker per lane under the container";
    }
}

TEST_F(ReviverTest, AWalkerOnNothingForTooLongFallsOutAndComesBackAtItsCheckpoint) {
    // Caught over a gap (here held in the air beside its lane), a walker cannot step: no
    // platform is under either sneaker. It dies as in a kill zone and comes back.
    LaneSpec player = gametest::Lane("Player", 12), ai = gametest::Lane("AI", 12);
    player.kinds[2] = ai.kinds[2] = "CheckPointPlatform";
    Catalogue({LevelJson({player, ai}, true)});
    int died = 0;
    const struct {
        bool ai;
        bool race;  // a race runs
    } cases[] = {{false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        const std::string what =
            std::string(c.ai ? "computer" : "player") + (c.race ? "" : ", no race");
        // The reset comes first in each case, so both listeners and the pointer hook are
        // registered again after it and before the scene starts.
        Services::ResetAll();
        Reviver::WalkerDied.Add(this, 0, [&died](SneakersParent*) { ++died; });
        GameController::PlayerDeadShake.Add(this, 0, [this] { ++_shakes; });
        PointerSource::IsHeld = [this] { return _held; };
        died = 0;
        StartScene();
        Frames(10);
        if (c.race) GameController::StartGameplay();
        auto& list =
            c.ai ? GameController::AiSneakerParents() : GameController::PlayerSneakerParents();
        Ref<SneakersParent> w(list.front().Get());
        Check(c.ai ? 1 : 0, 2)->IsActive = true;
        // Both sneakers are moved, as one left above a platform would still give the walker a
        // place to stand. Kinematic bodies do not fall, so only the lack of a platform can cause
        // the death.
        for (Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()}) {
            s->RigidBody->SetIsKinematic(true);
            s->GetTransform()->SetPosition(s->Position() + Vector3{4, 0, 20});
        }
        // 150 frames leave an hour-glass of 60 beyond the expected 90; without a race the wait
        // runs out and gives -1.
        const int frames = FramesUntil(150, [&] { return died > 0; });
        if (!c.race) {
            EXPECT_EQ(frames, -1) << what << ": nothing happens outside a race";
            EXPECT_FALSE(w->WaitDead || w->baseMovementController->IsDead) << what;
            continue;
        }
        // 1.5 s is 90 frames.
        EXPECT_GE(frames, 88) << what;
        // 1.5 s with two frames of tolerance either way.
        EXPECT_LE(frames, 92) << what;
        EXPECT_TRUE(w->baseMovementController->IsDead) << what;
        EXPECT_EQ(_shakes, c.ai ? 0 : 1) << what << ": a death like any other";
        ASSERT_GT(FramesUntilReplaced(list, w.Get(), 120), 0) << what;
        EXPECT_EQ(list.front()->GetTransform()->Position(), Check(c.ai ? 1 : 0, 2)->StartPosition())
            << what << ": back at the checkpoint";
        // The shake count is compared as an absolute number here, so it returns to zero for the
        // next case.
        _shakes = 0;
    }
}

TEST_F(ReviverTest, ARoadMissingFromTheCheckpointMapLogsAndFallsBackToNone) {
    LogCapture log;
    EXPECT_EQ(CheckPointController::GetLastActiveCheckPoint(nullptr, false), nullptr);
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors().front(), "WTF");
}

}  // namespace
