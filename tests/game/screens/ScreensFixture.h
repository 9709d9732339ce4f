#pragma once
// A clean game world with the UI running on a 540 x 960 frame, and helpers to build
// pages and buttons in code and to drive the pointer through the engine's own path.
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/GameTestEnv.h"

namespace screenstest {

class ScreensTest : public gametest::GameTest {
protected:
    void SetUp() override {
        gametest::GameTest::SetUp();
        CleanUi();
    }
    void TearDown() override {
        CleanUi();
        gametest::GameTest::TearDown();
    }
    static void CleanUi() {
        eng::InstallEngineSystems();
        eng::FrameLoop::ResetWorld();
        eng::Renderer::UseNullBackend();
        eng::Screen::Reset();
        eng::Input::Reset();
        eng::UiSystem::Reset();
    }
    static void Frame(int n = 1) { gametest::Frames(n); }

    static eng::Canvas* MakeCanvas(const char* name) {
        GameObject* go = GameObject::Create(name);
        return go->AddComponent<eng::Canvas>();
    }
    static eng::AnchoredRect* MakeRect(const char* name, Transform* parent, Vector2 pos,
                                       Vector2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<eng::AnchoredRect>();
        rt->AnchoredPosition = pos;
        rt->SizeDelta = size;
        return rt;
    }
    /// Screen pixels of a point given in canvas units from the canvas centre.
    static Vector2 ScreenOf(const eng::Canvas* c, Vector2 p) {
        const float s = c->ScaleFactor();
        return {eng::Screen::Width() * 0.5f + p.x * s, eng::Screen::Height() * 0.5f + p.y * s};
    }
    /// Sets the pointer (a finger unless told) and runs one frame.
    static void Pointer(bool held, Vector2 screen, bool touch = true) {
        if (held == eng::Input::IsPointerHeld()) eng::Input::InjectMove(screen);
        eng::Input::InjectPointer(held, screen, touch);
        Frame();
    }
};

}  // namespace screenstest
