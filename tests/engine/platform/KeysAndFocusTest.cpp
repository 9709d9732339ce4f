// The keyboard and the window's focus, through SDL's own event queue (the dummy video
// driver: no window, the queue as the game's frame loop pumps it).
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

// The helpers below only put SDL events in the queue. A test sees what they do after a later
// Frame(), and several events pushed before one Frame() are handled in that same frame.
class KeysAndFocusTest : public RenderTestWorld {
protected:
    void SetUp() override {
        RenderTestWorld::SetUp();
        ASSERT_TRUE(Platform::Init({.headless = true}));
        // SDL picks its video driver as the subsystem starts, so the hint has to come before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Starting the subsystems can queue events of its own; dropping them leaves the first
        // Frame() with the test's events alone.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The Esc test's hook holds references to that test's locals, so it must not outlive the
        // test.
        Platform::OnBackPressed = nullptr;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Platform::Shutdown();
        RenderTestWorld::TearDown();
    }
    // SDL_PushEvent copies the event, so a local one will do, and it returns 1 only when the event
    // was queued. A failed ASSERT here leaves this helper, not the test that called it.
    static void Key(bool down, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void Mouse(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 10;
        e.button.y = 20;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(KeysAndFocusTest, SpaceAndReturnHoldThePointerAtTheScreensMiddleWhileHeld) {
    Key(true, SDLK_SPACE);
    Frame();
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_FALSE(Input::PointerIsTouch());
    // Half of a 540 x 960 screen, as a key has no place of its own to report.
    EXPECT_EQ(Input::PointerPosition(), Vector2(270, 480));
    Key(true, SDLK_SPACE, KMOD_NONE, true);  // the key's repeats are no new presses
    // Return goes down while Space already holds the pointer, so the frame reports it held but not
    // newly pressed.
    Key(true, SDLK_RETURN);
    Frame();
    EXPECT_TRUE(Input::IsPointerHeld());
    EXPECT_FALSE(Input::PointerWentDown());
    Key(false, SDLK_SPACE);  // Return still holds it
    Frame();
    EXPECT_TRUE(Input::IsPointerHeld());
    Key(false, SDLK_RETURN);
    Frame();
    EXPECT_TRUE(Input::PointerWentUp());

    // A key and the mouse together: the pointer goes up when the last lets go.
    Mouse(true);
    Key(true, SDLK_SPACE);
    Frame();
    Mouse(false);
    Frame();
    EXPECT_TRUE(Input::IsPointerHeld());
    Key(false, SDLK_SPACE);
    Frame();
    EXPECT_FALSE(Input::IsPointerHeld());
}

TEST_F(KeysAndFocusTest, EscGoesBackWhenTheGameCanAndQuitsWhenItCannot) {
    // The hook's answer decides: true means the game went back by itself, false leaves Esc to
    // quit. An empty hook counts as false.
    struct Case {
        const char* what;
        std::function<bool()> back;
        bool quits;
    };
    int calls = 0;
    const Case cases[] = {
        {"a screen to leave", [&] { return ++calls, true; }, false},
        {"nothing to leave", [&] { return ++calls, false; }, true},
        {"no game hook", nullptr, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Platform::Init({.headless = true}));
        Platform::OnBackPressed = c.back;
        // The lambdas share this one counter by reference, so each case starts it from zero.
        calls = 0;
        Key(true, SDLK_ESCAPE);
        // Press and release arrive in one frame, and a count of exactly 1 shows that the release
        // does not go back a second time.
        Key(false, SDLK_ESCAPE);
        Frame();
        EXPECT_EQ(Platform::ShouldQuit(), c.quits) << c.what;
        EXPECT_EQ(calls, c.back ? 1 : 0) << c.what;
        EXPECT_FALSE(Input::IsPointerHeld()) << c.what;
    }
}

TEST_F(KeysAndFocusTest, CtrlQQuitsAndF11OrAltEnterToggleFullscreen) {
    Key(true, SDLK_q);  // Q alone is nothing
    Frame();
    EXPECT_FALSE(Platform::ShouldQuit());
    Key(true, SDLK_F11);
    Frame();
    EXPECT_TRUE(Platform::IsFullscreen());
    // F11 has just turned fullscreen on, so Alt+Enter is tested turning it off. Without Alt,
    // Return would hold the pointer.
    Key(true, SDLK_RETURN, KMOD_LALT);
    Key(false, SDLK_RETURN, KMOD_LALT);
    Frame();
    EXPECT_FALSE(Platform::IsFullscreen());
    EXPECT_FALSE(Input::IsPointerHeld());  // Alt+Enter is no press
    // One more frame, in case the press was only put off.
    Frame();
    EXPECT_FALSE(Input::IsPointerHeld());
    Key(true, SDLK_q, KMOD_LCTRL);
    Frame();
    EXPECT_TRUE(Platform::ShouldQuit());
}

// Counts the frames its object was updated in.
class UpdateCounter final : public Component {
public:
    const char* TypeName() const override { return "UpdateCounter"; }
    void Update() override { ++updates; }
    int updates = 0;
};

TEST_F(KeysAndFocusTest, AWindowAwayRunsNoFrameUntilItComesBack) {
    auto* counter = GameObject::Create("Counter")->AddComponent<UpdateCounter>();
    for (const Uint8 away :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
        Frame();
        // Both baselines are taken after a settled frame. The frame with the mouse press then adds
        // one update and 1/60 s, and the 30 frames after the window goes away must add nothing,
        // not even the first, which takes the event from the queue.
        const int before = counter->updates;
        const float clock = Time::UnscaledTime();
        Mouse(true);
        Frame();
        ASSERT_TRUE(Input::IsPointerHeld());
        Window(away);
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_TRUE(Platform::IsSuspended()) << int(away);
        EXPECT_EQ(counter->updates, before + 1) << int(away);
        EXPECT_FLOAT_EQ(Time::UnscaledTime(), clock + 1.0f / 60.0f) << int(away);

        // The wait returns once the window is back (or the game is to quit).
        Window(SDL_WINDOWEVENT_FOCUS_GAINED);
        // The event that ends the wait is queued beforehand, since this thread can push nothing
        // while it waits.
        EXPECT_TRUE(Platform::WaitWhileSuspended());
        EXPECT_FALSE(Platform::IsSuspended());
        Frame();
        EXPECT_EQ(counter->updates, before + 2) << int(away);
        // The button held when the window went away was let go of.
        EXPECT_FALSE(Input::IsPointerHeld()) << int(away);
        // The button's real release comes late. The next round's first Frame() takes it in before
        // the baselines are read, so the next Mouse(true) is a new press.
        Mouse(false);
    }
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Quitting ends the wait with true as well, so only ShouldQuit() tells the two endings apart.
    EXPECT_TRUE(Platform::WaitWhileSuspended());
    EXPECT_TRUE(Platform::ShouldQuit());
}

TEST_F(KeysAndFocusTest, LosingTheFocusSavesTheStore) {
    int raised = 0;
    Platform::WillEnterBackground.Add(this, 1, [&] { ++raised; });
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);  // already away: no second save
    Frame();
    EXPECT_EQ(raised, 1);
    // The handler refers to a local, so it is removed under the same owner and number before the
    // test returns. The check above is an EXPECT, so a failure still gets here.
    Platform::WillEnterBackground.Remove(this, 1);
}

}  // namespace
