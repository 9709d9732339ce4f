// The camera's jolts on the shipped main camera: each of the six rows plays its own
// duration, strength and vibrato on the camera the player sees, moves it in the frames
// after it starts and brings it back; a new event cuts the running jolt short from
// the rest position; bad designer values switch a row off.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraMover.h"
#include "game/camera/CameraShaker.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Compares every jolt of the camera shaker, frame by frame, with a reference tween that has the
// same values and the same random seed. A Row holds one jolt's values, ReferencePath plays them on
// a throwaway object, and the test then raises the game event and follows the real camera. The
// random generator is shared, so it is set to this seed right before each of the two runs; a draw
// in between would make the paths differ. The other tests cut jolts short and load a camera with
// bad values.
constexpr std::uint32_t kSeed = 4242;

// One jolt's values for either kind of tween. A punch does not use snapping or fadeOut, so punch
// rows pass false for both.
struct Row {
    bool punch;
    float duration;
    Vector3 strength;
    int vibrato;
    float shape;  // randomness of a shake, elasticity of a punch
    bool snapping, fadeOut;
};

// SetUp only registers the level. Each test starts the scene itself, which lets one of them
// replace the camera template first.
class CameraShakerTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)});
    }
    // Null when there is no main camera or when the shaker sits on another object, so a test that
    // gets a pointer knows it moves the camera that renders.
    CameraShaker* Shaker() {
        eng::Camera* camera = eng::Camera::Main();
        return camera ? camera->GetGameObject()->GetComponent<CameraShaker>() : nullptr;
    }
    // The local path of a reference tween with the row's values, drawn from the same seed.
    static std::vector<Vector3> ReferencePath(const Row& r, Vector3 rest, int frames) {
        // The probe has no parent and no components of its own, so the tween alone decides its
        // path.
        GameObject* probe = GameObject::Create("Probe");
        Transform* t = probe->GetTransform();
        t->SetLocalPosition(rest);
        // Seeded after the probe is made and just before the tween starts, the same point at which
        // the test seeds for the real jolt.
        Random::InitState(kSeed);
        if (r.punch)
            eng::Tweens::PunchPosition(t, r.strength, r.duration, r.vibrato, r.shape);
        else
            eng::Tweens::ShakePosition(t, r.duration, r.strength, r.vibrato, r.shape, r.snapping,
                                       r.fadeOut);
        std::vector<Vector3> path;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Entry i is the position after i + 1 frames, which matches the comparison loop, where
            // a frame also runs before the position is read.
            path.push_back(t->LocalPosition());
        }
        // Destroyed at once, so the probe is gone before the jolt it is compared with begins.
        Scene::DestroyImmediate(probe);
        return path;
    }
};

TEST_F(CameraShakerTest, EachRowPlaysItsOwnValuesOnTheCameraThePlayerSeesAndEndsAtRest) {
    StartScene();
    CameraShaker* shaker = Shaker();
    ASSERT_NE(shaker, nullptr) << "the shaker carries the main camera";
    ASSERT_NE(shaker->GetTransform()->Parent(), nullptr);
    EXPECT_NE(shaker->GetTransform()->Parent()->GetGameObject()->GetComponent<CameraMover>(),
              nullptr)
        << "it sits below the follower";
    // The expected values are read from the live component, so a change of the shipped numbers
    // needs no change here.
    CameraShaker& s = *shaker;
    BoosterController* booster = Player()->MyBoosterController.get();
    const struct Case {
        const char* name;
        Row row;
        std::function<void()> raise;
    } cases[] = {
        {"dead (race lost)",
         {false, s._durationDead, s._strenghtDead, s._vibroDead, s._randomnesDead, s._snappingDead,
          s._fadeOutDead},
         [] { GameController::PlayerDead.Raise(); }},
        {"boost",
         {false, s._durationBoost, s._strenghtBoost, s._vibroBoost, s._randomnesBoost,
          s._snappingBoost, s._fadeOutBoost},
         [] { BoosterController::GlobalBoostEnable.Raise(true); }},
        {"step",
         {true, s._durationStep, s._strenghtStep, s._vibroStep, s._elasticityStep, false, false},
         [] { SneakerMover::Step.Raise(); }},
        {"step under boost",
         {true, s._durationStepBoost, s._strenghtStepBoost, s._vibroStepBoost,
          s._elasticityStepBoost, false, false},
         [booster] {
             // The boost flag is on only while the event is raised, so the shaker has to choose
             // its row inside the handler, and the later cases run without boost.
             booster->SetIsBoostEnable(true);
             SneakerMover::Step.Raise();
             booster->SetIsBoostEnable(false);
         }},
        {"finish",
         {false, s._durationFinish, s._strenghtFinish, s._vibroFinish, s._randomnesFinish,
          s._snappingFinish, s._fadeOutFinish},
         [] { FinishController::GameFinished.Raise(nullptr); }},
        {"player dead",
         {false, s._durationPlayedDead, s._strenghtPlayeDead, s._vibroPlayeDead,
          s._randomnesPlayeDead, s._snappingPlayeDead, s._fadeOutPlayeDead},
         [] { GameController::PlayerDeadShakeInvoke(); }},
    };
    Transform* camera = eng::Camera::Main()->GetTransform();
    const Vector3 rest = shaker->RestPosition();
    for (const Case& c : cases) {
        ASSERT_GT(c.row.duration, 0) << c.name << ": the shipped camera plays every row";
        // Two frames beyond the end let the tween finish and the camera settle: 0.5 s gives 30 + 2
        // = 32 frames.
        const int frames = static_cast<int>(std::ceil(c.row.duration * 60)) + 2;
        // The reference runs first because it advances frames itself; once the event is raised,
        // those frames would use up the real jolt.
        const std::vector<Vector3> want = ReferencePath(c.row, rest, frames);

        Random::InitState(kSeed);
        c.raise();
        ASSERT_TRUE(shaker->ActiveTween().IsValid()) << c.name;
        EXPECT_FLOAT_EQ(shaker->ActiveTween().Duration(), c.row.duration) << c.name;
        float moved = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const Vector3 p = camera->LocalPosition();
            EXPECT_LT((p - want[i]).Magnitude(), 1e-4f) << c.name << " frame " << i;
            moved = std::fmax(moved, (p - rest).Magnitude());
        }
        // Matching the reference is not enough, since two paths that never leave the rest position
        // also match. The camera must get at least a fifth of the strength's length away.
        EXPECT_GT(moved, 0.2f * c.row.strength.Magnitude()) << c.name << ": the camera moved";
        // Compared exactly and not within a tolerance: a small remainder after each jolt would add
        // up over a race.
        EXPECT_EQ(camera->LocalPosition(), rest) << c.name << ": back at rest";
    }
}

TEST_F(CameraShakerTest, ANewEventCutsTheJoltShortFromTheRestPositionAndBoostOffPlaysNothing) {
    StartScene();
    CameraShaker* shaker = Shaker();
    Transform* camera = shaker->GetTransform();
    const Vector3 rest = shaker->RestPosition();

    BoosterController::GlobalBoostEnable.Raise(true);
    // The handle is kept to tell later whether this very tween is still running, was replaced or
    // was killed.
    const eng::Tween boost = shaker->ActiveTween();
    Frames(6);
    ASSERT_NE(camera->LocalPosition(), rest);
    BoosterController::GlobalBoostEnable.Raise(false);  // a boost ending changes nothing
    EXPECT_TRUE(shaker->ActiveTween() == boost);
    EXPECT_TRUE(boost.IsPlaying());

    // A player step during the boost shake: the punch replaces it, from the rest position.
    SneakerMover::Step.Raise();
    EXPECT_FALSE(boost.IsValid()) << "the boost shake is killed";
    // No frame has run since the step was raised, so the return to rest happens inside the event
    // handler, before the punch moves anything.
    EXPECT_EQ(camera->LocalPosition(), rest);
    EXPECT_FLOAT_EQ(shaker->ActiveTween().Duration(), shaker->_durationStep);

    // Many jolts cut short one after another leave no drift.
    for (int i = 0; i < 20; ++i) {
        // Three frames leave the camera off its rest position when the next jolt arrives. A shaker
        // that took its current position as the new rest would wander a little further each time.
        GameController::PlayerDeadShakeInvoke();
        Frames(3);
    }
    Frames(60);
    EXPECT_EQ(camera->LocalPosition(), rest);

    // A step with no player walker plays nothing but still cuts the running jolt.
    GameController::PlayerDead.Raise();
    Frames(4);
    // With the walkers gone there is no player whose boost could decide between the two step rows.
    GameController::DeatroyAllBoots();
    SneakerMover::Step.Raise();
    EXPECT_FALSE(shaker->ActiveTween().IsValid());
    EXPECT_EQ(camera->LocalPosition(), rest);
}

TEST_F(CameraShakerTest, BadDesignerValuesSwitchTheirRowOffWithOneLine) {
    // Three rows carry a negative value (the durations of dead and boost, the vibrato of step) and
    // give the three errors expected below. Finish is valid, and the player-dead row is left out,
    // so it stays zero and is off without an error.
    Put("templates", "GameCamera", R"({"name":"Main Camera","children":[{"name":"Shaker",
        "tag":"GameCamera","components":[{"type":"Camera"},{"type":"CameraShaker",
          "_durationDead":-1,"_strenghtDead":[1,1,1],
          "_durationBoost":-0.3,"_strenghtBoost":[1,0,0],
          "_durationStep":0.2,"_strenghtStep":[0,-0.1,0],"_vibroStep":-4,
          "_durationFinish":0.3,"_strenghtFinish":[0.2,0.2,0]}]}]})");
    // Has to exist before StartScene, because the values are checked and logged while the camera
    // is created.
    LogCapture log;
    StartScene();
    CameraShaker* shaker = Shaker();
    ASSERT_NE(shaker, nullptr);
    EXPECT_EQ(log.Errors().size(), 3u);
    for (const std::string& line : log.Errors())
        EXPECT_NE(line.find("CameraShaker (Shaker)"), std::string::npos) << line;
    const struct {
        const char* name;
        std::function<void()> raise;
        bool plays;
    } cases[] = {
        {"dead", [] { GameController::PlayerDead.Raise(); }, false},
        {"boost", [] { BoosterController::GlobalBoostEnable.Raise(true); }, false},
        {"step", [] { SneakerMover::Step.Raise(); }, false},
        {"finish", [] { FinishController::GameFinished.Raise(nullptr); }, true},
        {"player dead (all zero)", [] { GameController::PlayerDeadShakeInvoke(); }, false}};
    for (const auto& c : cases) {
        c.raise();
        // Read straight after the event, before a frame runs, so a short jolt cannot have ended
        // already.
        EXPECT_EQ(shaker->ActiveTween().IsValid(), c.plays) << c.name;
        // 30 frames are 0.5 s, longer than the finish row's 0.3 s, so the camera must be back at
        // zero, the template's position.
        Frames(30);
        EXPECT_EQ(shaker->GetTransform()->LocalPosition(), Vector3{}) << c.name;
    }
}

}  // namespace
