// The settings panel, the pause menu and the vibration on the shipped screens, in races
// on test levels through the engine's pointer: the gear of the waiting screen and the
// race's pause button take their press (no race starts, no step), a paused race stands
// still and ends as it would have without the pause, and the phone buzzes at the race's
// moments while vibration is on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerSettings.h"
#include "game/core/RacePause.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/PausePanel.h"
#include "game/screens/SettingsPanel.h"
#include "game/tools/RaceHash.h"
#include "game/walkers/Reviver.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

constexpr const char* kGear = "GamePage/Logo/SettingsButton";
constexpr const char* kPause = "GamePage/GameInfo/PauseButton";
constexpr const char* kResume = "PausePanel/Middle/Panel/Back/ResumeButton";
constexpr const char* kPauseSettings = "PausePanel/Middle/Panel/Back/SettingsButton";
constexpr const char* kDone = "SettingsPanel/Middle/Panel/Back/CloseButton";
constexpr const char* kVibrationSwitch = "SettingsPanel/Middle/Panel/Back/Vibration/Switch";

class PauseScreensTest : public gametest::ScreenRaceTest {
protected:
    void TearDown() override {
        eng::Haptics::Reset();
        ScreenRaceTest::TearDown();
    }
    static bool Stepping(const SneakersParent* w) {
        return w->_leftSneaker->SneakerMover->IsJumping ||
               w->_rightSneaker->SneakerMover->IsJumping;
    }
    static std::string Caption(const char* toggle) {
        GameObject* go = Find(std::string(toggle) + "/Visual/Label/Text");
        return go ? go->GetComponent<eng::Text>()->Value : "";
    }
    static bool PausePanelShown() {
        GameObject* go = Find("PausePanel");
        return go && go->GetComponent<PausePanel>()->IsShown();
    }
    /// Waits until the walker stands still after the start tap's step.
    static void Settle() {
        ASSERT_GT(FramesUntil(120, [] { return !Stepping(Player()); }), 0);
        Frames(5);
    }
};

TEST_F(PauseScreensTest, TheGearOpensTheSettingsWithoutStartingTheRaceAndDoneGoesBack) {
    Catalogue({LevelJson({Lane("Player", 6)}, true)});
    StartScene();
    Frames(40);
    const Vector2 gear = CentreOf(Find(kGear));
    Finger(true, gear);
    EXPECT_FALSE(GameController::IsGameStarted()) << "the press is the gear's";
    Finger(false, gear);
    ASSERT_TRUE(SettingsPanel::IsShown());
    Frames(20);

    // The switches show the store and turn it over; the panel's dim keeps the race waiting.
    EXPECT_EQ(Caption(kVibrationSwitch), "ON");
    Tap(Find(kVibrationSwitch));
    EXPECT_FALSE(PlayerSettings::VibrationOn());
    EXPECT_EQ(Prefs::GetInt(PlayerSettings::KeyVibrationOn, -1), 0);
    EXPECT_EQ(Caption(kVibrationSwitch), "OFF");
    Finger(true, {eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.1f});
    Finger(false, {eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.1f});
    EXPECT_FALSE(GameController::IsGameStarted()) << "a press on the dim starts nothing";

    Tap(Find(kDone));
    EXPECT_FALSE(SettingsPanel::IsShown());
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_FALSE(GameController::IsGameStarted());
    TapToStart();  // the waiting screen takes its tap again
}

TEST_F(PauseScreensTest, ThePauseButtonsPressIsNoStepAndItsClickStopsTheRaceUntilResume) {
    Catalogue({LevelJson({Lane("Player", 8), Lane("AI", 8)}, true)});
    StartScene();
    TapToStart();
    Settle();
    SneakersParent* w = Player();
    const Vector3 at = w->GetTransform()->Position();
    const Vector2 pause = CentreOf(Find(kPause));
    for (int i = 0; i < 10; ++i) Finger(true, pause);  // held on the button
    EXPECT_FALSE(Stepping(w)) << "a press on the pause button does not walk";
    EXPECT_FALSE(RacePause::IsPaused()) << "the click pauses, at the release";
    Finger(false, pause);
    ASSERT_TRUE(RacePause::IsPaused());
    Frames(1);
    EXPECT_TRUE(PausePanelShown());

    // Frozen: the walkers, the clock and the race's tweens; the menu works on real time.
    const Vector3 ai = Ai()->GetTransform()->Position();
    const double time = Time::GameTimeExact();
    Tap(Find(kPauseSettings));
    ASSERT_TRUE(SettingsPanel::IsShown());
    Frames(30);
    EXPECT_NEAR(Find("SettingsPanel/Middle/Panel")->GetTransform()->LocalScale().x, 1.0f, 1e-3f)
        << "the panel's pop ran on real time";
    Tap(Find(kDone));
    EXPECT_FALSE(SettingsPanel::IsShown());
    EXPECT_TRUE(PausePanelShown()) << "back to the pause menu";
    EXPECT_EQ(Ai()->GetTransform()->Position(), ai);
    EXPECT_EQ(w->GetTransform()->Position(), at);
    EXPECT_EQ(Time::GameTimeExact(), time);

    Tap(Find(kResume));
    EXPECT_FALSE(RacePause::IsPaused());
    EXPECT_FALSE(PausePanelShown());
    EXPECT_FALSE(Stepping(w)) << "nor does the press on RESUME";
    Frames(30);
    EXPECT_GT(Time::GameTimeExact(), time);
    // The race goes on under the player's finger.
    Finger(true, {eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f});
    EXPECT_GT(FramesUntil(30, [w] { return Stepping(w); }), 0);
}

TEST_F(PauseScreensTest, APauseAsksForARunningRaceAndEndsWithIt) {
    Catalogue({LevelJson({Lane("Player", 6)}, true)});
    StartScene();
    Frames(40);
    EXPECT_FALSE(RacePause::Request()) << "no race runs on the waiting screen";
    TapToStart();
    std::vector<bool> heard;
    RacePause::PauseChanged.Add(this, 0, [&](bool paused) { heard.push_back(paused); });
    std::vector<bool> hooked;
    RacePause::PauseHook = [&](bool paused) { hooked.push_back(paused); };
    ASSERT_TRUE(RacePause::Request());
    EXPECT_FALSE(RacePause::Request()) << "paused already";
    EXPECT_TRUE(eng::FrameLoop::IsPaused());
    // A race that stops while paused (a menu leaving it) lets the game run again.
    GameController::SetIsGameStarted(false);
    EXPECT_FALSE(RacePause::IsPaused());
    EXPECT_FALSE(eng::FrameLoop::IsPaused());
    RacePause::Resume();  // nothing: not paused
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(hooked, heard);
}

// One race under a finger held from the start tap on: the positions' hash of every frame
// of race time, and how it ended. pauseAt: the race frame after which the pause menu is
// used (SETTINGS, a switch, DONE, RESUME) before the finger goes down again.
struct RaceRun {
    std::vector<std::uint64_t> hashes;
    std::string winner;
    int frames = 0;
    int deaths = 0;
};

class PausedRaceTest : public PauseScreensTest {
protected:
    RaceRun Play(int pauseAt) {
        gametest::ResetGame();
        eng::Screen::Reset();
        eng::Input::Reset();
        eng::UiSystem::Reset();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        StartScene();
        RaceRun run;
        FinishController::GameFinished.Add(this, 0,
                                           [&run](SneakersParent*) { run.winner = "player"; });
        FinishController::AIFinished.Add(this, 0, [&run](SneakersParent*) {
            if (run.winner.empty()) run.winner = "ai";
        });
        // A kill zone over the player's platform 4, gone after the first death.
        eng::Collider* zone = Volume("Dead", {8, 1, 0});
        Reviver::WalkerDied.Add(this, 0, [zone, &run](SneakersParent* w) {
            if (!w || w->IsAI) return;
            ++run.deaths;
            zone->GetGameObject()->SetActive(false);
        });
        Volume("Finish", {22, 1, 0});
        Volume("Finish", {22, 1, -3});
        Frames(40);
        const Vector2 centre{eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f};
        Finger(true, centre);  // starts the race and walks on
        for (int frame = 0; frame < 1500 && GameController::IsGameStarted(); ++frame) {
            if (frame == pauseAt) {
                EXPECT_TRUE(RacePause::Request());
                Finger(false, centre);
                Tap(Find(kPauseSettings));
                Tap(Find(kVibrationSwitch));
                Frames(20);
                Tap(Find(kDone));
                Tap(Find(kResume));
                EXPECT_FALSE(RacePause::IsPaused());
                eng::Input::InjectMove(centre);
                eng::Input::InjectPointer(true, centre, true);
            }
            Frames(1);
            run.hashes.push_back(RaceHash::Positions());
            ++run.frames;
        }
        return run;
    }
};

TEST_F(PausedRaceTest, ARacePausedMidwayEndsAsItWouldHaveWithoutThePause) {
    Catalogue({LevelJson({Lane("Player", 10), Lane("AI", 10)}, true)});
    const RaceRun plain = Play(-1);
    ASSERT_FALSE(plain.winner.empty()) << "the race ends";
    ASSERT_GT(plain.frames, 200);
    ASSERT_EQ(plain.deaths, 1) << "the race holds a death and its respawn";
    for (int at : {1, 17, 100, plain.frames / 2, plain.frames - 2}) {
        SCOPED_TRACE("paused after race frame " + std::to_string(at));
        const RaceRun paused = Play(at);
        EXPECT_EQ(paused.winner, plain.winner);
        EXPECT_EQ(paused.frames, plain.frames);
        EXPECT_EQ(paused.deaths, plain.deaths);
        EXPECT_EQ(paused.hashes, plain.hashes);
    }
}

TEST_F(PauseScreensTest, ThePhoneBuzzesAtStepsDeathsKeysAndTheFinishWhileVibrationIsOn) {
    auto* haptics = static_cast<eng::RecordingHaptics*>(
        eng::Haptics::SetBackend(std::make_unique<eng::RecordingHaptics>()));
    Catalogue({LevelJson({Lane("Player", 14, {"None", "None", "Key"})}, true)});
    StartScene();
    int steps = 0;
    SneakerMover::Step.Add(this, 0, [&steps] { ++steps; });
    int keys = 0;
    CollisionController::Picked.Add(this, 0, [&keys](SneakersParent*, Eat eat) {
        if (eat == Eat::Key) ++keys;
    });
    Frames(40);
    const Vector2 centre{eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f};
    Finger(true, centre);  // starts the race and walks on, over the key
    ASSERT_GT(FramesUntil(300, [&keys] { return keys == 1; }), 0);
    Frames(20);
    const int stepsOn = steps;

    // Off: the walk goes on and the phone keeps still.
    PlayerSettings::SetVibrationOn(false);
    const std::size_t quiet = haptics->Pulses.size();
    Frames(40);
    EXPECT_GT(steps, stepsOn);
    EXPECT_EQ(haptics->Pulses.size(), quiet);
    const int stepsOff = steps;
    PlayerSettings::SetVibrationOn(true);
    Finger(false, centre);
    Frames(60);

    eng::Collider* zone = Volume("Dead");
    CollisionController::BootsTriggerEntered(Player()->_leftSneaker.Get(), *zone);
    zone->GetGameObject()->SetActive(false);
    Frames(120);  // the fresh walker stands at the start
    Win();

    std::vector<int> longer;
    int ticks = 0;
    for (int ms : haptics->Pulses) {
        if (ms == 12)
            ++ticks;
        else
            longer.push_back(ms);
    }
    EXPECT_EQ(ticks, stepsOn + (steps - stepsOff)) << "a tick for every step landed while on";
    EXPECT_EQ(longer, (std::vector<int>{70, 180, 300})) << "key, death, finish";
}

}  // namespace
