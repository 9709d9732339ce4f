// The game's own raisers in a running race: a walk into a kill zone, a boost from
// eaten apples and a walk into the finish shake the camera the player sees and flash
// the screen through the shipped camera, with no listener of the test's own.
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/camera/CameraShaker.h"
#include "game/camera/Effector.h"
#include "game/camera/FinishConfetiElement.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Plays short races and checks that the game's own code triggers the camera shake and the screen
// flash. Race loads a level, starts play, unlocks input and stores the shaker, the flash and its
// tint, so a test using those pointers calls it first. Some tests then hold the input and step
// frames until a condition is met, others call the game's static entry points directly. Which
// shake is playing is told from the duration of the active tween, matched against the shaker's
// separate duration fields.
class RaceEffectsTest : public gametest::RaceTest {
protected:
    void Race(const std::string& level) {
        Catalogue({level});
        _screens = true;
        StartScene();
        GameController::StartGameplay();
        ApplicationObserver::LockInput = false;  // as the game screen's start tap does
        _shaker = eng::Camera::Main()->GetGameObject()->GetComponent<CameraShaker>();
        _fx = Effector::Instance();
        ASSERT_NE(_shaker, nullptr);
        ASSERT_NE(_fx, nullptr);
        _tint = _fx->Overlay()->GetComponentInChildren<eng::Image>(true);
    }
    /// How far the camera the player sees strays from its rest in the next n frames.
    float CameraMoves(int n) {
        // Keeps the largest distance over the n frames, because a shake swings back through the
        // rest position and the last frame alone could read near zero.
        float moved = 0;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            // Measured in local space, so movement of a parent of the camera along the track does
            // not count as shake.
            const Vector3 d =
                eng::Camera::Main()->GetTransform()->LocalPosition() - _shaker->RestPosition();
            moved = std::fmax(moved, d.Magnitude());
        }
        return moved;
    }
    static eng::Collider* Zone(const char* tag, Vector3 at) {
        eng::Collider* c = Volume(tag, at);
        // The cast is unchecked and relies on Volume creating a box collider; with another shape
        // this would be undefined behaviour.
        static_cast<eng::BoxCollider*>(c)->SetSize({1.4f, 1.2f, 1.4f});
        return c;
    }
    CameraShaker* _shaker = nullptr;
    Effector* _fx = nullptr;
    eng::Image* _tint = nullptr;
};

TEST_F(RaceEffectsTest, AWalkIntoAKillZoneFlashesRedAndShakesForThePlayersDeath) {
    Race(LevelJson({Lane("Player", 4), Lane("AI", 4)}, true));
    // The box is 1.2 high and centred 0.8 above the platform's position, so it spans 0.2 to 1.4
    // above it, in the way of the walking player.
    Zone("Dead", PlatformOf(0, 2)->GetTransform()->Position() + Vector3{0, 0.8f, 0});
    _held = true;
    // Fails if the player does not reach the zone within 200 frames, so the checks below do not
    // run on a race where nothing happened.
    ASSERT_GT(FramesUntil(200, [] { return Player()->WaitDead; }), 0);
    EXPECT_TRUE(_fx->IsShowing());
    // The alpha is left out because the flash may already have begun to fade on the frame where
    // the death is seen.
    EXPECT_EQ(_tint->Color.WithAlpha(1), _fx->_defeatEfectColor.WithAlpha(1));
    ASSERT_TRUE(_shaker->ActiveTween().IsValid());
    // The length identifies the shake for the player's own death, as opposed to the one for a lost
    // race.
    EXPECT_FLOAT_EQ(_shaker->ActiveTween().Duration(), _shaker->_durationPlayedDead);
    EXPECT_GT(CameraMoves(10), 0.05f);
    Frames(60);
    EXPECT_FALSE(_fx->IsShowing());
    // Exact equality on purpose: after a shake the camera has to be put back on its rest position,
    // or small offsets would add up over many shakes.
    EXPECT_EQ(eng::Camera::Main()->GetTransform()->LocalPosition(), _shaker->RestPosition());
}

TEST_F(RaceEffectsTest, AComputerWalkersDeathFlashesButDoesNotShake) {
    Race(LevelJson({Lane("Player", 4), Lane("AI", 4)}, true));
    Frames(2);
    // Calls the death handler directly, with no walk into a zone. No frame runs before the colour
    // check, so the alpha can be compared as well.
    GameController::AiDead(Ai()->_leftSneaker.Get(), false, nullptr);
    EXPECT_TRUE(_fx->IsShowing());
    EXPECT_EQ(_tint->Color, _fx->_defeatEfectColor);
    EXPECT_FALSE(_shaker->ActiveTween().IsValid());
    // Zero over 20 frames also rules out a shake that would start late, which the tween check
    // above could not see.
    EXPECT_EQ(CameraMoves(20), 0.0f);
}

TEST_F(RaceEffectsTest, ApplesEatenOnTheWayStartABoostThatShakesTheCamera) {
    // Two apples to a boost, one on each of the first platforms.
    std::ifstream in(HOPLANE_SOURCE_DIR "/assets/configs/MovementConfig.json");
    std::stringstream config;
    config << in.rdbuf();
    std::string text = config.str();
    const std::string key = "\"_appleToBoost\": 10";
    // The replacement needs this exact text in the shipped config. A missing file or a changed
    // value stops the test here and does not let it run on with the wrong threshold.
    ASSERT_NE(text.find(key), std::string::npos);
    text.replace(text.find(key), key.size(), "\"_appleToBoost\": 2");
    // Stored before Race, so that the changed threshold is in place when the scene starts.
    Put("configs", "MovementConfig", text);
    Race(LevelJson({Lane("Player", 4, {"None", "Apple", "Apple", "Apple", "Apple"})}, true));
    BoosterController* booster = Player()->MyBoosterController.get();
    _held = true;
    bool boostShake = false;
    // The predicate records the shake and also ends the wait on the first boosted frame. The flag
    // can therefore be set on that frame alone, and a shake that starts later fails the check
    // below.
    ASSERT_GT(FramesUntil(300,
                          [&] {
                              if (booster->IsBoostEnable() && _shaker->ActiveTween().IsValid() &&
                                  _shaker->ActiveTween().Duration() == _shaker->_durationBoost)
                                  boostShake = true;
                              return booster->IsBoostEnable();
                          }),
              0);
    EXPECT_TRUE(boostShake) << "the boost shake plays the frame the boost starts";
    // The next landing punches harder under the boost.
    ASSERT_GT(FramesUntil(60,
                          [&] {
                              return _shaker->ActiveTween().IsValid() &&
                                     _shaker->ActiveTween().Duration() ==
                                         _shaker->_durationStepBoost;
                          }),
              0);
    EXPECT_GT(CameraMoves(6), 0.02f);
}

TEST_F(RaceEffectsTest, AComputerWalkersBoostShakesTheCameraToo) {
    Race(LevelJson({Lane("Player", 4), Lane("AI", 4)}, true));
    // Apples are fed until the boost starts, so the test does not depend on how many the config
    // asks for.
    BoosterController* booster = Ai()->MyBoosterController.get();
    while (!booster->IsBoostEnable()) booster->AddApple();
    // Checked with no frame in between: the shake begins inside the AddApple call that starts the
    // boost.
    EXPECT_FLOAT_EQ(_shaker->ActiveTween().Duration(), _shaker->_durationBoost);
    EXPECT_GT(CameraMoves(10), 0.05f);
}

TEST_F(RaceEffectsTest, AWalkIntoTheFinishFlashesTheVictoryAndShakes) {
    Race(LevelJson({Lane("Player", 2)}, true));
    Zone("Finish", PlatformOf(0, 3)->GetTransform()->Position() + Vector3{0, 0.8f, 0});
    // Counts the frames on which the victory flash is seen, not the number of finishes.
    int finished = 0;
    bool finishShake = false;
    _held = true;
    // Flash and shake are sampled on the frames up to the end of the game, since looking only
    // afterwards could miss one already replaced or over.
    ASSERT_GT(FramesUntil(300,
                          [&] {
                              if (_fx->IsShowing() && _tint->Color.WithAlpha(1) ==
                                                          _fx->_victoryEffectColor.WithAlpha(1))
                                  ++finished;
                              if (_shaker->ActiveTween().IsValid() &&
                                  _shaker->ActiveTween().Duration() == _shaker->_durationFinish)
                                  finishShake = true;
                              return !GameController::IsGameStarted();
                          }),
              0);
    EXPECT_EQ(OpenPage(), "FinishPage");
    EXPECT_GT(finished, 0) << "the victory flash shows";
    EXPECT_TRUE(finishShake);
}

TEST_F(RaceEffectsTest, TheFinishArchCelebratesAComputerWalkerWinningAndIdlesAfterTheRestart) {
    Race(LevelJson({Lane("Player", 4), Lane("AI", 4)}, true));
    // The shipped arch, as the levels carry it on each finish platform.
    GameObject* arch =
        Templates::Instantiate(Templates::Load("FinishArch"), PlatformOf(1, 5)->GetTransform());
    ASSERT_NE(arch, nullptr);
    auto* confetti = arch->GetComponentInChildren<FinishConfetiElement>();
    ASSERT_NE(confetti, nullptr);
    // Read before the finish, so that the later Finished state is known to come from the event.
    EXPECT_EQ(confetti->MyState(), FinishConfetiElement::MyEnum::Default);
    // Both shoes are reported straight to the finish handler, so the walker does not have to cross
    // the lane or meet a finish zone.
    FinishController::OnFinishEnter(Ai()->_leftSneaker.Get());
    FinishController::OnFinishEnter(Ai()->_rightSneaker.Get());
    EXPECT_EQ(OpenPage(), "LoosePage") << "the race is lost";
    EXPECT_EQ(confetti->MyState(), FinishConfetiElement::MyEnum::Finished);
    EXPECT_FLOAT_EQ(_shaker->ActiveTween().Duration(), _shaker->_durationDead)
        << "the lost race shakes the camera";
    Frames(20);
    int flying = 0;
    // Adds up the systems of the whole arch, so the test does not depend on how the shipped
    // celebration is divided among them.
    std::vector<eng::ParticleSystem*> systems;
    arch->GetComponentsInChildren(systems);
    for (eng::ParticleSystem* ps : systems) flying += ps->ParticleCount();
    EXPECT_GT(flying, 20);
    GameController::RestartLevel();
    // No frame runs after the restart, so the arch has to switch back during the call itself.
    EXPECT_EQ(confetti->MyState(), FinishConfetiElement::MyEnum::Default);
}

TEST_F(RaceEffectsTest, ABonusLevelSparklesBeforeTheCameraAndTheNextLevelClearsThem) {
    // A bonus level every second level: the first is normal, the second a bonus one.
    Catalogue({LevelJson({Lane("Player", 3)}, true)}, {LevelJson({Lane("Player", 3)}, true)}, 2);
    StartScene();
    // Looked up once under the camera and used across the level changes, so this object has to
    // outlive the levels.
    GameObject* sparkles =
        eng::Camera::Main()->GetTransform()->Find("BonusBackdrop/Sparkles")->GetGameObject();
    auto* ps = sparkles->GetComponent<eng::ParticleSystem>();
    const struct {
        const char* what;
        bool bonus;
    } levels[] = {{"a normal level", false}, {"a bonus level", true}, {"normal again", false}};
    for (const auto& l : levels) {
        // Moves on just when the current level is not of the wanted kind. The first entry is
        // already met, so the button is used twice: to the bonus level and on to the normal one.
        if (l.bonus != LevelGenerator::IsBonusLevelSpawned) GameController::NextLevelButtonCLick();
        ASSERT_EQ(LevelGenerator::IsBonusLevelSpawned, l.bonus) << l.what;
        // Checked before frames run, because the sparkles must switch together with the level.
        EXPECT_EQ(sparkles->ActiveSelf(), l.bonus) << l.what;
        Frames(30);
        // Comparing two booleans covers both directions: particles must exist after 30 frames of a
        // bonus level, and none may be left on a normal one.
        EXPECT_EQ(ps->ParticleCount() > 0, l.bonus) << l.what;
    }
}

}  // namespace
