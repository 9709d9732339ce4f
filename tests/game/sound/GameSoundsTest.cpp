// The game's sounds, heard through the recording backend on real headless races from the
// intro on (the shipped assets, the screen bot pressing through the engine's pointer):
// each sound starts at the frame of the game event it belongs to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/PlayerSettings.h"
#include "game/core/RacePause.h"
#include "game/sound/GameSounds.h"
#include "game/tools/HeadlessPlay.h"
#include "game/walkers/Sneaker.h"
#include "tests/game/GameTestEnv.h"

namespace {

using Cue = GameSounds::Cue;

// Frames at which the game's own events happened in the player's race.
struct Moments {
    // Each list holds frame numbers in the order the events came, with repeats kept when two fall
    // in one frame, so comparing it whole with a sound's frames checks count, order and timing
    // together.
    std::vector<std::int64_t> steps, apples, boosts, deaths, finishes, rivalsHome;
};

// Play resets the game, installs the recorder, loads the intro and runs the races, and the tests
// then read what _recorder collected. FramesOf turns those records into frame lists that can be
// compared with Moments.
class GameSoundsTest : public gametest::GameTest {
protected:
    // Plays races from the intro with the recording backend; moments, if given, collects
    // the frames of the events the sounds belong to.
    std::vector<RaceResult> Play(int races, Moments* moments = nullptr, bool effects = true,
                                 bool music = true) {
        gametest::ResetGame();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        // A fixed seed makes the races repeatable. The race test depends on this, since it needs
        // deaths, boosts and wins to occur.
        eng::Random::InitState(20261224);
        eng::Input::Reset();
        eng::Screen::Reset();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        // Installed before the scene loads, so that sounds started during loading are recorded
        // too. The pointer refers to this backend only, and another Play call sets it anew.
        _recorder = &eng::Audio::UseRecordingBackend();
        // Switched as a player does, in the settings the game reads at start.
        if (!effects) eng::Prefs::SetInt(PlayerSettings::KeySoundOn, 0);
        if (!music) eng::Prefs::SetInt(PlayerSettings::KeyMusicOn, 0);
        GameScene::Register();
        eng::Scene::LoadSceneImmediate(GameScene::kIntro);
        // Heard after the scene's services, which (re)start listening as the game loads.
        std::vector<eng::Subscription> on;
        // Outlives the single callback because the listeners capture it by reference. It remembers
        // the player's last known boost state from one event to the next.
        bool boosted = false;
        auto now = [] { return eng::Time::FrameCount(); };
        auto listen = [&] {
            // GameStarted comes again with every race. Without the check for an empty list, the
            // second race would subscribe a second time and each event would be counted twice.
            if (!moments || !on.empty()) return;
            on.push_back(SneakerMover::Step.Listen([&] { moments->steps.push_back(now()); }));
            on.push_back(CollisionController::Picked.Listen([&](SneakersParent* w, Eat e) {
                if (w && !w->IsAI && e == Eat::Apple) moments->apples.push_back(now());
            }));
            // The event doesn't say whose boost changed, so the player's own controller is asked.
            // Only a change from off to on is stored: player states on, on, off, on give two
            // entries, not three.
            on.push_back(BoosterController::GlobalBoostEnable.Listen([&](bool) {
                SneakersParent* p = GameController::PlayerSneakerParents().empty()
                                        ? nullptr
                                        : GameController::PlayerSneakerParents().front().Get();
                const bool b =
                    p && p->MyBoosterController && p->MyBoosterController->IsBoostEnable();
                if (b && !boosted) moments->boosts.push_back(now());
                boosted = b;
            }));
            // Clearing the flag here lets the first boost after a death count as a new start, even
            // if no event reported the old one ending.
            on.push_back(Reviver::WalkerDied.Listen([&](SneakersParent* w) {
                if (w && !w->IsAI) moments->deaths.push_back(now());
                boosted = false;
            }));
            on.push_back(FinishController::GameFinished.Listen(
                [&](SneakersParent*) { moments->finishes.push_back(now()); }));
            // A rival's arrival counts only while the race is still running, so one that comes
            // home after the race has ended adds no entry.
            on.push_back(FinishController::AIFinished.Listen([&](SneakersParent*) {
                if (GameController::IsGameStarted()) moments->rivalsHome.push_back(now());
            }));
        };
        const eng::Subscription start = GameController::GameStarted.Listen([&] { listen(); });
        return HeadlessPlay::Run(races, true);
    }

    std::vector<std::int64_t> FramesOf(const char* name) const {
        std::vector<std::int64_t> f;
        for (const eng::PlayedSound& p : _recorder->Of(name)) f.push_back(p.frame);
        return f;
    }

    eng::RecordingAudio* _recorder = nullptr;
};

// Checks two ways: the frames of each sound must equal the frames of its event, and the number of
// events must equal the totals in the race results. A listener that missed events would therefore
// fail the second check even if the sounds agreed with it.
TEST_F(GameSoundsTest, ARealRacePlaysEachSoundAtTheFrameOfItsEvent) {
    Moments m;
    const std::vector<RaceResult> races = Play(12, &m);
    ASSERT_EQ(races.size(), 12u);
    int deaths = 0, apples = 0, boosts = 0, wins = 0, losses = 0;
    for (const RaceResult& r : races) {
        deaths += r.deaths;
        apples += r.apples;
        boosts += r.boosts;
        wins += r.playerWon;
        losses += r.aiWon;
    }
    // The races meet every moment checked below.
    ASSERT_GT(deaths, 0);
    // Without these checks, comparing two empty lists further down would pass and prove nothing.
    ASSERT_GT(boosts, 0);
    ASSERT_GT(wins, 0);
    ASSERT_FALSE(m.steps.empty());

    // Steps: one sound per step, left and right by turns from each race's start.
    std::vector<std::int64_t> steps;
    // Runs parallel to steps: the same index gives the frame and the side of one step sound.
    std::vector<std::string> sides;
    for (const eng::PlayedSound& p : _recorder->played)
        if (p.name == "StepLeft" || p.name == "StepRight") {
            steps.push_back(p.frame);
            sides.push_back(p.name);
        }
    EXPECT_EQ(steps, m.steps);
    int alternations = 0;
    // Starts at 1 because each step is compared with the one before it. A change of side adds one
    // and a repeated side adds nothing.
    for (std::size_t i = 1; i < sides.size(); ++i) alternations += sides[i] != sides[i - 1];
    // Not every pair has to differ, because the turns begin anew with each race and may repeat a
    // side there. With 100 steps there are 99 pairs and at least 91 must alternate.
    EXPECT_GT(alternations, static_cast<int>(sides.size()) * 9 / 10);

    EXPECT_EQ(FramesOf("Apple"), m.apples);
    EXPECT_EQ(static_cast<int>(m.apples.size()), apples);
    EXPECT_EQ(FramesOf("BoostStart"), m.boosts);
    // A boost starts two sounds in the same frame, so both lists are compared with the same
    // moments.
    EXPECT_EQ(FramesOf("AppleTenth"), m.boosts);
    EXPECT_EQ(static_cast<int>(m.boosts.size()), boosts);
    EXPECT_EQ(FramesOf("Death"), m.deaths);
    EXPECT_EQ(static_cast<int>(m.deaths.size()), deaths);
    EXPECT_EQ(FramesOf("Finish"), m.finishes);
    EXPECT_EQ(static_cast<int>(m.finishes.size()), wins);
    EXPECT_EQ(FramesOf("Defeat"), m.rivalsHome);
    EXPECT_EQ(static_cast<int>(m.rivalsHome.size()), losses);

    // The boost loop starts with each boost; steps under a boost sound higher.
    const auto loops = _recorder->Of("BoostLoop");
    ASSERT_EQ(loops.size(), m.boosts.size());
    for (const eng::PlayedSound& p : loops) EXPECT_TRUE(p.loop);
    int high = 0;
    // rfind with position 0 matches only at the start of the name, so this takes both step sounds.
    // Those at normal pitch are skipped, and every raised one must have exactly the boost pitch.
    for (const eng::PlayedSound& p : _recorder->played)
        if (p.name.rfind("Step", 0) == 0 && p.pitch > 1.0f) {
            EXPECT_FLOAT_EQ(p.pitch, GameSounds::kBoostStepPitch);
            ++high;
        }
    // Guards the loop above, which would pass without checking anything if no step had been
    // raised.
    EXPECT_GT(high, 0);

    // Races play the race loop, the screens between them theirs; stingers duck it.
    std::vector<std::string> music;
    for (const eng::PlayedSound& p : _recorder->played)
        if (p.music) music.push_back(p.name);
    // Each race needs at least a screens track and a race track, so 12 races give 24 or more. The
    // assertion also makes reading the first two entries below valid.
    ASSERT_GE(music.size(), 2u * races.size());
    EXPECT_EQ(music.front(), GameSounds::kScreensMusic);
    EXPECT_EQ(music[1], GameSounds::kRaceMusic);
    EXPECT_GE(_recorder->ducks, wins + losses);
}

TEST_F(GameSoundsTest, AMutedGamePlaysAndLoadsNothing) {
    Play(2, nullptr, false, false);
    EXPECT_TRUE(_recorder->played.empty());
    EXPECT_TRUE(_recorder->names.empty()) << "a muted game decodes nothing";
    EXPECT_EQ(_recorder->music, "");
}

// Starts muted, so anything recorded later comes from the switches themselves. Turning a switch on
// has to load and start sound at once, without a new scene load.
TEST_F(GameSoundsTest, TheSwitchStopsAndRestartsWhatItTurnsOff) {
    Play(1, nullptr, false, false);
    const std::size_t before = _recorder->played.size();
    PlayerSettings::SetSoundOn(true);
    PlayerSettings::SetMusicOn(true);
    EXPECT_EQ(_recorder->names.size(), static_cast<std::size_t>(Cue::Count)) << "loaded when on";
    EXPECT_EQ(_recorder->music, GameSounds::kScreensMusic) << "the waiting screen's music";
    EXPECT_GT(_recorder->played.size(), before);
    PlayerSettings::SetSoundOn(false);
    PlayerSettings::SetMusicOn(false);
    EXPECT_EQ(_recorder->music, "");
    // Taken after both switches are off. The first button press must leave this count unchanged,
    // and the second, with sound on again, must add exactly one.
    const std::size_t muted = _recorder->played.size();
    FeedbackEvents::ButtonPressed.Raise();
    EXPECT_EQ(_recorder->played.size(), muted);
    PlayerSettings::SetSoundOn(true);
    FeedbackEvents::ButtonPressed.Raise();
    ASSERT_EQ(_recorder->played.size(), muted + 1);
    EXPECT_EQ(_recorder->played.back().name, "Button");
}

TEST_F(GameSoundsTest, TheWorldIsHeardNearThePlayerOnly) {
    Play(1);
    gametest::Frames(60);  // the next race's walkers are on the waiting screen's level
    SneakersParent* player = GameController::PlayerSneakerParents().front().Get();
    ASSERT_NE(player, nullptr);
    const eng::Vector3 at = player->_leftSneaker->GetTransform()->Position();
    struct Case {
        float distance;
        bool heard;
    };
    // Starts above the volume expected of the first sound, which then sets the mark. Each later
    // audible case must be strictly quieter than the one before.
    float last = 2.0f;
    for (const Case c : {Case{0, true}, Case{GameSounds::kHearing / 2, true},
                         Case{GameSounds::kHearing + 1, false}, Case{1000, false}}) {
        // The recorder keeps everything since Play began, so each case is judged by how much the
        // count grows, not by its total.
        const std::size_t before = _recorder->Of("ObstacleWarning").size();
        FeedbackEvents::ObstacleShook.Raise(at + eng::Vector3{c.distance, 0, 0});
        const auto heard = _recorder->Of("ObstacleWarning");
        ASSERT_EQ(heard.size(), before + (c.heard ? 1 : 0)) << c.distance;
        // An unheard case adds no record, so the last entry, if there is one, would belong to an
        // earlier sound.
        if (!c.heard) continue;
        EXPECT_LT(heard.back().volume, last) << "quieter further away";
        last = heard.back().volume;
    }
}

TEST_F(GameSoundsTest, ARacePausedByThePlayerHoldsTheSoundUntilItResumes) {
    Play(1);
    gametest::Frames(60);
    const eng::Vector2 middle{eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f};
    // Press and release each get a frame of their own, so the game sees the pointer go down and
    // then up.
    for (bool down : {true, false}) {  // a tap on the waiting screen starts the race
        eng::Input::InjectMove(middle);
        eng::Input::InjectPointer(down, middle, true);
        gametest::Frames(1);
    }
    ASSERT_TRUE(GameController::IsGameStarted());
    ASSERT_TRUE(RacePause::Request());
    EXPECT_TRUE(_recorder->paused);
    RacePause::Resume();
    EXPECT_FALSE(_recorder->paused);
}

TEST_F(GameSoundsTest, PauseHoldsTheSoundAndResumeLetsItGo) {
    // This reference is read only until the second call below installs another backend. After that
    // the checks go to next.
    eng::RecordingAudio& r = eng::Audio::UseRecordingBackend();
    eng::Audio::PauseAll();
    EXPECT_TRUE(r.paused);
    EXPECT_TRUE(eng::Audio::IsPaused());
    // A device opened while paused starts paused.
    eng::RecordingAudio& next = eng::Audio::UseRecordingBackend();
    EXPECT_TRUE(next.paused);
    // Also clears the pause that a new backend would otherwise take over, as the check above
    // shows.
    eng::Audio::ResumeAll();
    EXPECT_FALSE(next.paused);
}

TEST_F(GameSoundsTest, HeadlessRunsUseTheNullBackend) {
    // Installed first so that the name checked below can only come from Init replacing the
    // backend, not from one that was already null.
    eng::Audio::UseRecordingBackend();
    ASSERT_TRUE(eng::Platform::Init({.headless = true}));
    EXPECT_STREQ(eng::Audio::Backend().Name(), "null");
    eng::Platform::Shutdown();
}

}  // namespace
