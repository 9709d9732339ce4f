// Esc (the back key) on the game's screens, pressed through SDL's event queue as the
// platform hands it to the game, and a window losing the focus in a race.
#include "game/screens/BackKey.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/Platform.h"
#include "game/core/RacePause.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/PausePanel.h"
#include "game/screens/SettingsPanel.h"
#include "game/screens/ShopPage.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Runs the race scene on a headless platform while SDL's event queue stays real, so a test pushes
// an event and steps a frame for the game to act on it.
class BackKeyTest : public gametest::ScreenRaceTest {
protected:
    void SetUp() override {
        ScreenRaceTest::SetUp();
        // A failed ASSERT here leaves SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(eng::Platform::Init({.headless = true}));
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        eng::Platform::OnBackPressed = [] { return BackKey::Press(); };  // as the game does
        Catalogue({LevelJson({Lane("Player", 30), Lane("AI", 30)}, true)});
        StartScene();
        Frames(60);  // the waiting screen's buttons have slid in
    }
    // Undoes SetUp in reverse. The hook goes first, and the queue is flushed so that no unread
    // event reaches the next test.
    void TearDown() override {
        eng::Platform::OnBackPressed = nullptr;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        eng::Platform::Shutdown();
        ScreenRaceTest::TearDown();
    }
    // SDL copies the event into its queue, so the address of the parameter is enough.
    // SDL_PushEvent returns 1 on success, 0 when a filter drops the event and a negative value on
    // error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Key down and key up are queued together and handled in one frame. The second event reuses
    // the first with only its type changed.
    static void Esc() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        Push(e);
        e.type = SDL_KEYUP;
        Push(e);
        Frames(1);
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
        Frames(1);
    }
};

TEST_F(BackKeyTest, EscLeavesTheShopAndQuitsFromTheWaitingScreen) {
    Tap(Find("GamePage/ShopButton"));
    ASSERT_EQ(OpenPage(), "ShopPage");
    Frames(60);
    Esc();
    EXPECT_FALSE(eng::Platform::ShouldQuit());
    Frames(60);  // the panel slides away as after its close button
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_FALSE(GameController::IsGameStarted());
    Esc();
    EXPECT_TRUE(eng::Platform::ShouldQuit());
}

// Each Esc undoes one layer only: the first pauses, the second closes the settings, the third
// resumes the race.
TEST_F(BackKeyTest, EscInARacePausesItResumesItAndClosesTheSettingsFirst) {
    TapToStart();
    Esc();
    EXPECT_TRUE(RacePause::IsPaused());
    EXPECT_TRUE(Find("PausePanel")->GetComponent<PausePanel>()->IsShown());
    Tap(Find("PausePanel/Middle/Panel/Back/SettingsButton"));
    ASSERT_TRUE(SettingsPanel::IsShown());
    Esc();  // the panel over the menu closes; the race stays paused
    EXPECT_FALSE(SettingsPanel::IsShown());
    EXPECT_TRUE(RacePause::IsPaused());
    Esc();
    EXPECT_FALSE(RacePause::IsPaused());
    EXPECT_FALSE(eng::Platform::ShouldQuit());
    EXPECT_TRUE(GameController::IsGameStarted());
}

TEST_F(BackKeyTest, EscClosesTheSettingsOverTheWaitingScreenBeforeItQuits) {
    Tap(Find("GamePage/Logo/SettingsButton"));
    ASSERT_TRUE(SettingsPanel::IsShown());
    Esc();
    EXPECT_FALSE(SettingsPanel::IsShown());
    EXPECT_FALSE(eng::Platform::ShouldQuit());
    Esc();
    EXPECT_TRUE(eng::Platform::ShouldQuit());
}

TEST_F(BackKeyTest, TheComputerWalkersStopWhileTheWindowIsAway) {
    TapToStart();
    const auto where = [] {
        // The midpoint of the two sneakers stands for the walker's place, so a step of either foot
        // counts by half.
        return (Ai()->_leftSneaker->Position() + Ai()->_rightSneaker->Position()) * 0.5f;
    };
    const auto moved = [](Vector3 a, Vector3 b) {
        // Adds the distances along x and z and leaves out height. From (1, 0, 2) to (1.2, 3, 2.5)
        // gives 0.2 + 0.5 = 0.7.
        return std::abs(a.x - b.x) + std::abs(a.z - b.z);
    };
    const Vector3 start = where();
    Frames(90);
    ASSERT_GT(moved(start, where()), 0.5f) << "the computer walker walks";
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    // Taken after Window has run its frame, so the loss of focus is already handled and the walker
    // must then stay exactly here.
    const Vector3 away = where();
    Frames(120);
    EXPECT_EQ(where(), away);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(90);
    EXPECT_GT(moved(away, where()), 0.5f) << "and walks on once the window is back";
}

}  // namespace
