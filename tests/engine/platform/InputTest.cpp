/*
 * Sends pointer changes and hand-made SDL events into the engine and checks what Input reports.
 * The pointer cases send their events, run a Frame and then read the state, because changes are
 * taken up frame by frame. Input arrives with y counted from the top and is reported with y from
 * the bottom of the 540 x 960 screen.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/store/Prefs.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

class InputTest : public RenderTestWorld {
protected:
    void TearDown() override {
        // Lift any finger a case left down.
        SDL_Event up{};
        up.type = SDL_FINGERUP;
        up.tfinger.fingerId = 1;
        Platform::HandleEvent(up);
        RenderTestWorld::TearDown();
    }
    // A which of 0 acts as a real mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL itself makes
    // from touches.
    static SDL_Event Mouse(Uint32 type, SDL_TouchID which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = static_cast<Uint32>(which);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 10;
        e.button.y = 20;
        return e;
    }
    // SDL gives finger positions as fractions of the window, not pixels, with y downwards.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x = 0.5f, float y = 0.25f) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(InputTest, OneChangeOfTheHeldStatePerFrame) {
    // Down, up, down between two frames: held, released, held over three frames.
    Input::InjectPointer(true, {1, 1});
    Input::InjectPointer(false, {1, 1});
    Input::InjectPointer(true, {1, 1});
    // The fourth frame has no change left to apply, so the last state, held, stays.
    const bool expected[] = {true, false, true, true};
    for (bool e : expected) {
        Frame();
        EXPECT_EQ(Input::IsPointerHeld(), e);
    }
    Input::InjectPointer(false, {1, 1});
    Frame();
    EXPECT_TRUE(Input::PointerWentUp());
    Frame();
    // The release is reported for one frame only.
    EXPECT_FALSE(Input::PointerWentUp());
}

TEST_F(InputTest, MouseEventsMadeFromTouchesAreIgnored) {
    Platform::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));
    Frame();
    EXPECT_FALSE(Input::IsPointerHeld());
    Platform::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN));
    Frame();
    EXPECT_TRUE(Input::IsPointerHeld());
    EXPECT_FALSE(Input::PointerIsTouch());
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 960 - 20));  // y from the bottom
    Platform::HandleEvent(Mouse(SDL_MOUSEBUTTONUP));
    Frame();
    EXPECT_FALSE(Input::IsPointerHeld());
}

TEST_F(InputTest, OnlyTheFirstFingerIsThePointer) {
    Platform::HandleEvent(Finger(SDL_FINGERDOWN, 1));
    Platform::HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));  // a second finger: ignored
    Frame();
    EXPECT_TRUE(Input::IsPointerHeld());
    EXPECT_TRUE(Input::PointerIsTouch());
    // 0.5 * 540 = 270 across, and 960 - 0.25 * 960 = 720 from the bottom.
    EXPECT_EQ(Input::PointerPosition(), Vector2(270, 720));
    Platform::HandleEvent(Finger(SDL_FINGERUP, 2));   // lifting the second changes nothing
    Platform::HandleEvent(Mouse(SDL_MOUSEBUTTONUP));  // nor does a mouse release meanwhile
    Frame();
    EXPECT_TRUE(Input::IsPointerHeld());
    Platform::HandleEvent(Finger(SDL_FINGERUP, 1));
    Frame();
    EXPECT_FALSE(Input::IsPointerHeld());
}

TEST_F(InputTest, GoingToTheBackgroundRaisesTheFlushEvent) {
    Prefs::OpenInMemory();  // the store is saved after the event; an open one must not trip it
    Prefs::SetInt("levelIndex", 7);
    int raised = 0;
    // The handler refers to the local counter, so it must be removed before the case returns, with
    // the same owner and number as here.
    Platform::WillEnterBackground.Add(this, 1, [&] { ++raised; });
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Platform::HandleEvent(e);
    e.type = SDL_APP_TERMINATING;
    Platform::HandleEvent(e);
    // One for going to the background and one for terminating, which raises the same event.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 7);
    Platform::WillEnterBackground.Remove(this, 1);
    Prefs::Close();
}

}  // namespace
