#pragma once
// A race with the game's screens: the shipped screen templates, the null renderer, the
// UI and the pointer clean, and the hub reading the engine's pointer as in the game.
// Taps go through the engine's own input path.
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameController.h"
#include "game/core/PointerSource.h"
#include "game/walkers/FinishController.h"
#include "tests/game/RaceFixture.h"

namespace gametest {

class ScreenRaceTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        _screens = true;
        eng::Renderer::UseNullBackend();
        eng::Screen::Reset();
        eng::Input::Reset();
        eng::UiSystem::Reset();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
    }
    void TearDown() override {
        eng::Input::Reset();
        eng::UiSystem::Reset();
        RaceTest::TearDown();
    }

    /// A node of the screens by its path under "Screens", or null.
    static eng::GameObject* Find(const std::string& path) {
        eng::GameObject* root = eng::Scene::Find("Screens");
        eng::Transform* t = root ? root->GetTransform()->Find(path) : nullptr;
        return t ? t->GetGameObject() : nullptr;
    }
    /// The centre of an element on the screen, pixels.
    static eng::Vector2 CentreOf(const eng::GameObject* go) {
        eng::UiSystem::BuildFrame();
        eng::Vector2 c[4];
        go->GetComponent<eng::AnchoredRect>()->GetScreenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    /// A finger goes down (or up) at a point and one frame runs.
    static void Finger(bool down, eng::Vector2 at) {
        eng::Input::InjectMove(at);
        eng::Input::InjectPointer(down, at, true);
        Frames(1);
    }
    /// A tap (press, then release on the next frame) on an element.
    static void Tap(const eng::GameObject* go) {
        ASSERT_NE(go, nullptr);
        const eng::Vector2 at = CentreOf(go);
        Finger(true, at);
        Finger(false, at);
    }
    /// A tap in the middle of the waiting screen: the race starts.
    static void TapToStart() {
        Frames(40);
        const eng::Vector2 c{eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f};
        Finger(true, c);
        Finger(false, c);
        ASSERT_TRUE(GameController::IsGameStarted());
    }
    /// The player's sneakers both reach the finish.
    static void Win() {
        FinishController::OnFinishEnter(Player()->_leftSneaker.Get());
        FinishController::OnFinishEnter(Player()->_rightSneaker.Get());
    }
};

}  // namespace gametest
