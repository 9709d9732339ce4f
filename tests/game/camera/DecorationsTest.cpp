// The scene decorations: the finish confetti, the bonus backdrop switch, the pulsing scaler, the
// spinning light.
#include <cmath>
#include <functional>

#include "engine/app/FrameLoop.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "game/camera/BonusLevelVisualEffects.h"
#include "game/camera/Bouncer.h"
#include "game/camera/FinishConfetiElement.h"
#include "game/camera/LightBackRotation.h"
#include "tests/game/GameTestEnv.h"

namespace {

// Builds each scene decoration from a small JSON template, drives it and reads the resulting
// objects. The backdrop switch and the confetti react to game events, so their tests raise the
// events directly and check which child is active and whether its particles run. The scaler and
// the light move by tweens, so their tests run a set number of frames at 60 a second and compare
// scale or rotation. SetUp installs the engine systems and restarts the tweens before anything is
// spawned.
class DecorationsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::InstallEngineSystems();
        // Drops tweens an earlier test may have left; the light test expects a count of exactly
        // zero at its end.
        eng::Tweens::Reset();
        eng::Tweens::Init();
    }
    void TearDown() override {
        eng::Tweens::Reset();
        GameTest::TearDown();
    }
    GameObject* Spawn(const std::string& name, const std::string& json) {
        // Stored under the name and loaded back by it, so the object is made through the template
        // code, references such as #Back included.
        Put("templates", name, json);
        return Templates::Instantiate(Templates::Load(name));
    }
};

TEST_F(DecorationsTest, BonusBackdropSwitchesOnABonusLevelAndBackOnTheNext) {
    // Stars starts inactive and does not play on awake, so the switch has to activate the object
    // and also start the particles.
    GameObject* root = Spawn("Backdrop", R"({"name":"Backdrop",
        "components":[{"type":"BonusLevelVisualEffects","_defaultBack":"#Back",
                       "_particleSystem":"#Stars:ParticleSystem"}],
        "children":[{"name":"Back"},
                    {"name":"Stars","active":false,"components":[
                      {"type":"ParticleSystem","looping":true,"rateOverTime":40,"playOnAwake":false}]}]})");
    GameObject* back = root->GetTransform()->Find("Back")->GetGameObject();
    GameObject* stars = root->GetTransform()->Find("Stars")->GetGameObject();
    auto* ps = stars->GetComponent<eng::ParticleSystem>();

    LevelGenerator::IsBonusLevelSpawnedEvent.Raise(true);
    EXPECT_FALSE(back->ActiveSelf());
    EXPECT_TRUE(stars->ActiveSelf());
    EXPECT_TRUE(ps->IsPlaying());
    // Ten frames at 40 particles a second make about six, enough to show that it really emits.
    gametest::Frames(10);
    EXPECT_GT(ps->ParticleCount(), 0);

    LevelGenerator::IsBonusLevelSpawnedEvent.Raise(false);
    EXPECT_TRUE(back->ActiveSelf());
    EXPECT_FALSE(stars->ActiveSelf());
    // No frame has run since the event, so the particles must be cleared at once and not left to
    // die out.
    EXPECT_EQ(ps->ParticleCount(), 0);

    // A normal level after a normal level changes nothing; a destroyed switch hears nothing.
    LevelGenerator::IsBonusLevelSpawnedEvent.Raise(false);
    EXPECT_TRUE(back->ActiveSelf());
    Scene::DestroyImmediate(root);
    // A subscription that outlived the object would call into a destroyed component here.
    LevelGenerator::IsBonusLevelSpawnedEvent.Raise(true);
}

TEST_F(DecorationsTest, BouncerSwellsToOnePointTwoSettlesAndRepeats) {
    GameObject* go = Spawn("Pulse", R"({"name":"Pulse","components":[{"type":"Bouncer"}]})");
    Transform* t = go->GetTransform();
    struct Case {
        int frames;  // since the start
        float scale;
    };
    // One cycle is 90 frames, 60 to swell and 30 to settle. Frame 150 is 90 + 60, a second peak,
    // and 450 is five whole cycles, which shows that the timing does not slip.
    const Case cases[] = {{60, 1.2f}, {90, 1.0f}, {150, 1.2f}, {180, 1.0f}, {450, 1.0f}};
    int done = 0;
    for (const Case& c : cases) {
        // The table counts from the start while Frames counts from now, so the runs are 60, 30,
        // 60, 30 and 270.
        gametest::Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(t->LocalScale().x, c.scale, 1e-3f) << "frame " << c.frames;
    }
    // Half way into the swell the in-back ease has dipped below one.
    gametest::Frames(20);
    EXPECT_LT(t->LocalScale().x, 1.0f);
}

TEST_F(DecorationsTest, LightTurnsOnceEveryDurationAboutItsOwnZ) {
    // The tilt of 30 degrees about x separates the light's own z from the world's; without it a
    // spin about the wrong axis would pass.
    GameObject* go = Spawn("Light", R"({"name":"Light","rotation":[30,0,0],
        "components":[{"type":"LightBackRotation","_duration":2}]})");
    Transform* t = go->GetTransform();
    const Quaternion start = t->LocalRotation();
    gametest::Frames(30);  // a quarter turn
    // Multiplying on the right applies the quarter turn in the light's own frame, after the tilt.
    const Quaternion quarter = start * Quaternion::Euler({0, 0, 90});
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot of
    // 0.9999 allows an error of about 1.6 degrees.
    EXPECT_GT(std::fabs(Quaternion::Dot(t->LocalRotation(), quarter)), 0.9999f);
    // 30 + 90 frames are 120, which is the 2 s of _duration.
    gametest::Frames(90);  // a whole turn, and it goes on
    EXPECT_GT(std::fabs(Quaternion::Dot(t->LocalRotation(), start)), 0.9999f);
    gametest::Frames(30);
    EXPECT_GT(std::fabs(Quaternion::Dot(t->LocalRotation(), quarter)), 0.9999f);
    Scene::DestroyImmediate(go);
    // The spin has no end of its own, so destroying the light must also remove its tween.
    EXPECT_EQ(eng::Tweens::Count(), 0);
}

TEST_F(DecorationsTest, ConfettiCelebratesAnyFinishAndIdlesAgainAfterARestart) {
    // Neither system plays on awake, so the component itself has to start the idle one at
    // creation.
    GameObject* root = Spawn("Confetti", R"({"name":"Confetti",
        "components":[{"type":"FinishConfetiElement","_defaultParticle":"#Idle:ParticleSystem",
                       "_finishedParticle":"#Party:ParticleSystem"}],
        "children":[
          {"name":"Idle","components":[{"type":"ParticleSystem","looping":true,"rateOverTime":30,"playOnAwake":false}]},
          {"name":"Party","active":false,"components":[{"type":"ParticleSystem","looping":true,"rateOverTime":60,"playOnAwake":false}]}]})");
    auto* confetti = root->GetComponent<FinishConfetiElement>();
    auto* idle = root->GetTransform()->Find("Idle")->GetGameObject();
    auto* party = root->GetTransform()->Find("Party")->GetGameObject();
    auto* idlePs = idle->GetComponent<eng::ParticleSystem>();
    auto* partyPs = party->GetComponent<eng::ParticleSystem>();
    using State = FinishConfetiElement::MyEnum;
    struct Step {
        const char* what;
        std::function<void()> raise;
        State state;
    };
    // The order matters: each step starts from the state the one before left. The second finish
    // arrives when the state is already Finished and must change nothing.
    const Step steps[] = {
        {"at creation", [] {}, State::Default},
        {"a computer walker finishes", [] { FinishController::AIFinished.Raise(nullptr); },
         State::Finished},
        {"a restart", [] { LevelGenerator::LevelRestart.Raise(); }, State::Default},
        {"the player finishes", [] { FinishController::GameFinished.Raise(nullptr); },
         State::Finished},
        {"a second finish", [] { FinishController::GameFinished.Raise(nullptr); }, State::Finished},
        {"a restart again", [] { LevelGenerator::LevelRestart.Raise(); }, State::Default},
    };
    for (const Step& s : steps) {
        s.raise();
        const bool finished = s.state == State::Finished;
        EXPECT_EQ(confetti->MyState(), s.state) << s.what;
        EXPECT_EQ(party->ActiveSelf(), finished) << s.what;
        EXPECT_EQ(idle->ActiveSelf(), !finished) << s.what;
        eng::ParticleSystem* off = finished ? idlePs : partyPs;
        // Checked before any frame runs, so the side switched off must lose its particles
        // immediately.
        EXPECT_EQ(off->ParticleCount(), 0) << s.what << ": the idle side is cleared";
        // Ten frames give about 5 particles on the idle side (30 a second) and 10 on the party
        // side (60 a second).
        gametest::Frames(10);
        eng::ParticleSystem* on = finished ? partyPs : idlePs;
        EXPECT_TRUE(on->IsPlaying()) << s.what;
        EXPECT_GT(on->ParticleCount(), 0) << s.what;
    }
    // An out-of-range state is the default one.
    confetti->SetMyState(static_cast<State>(7));
    // The last step already left Default, so this shows that the 7 is not stored as it is.
    EXPECT_EQ(confetti->MyState(), State::Default);
    // Destroyed, it hears no more finishes.
    Scene::DestroyImmediate(root);
    FinishController::AIFinished.Raise(nullptr);
    LevelGenerator::LevelRestart.Raise();
}

}  // namespace
