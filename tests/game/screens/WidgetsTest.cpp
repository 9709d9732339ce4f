#include <gtest/gtest.h>
#include <limits>

#include "game/core/LevelGenerator.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/ImageTarget.h"
#include "game/screens/ResetButton.h"
#include "game/screens/Rotators.h"
#include "game/screens/SpriteAnim.h"
#include "game/screens/TextAnimators.h"
#include "tests/game/RaceFixture.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensTest;

/// Within a degree: a frame of a swing is less than half a degree.
::testing::AssertionResult Near(Quaternion actual, Quaternion expected) {
    const float angle = Quaternion::Angle(actual, expected);
    if (angle < 1.0f) return ::testing::AssertionSuccess();
    const Vector3 e = actual.EulerAngles();
    return ::testing::AssertionFailure()
           << angle << " degrees off, at (" << e.x << ", " << e.y << ", " << e.z << ")";
}

class SpriteAnimTest : public ScreensTest {
protected:
    SpriteAnim* Make(std::vector<std::string> frames, float wait, float delay) {
        GameObject* go = GameObject::Create("Anim", MakeCanvas("Canvas")->GetTransform());
        go->SetActive(false);
        image = go->AddComponent<eng::Image>();
        SpriteAnim* a = go->AddComponent<SpriteAnim>();
        a->sprites = std::move(frames);
        a->wait_time = wait;
        a->delay_time = delay;
        go->SetActive(true);
        return a;
    }
    /// The sprite shown after each of n frames, as one string ("C" Circle, "S" Star, "H" Heart).
    std::string Run(int n) {
        std::string seen;
        for (int i = 0; i < n; ++i) {
            Frame();
            seen += image->GetSprite() ? image->GetSprite()->Name.substr(0, 1) : "-";
        }
        return seen;
    }
    eng::Image* image = nullptr;
};

TEST_F(SpriteAnimTest, FrameTimesWithAndWithoutTheFirstFrameHold) {
    // 1/60 s frames; wait 0.09 s flips on every sixth frame.
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        float delay;
        std::string expected;
    };
    const Case cases[] = {
        {"one frame", {"Circle"}, 0, std::string(24, 'C')},
        {"no hold", {"Circle", "Star", "Heart"}, 0, "CCCCCSSSSSSHHHHHHCCCCCCS"},
        // The first frame of a cycle stays up at least 0.25 s (15 frames).
        // The first frame of a cycle stays up at least 0.25 s (15 frames), the first
        // cycle included.
        {"hold",
         {"Circle", "Star", "Heart"},
         0.25f,
         std::string(14, 'C') + std::string(6, 'S') + std::string(6, 'H') + std::string(15, 'C') +
             "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Make(c.frames, 0.09f, c.delay);
        EXPECT_EQ(Run(static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST_F(SpriteAnimTest, StopShowsTheFirstFrameAndPlayContinuesTheCycle) {
    SpriteAnim* a = Make({"Circle", "Star", "Heart"}, 0.09f, 0);
    EXPECT_EQ(Run(6), "CCCCCS");  // Star shown, Heart next
    a->Stop();
    EXPECT_EQ(image->GetSprite()->Name, "Circle");
    EXPECT_EQ(Run(20), std::string(20, 'C'));
    a->Play();
    EXPECT_EQ(image->GetSprite()->Name, "Circle");  // at once
    EXPECT_EQ(Run(6), "CCCCCH");                    // then the frame after the last one shown
}

TEST_F(SpriteAnimTest, BadTimesAndEmptyListsAreHarmless) {
    LogCapture log;
    Make({}, 0.1f, 0);
    Frame(3);
    Make({"Circle", "Star"}, std::numeric_limits<float>::quiet_NaN(), -1);
    EXPECT_EQ(Run(7), "CCCCCSS");  // the defaults: 0.1 s a frame
    EXPECT_TRUE(log.HasError("wait_time"));
    EXPECT_TRUE(log.HasError("delay_time"));
}

TEST_F(ScreensTest, ImageTargetTakesThePointerAndDrawsNothing) {
    eng::Canvas* canvas = MakeCanvas("Canvas");
    GameObject* area =
        MakeRect("TapArea", canvas->GetTransform(), {0, 0}, {600, 600})->GetGameObject();
    auto* target = area->AddComponent<ImageTarget>();
    auto* button = area->AddComponent<ButtonScript>();
    button->button = area->GetTransform();
    int clicks = 0;
    Subscription sub = button->onClick.Listen([&] { ++clicks; });
    Frame();
    EXPECT_FALSE(target->Draws());
    eng::UiMeshBuilder mesh;
    mesh.Begin(960);
    target->Populate(mesh, {});
    EXPECT_TRUE(mesh.Vertices().empty());
    const Vector2 at = ScreenOf(canvas, {250, -250});  // near a corner of the area
    Pointer(true, at);
    Pointer(false, at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreensTest, TextSwingsRunFromTheirRestingRotationEvenWhenHidden) {
    for (bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "victory" : "defeat");
        GameObject* text = GameObject::Create("Text");
        text->GetTransform()->SetLocalRotation(Quaternion::Euler(0, -180, 0));
        if (victory)
            text->AddComponent<VictoryTextAnimator>();
        else
            text->AddComponent<DefeatTextAnimator>();
        text->SetActive(false);  // not shown: it still swings
        Frame(1 + 90);           // the first leg: 1.5 s
        EXPECT_TRUE(
            Near(text->GetTransform()->LocalRotation(), Quaternion::Euler(textswing::kFirst)));
        Frame(89);  // the second leg ends a frame before the repetition starts
        EXPECT_TRUE(
            Near(text->GetTransform()->LocalRotation(), Quaternion::Euler(textswing::kSecond)));
        Frame(46);  // the next repetition starts again from the resting rotation
        EXPECT_TRUE(Near(text->GetTransform()->LocalRotation(),
                         Quaternion::Slerp(Quaternion::Euler(0, -180, 0),
                                           Quaternion::Euler(textswing::kFirst), 0.5f)));
        Scene::Destroy(text);
        Frame();
        EXPECT_EQ(eng::Tweens::Count(), 0);
    }
}

TEST_F(ScreensTest, PreviewSpinsTurnOppositeWaysAndStopWithTheirObject) {
    GameObject* sneaker = GameObject::Create("Sneaker");
    sneaker->AddComponent<SneakerRotator>();
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<BoxRotator>();
    Frame(30);  // a quarter turn of 2 s
    EXPECT_TRUE(Near(sneaker->GetTransform()->LocalRotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(Near(box->GetTransform()->LocalRotation(), Quaternion::Euler(0, -90, 0)));
    Frame(120);  // a whole turn later: the same pose, still turning
    EXPECT_TRUE(Near(sneaker->GetTransform()->LocalRotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_EQ(eng::Tweens::Count(), 2);
    Scene::Destroy(sneaker);
    Scene::Destroy(box);
    Frame();
    EXPECT_EQ(eng::Tweens::Count(), 0);
}

class ResetButtonTest : public gametest::RaceTest {};

TEST_F(ResetButtonTest, ClickRebuildsTheLevelAndStartsTheRace) {
    Catalogue({gametest::LevelJson({gametest::Lane("Player", 4)}, true)});
    StartScene();
    Level* before = LevelGenerator::CurrentLevel.Get();
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(GameController::IsGameStarted());
    GameObject* go = GameObject::Create("Reset");
    auto* button = go->AddComponent<ButtonScript>();
    go->AddComponent<ResetButton>();
    button->onClick.Raise();  // what a tap on it raises
    gametest::Frames(2);
    EXPECT_TRUE(GameController::IsGameStarted());
    ASSERT_NE(LevelGenerator::CurrentLevel.Get(), nullptr);
    EXPECT_NE(LevelGenerator::CurrentLevel.Get(), before);
}

}  // namespace
