// The screen flash on the shipped main camera: the overlay shows at once in the
// occasion's colour over the whole screen, fades, hides after _duration and then runs
// the completion action; a second flash restarts the time and drops the first action.
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/Effector.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Checks the full-screen colour flash on the started game scene. The static show calls reach the
// one live Effector, which shows its overlay, fades the tint, hides it after the duration and runs
// the caller's action. SetUp starts the scene and keeps pointers to the flash and its tint image.
// SecondsUntilHidden then runs frames until the overlay hides, so the tests measure game time and
// can look at each visible frame on the way.
class EffectorTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        Catalogue({LevelJson({Lane("Player", 3)}, true)});
        StartScene();
        _fx = Effector::Instance();
        ASSERT_NE(_fx, nullptr);
        ASSERT_NE(_fx->Overlay(), nullptr);
        _tint = _fx->Overlay()->GetComponentInChildren<eng::Image>(true);
        ASSERT_NE(_tint, nullptr);
    }
    /// Frames until the overlay hides (at most n): the seconds it took, or -1.
    double SecondsUntilHidden(int n, const std::function<void()>& eachFrame = {}) {
        const double start = Time::GameTimeExact();
        for (int i = 0; i < n; ++i) {
            Frames(1);
            // The check comes before the callback, so eachFrame sees only frames in which the
            // overlay is still showing, never the one that hides it.
            if (!_fx->IsShowing()) return Time::GameTimeExact() - start;
            if (eachFrame) eachFrame();
        }
        // Negative, so a flash that never hides fails the callers' lower bound on the time.
        return -1;
    }
    // Both objects belong to the scene. After a test destroys the flash, neither pointer may be
    // used again.
    Effector* _fx = nullptr;
    eng::Image* _tint = nullptr;
};

TEST_F(EffectorTest, EachFlashShowsItsColourOverTheWholeScreenFadesAndHidesAfterItsDuration) {
    EXPECT_FALSE(_fx->IsShowing()) << "hidden until a flash";
    // The expected colours come from the live component, so new shipped colours need no edit here.
    const struct {
        const char* name;
        void (*show)(Effector::Action);
        Color color;
    } cases[] = {{"defeat", &Effector::ShowDefeatEffect, _fx->_defeatEfectColor},
                 {"finish", &Effector::ShowFinishEffect, _fx->_victoryEffectColor},
                 {"boost", &Effector::ShowBoostEffect, _fx->_boostEffectColor}};
    for (const auto& c : cases) {
        int done = 0;
        c.show([&] { ++done; });
        EXPECT_TRUE(_fx->IsShowing()) << c.name;
        EXPECT_EQ(_tint->Color, c.color) << c.name;

        // Drawn over the whole frame, and a tap goes through it.
        eng::UiSystem::BuildFrame();
        const eng::UiDrawItem* drawn = nullptr;
        // The tint is looked up by its graphic pointer in the list just built; drawn stays null
        // when it was not drawn at all.
        for (const eng::UiDrawItem& item : eng::UiSystem::Items())
            if (item.graphic == _tint) drawn = &item;
        ASSERT_NE(drawn, nullptr) << c.name;
        const eng::UiRect& r = drawn->element.rect;
        // The rectangle is in the element's own space, so its corners are turned into pixels
        // before they are compared with the screen's.
        const Vector2 lo = drawn->element.toScreen.Apply(r.Min());
        const Vector2 hi = drawn->element.toScreen.Apply(r.Max());
        EXPECT_NEAR(lo.x, 0, 0.5f);
        EXPECT_NEAR(lo.y, 0, 0.5f);
        EXPECT_NEAR(hi.x, eng::Screen::Width(), 0.5f);
        EXPECT_NEAR(hi.y, eng::Screen::Height(), 0.5f);
        const Vector2 centre{eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f};
        EXPECT_NE(eng::UiSystem::Raycast(centre), _tint->GetGameObject()) << c.name;

        // The tint keeps its colour and fades from its alpha towards nothing.
        std::vector<float> alphas;
        const double shown = SecondsUntilHidden(120, [&] {
            EXPECT_EQ(_tint->Color.WithAlpha(1), c.color.WithAlpha(1)) << c.name;
            alphas.push_back(_tint->Color.a);
            EXPECT_EQ(done, 0) << c.name << ": not before it hides";
        });
        EXPECT_GE(shown, _fx->_duration - 1e-4) << c.name;
        // Time passes in whole frames, so up to two frames of delay are allowed: a duration of 0.4
        // s may take about 0.433 s.
        EXPECT_LE(shown, _fx->_duration + 2 / 60.0 + 1e-4) << c.name;
        // Guards the reads of alphas[1] and back() below and makes sure the fade was seen over
        // many frames.
        ASSERT_GT(alphas.size(), 10u);
        EXPECT_LT(alphas[1], c.color.a) << c.name << ": it moves the frame after it starts";
        for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
        EXPECT_LT(alphas.back(), 0.15f * c.color.a) << c.name;
        EXPECT_EQ(done, 1) << c.name;
        // Half a second more, to show that the action is not run a second time.
        Frames(30);
        EXPECT_EQ(done, 1) << c.name;
    }
}

TEST_F(EffectorTest, ASecondFlashRestartsTheTimeInItsColourAndDropsTheFirstAction) {
    int first = 0, second = 0;
    Effector::ShowDefeatEffect([&] { ++first; });
    Frames(10);
    Effector::ShowFinishEffect([&] { ++second; });
    // Read with no frame in between, so the new flash must reset colour and alpha at once,
    // although the first had been fading for 10 frames.
    EXPECT_EQ(_tint->Color, _fx->_victoryEffectColor) << "full strength again";
    const double shown = SecondsUntilHidden(120);
    // The full duration counts from the second flash. If the first one's timer still ran, the
    // overlay would hide about 0.17 s too early.
    EXPECT_GE(shown, _fx->_duration - 1e-4);
    EXPECT_LE(shown, _fx->_duration + 2 / 60.0 + 1e-4);
    Frames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(EffectorTest, WithoutFadeTheTintHoldsItsColourUntilItHides) {
    // Changed on the live component before the flash starts, so that this flash begins without a
    // fade.
    _fx->_fadeOut = false;
    Effector::ShowDefeatEffect();
    // The whole colour is compared, alpha included, in each visible frame.
    SecondsUntilHidden(120, [&] { EXPECT_EQ(_tint->Color, _fx->_defeatEfectColor); });
    EXPECT_FALSE(_fx->IsShowing());
}

TEST_F(EffectorTest, WithNoFlashInTheSceneTheCallsDoNothing) {
    Scene::DestroyImmediate(_fx->GetGameObject());
    EXPECT_EQ(Effector::Instance(), nullptr);
    int done = 0;
    Effector::ShowDefeatEffect([&] { ++done; });
    Frames(60);
    // The action is dropped and not run, so a caller cannot count on it when the scene has no
    // flash.
    EXPECT_EQ(done, 0);
}

TEST_F(EffectorTest, BadDesignerValuesAreRefusedWithOneLineEach) {
    // The lone # names the flash's own object as the overlay. Hiding that overlay would switch off
    // the component that has to end the flash, so the value is refused.
    Put("templates", "Flash", R"({"name":"Flash","components":[
        {"type":"Effector","_duration":-2,"_effect":"#","_material":"#Tint:Image"}],
        "children":[{"name":"Tint","components":[{"type":"Image"}]}]})");
    // Created before the template is instantiated, since both errors are logged at that moment:
    // the duration first, then the overlay.
    LogCapture log;
    GameObject* go = Templates::Instantiate(Templates::Load("Flash"));
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("bad _duration"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[1].find("must not carry the flash"), std::string::npos);
    auto* fx = go->GetComponent<Effector>();
    // The refused -2 is replaced by 0.4, and the 40 frames below, about 0.67 s, are enough for a
    // flash of that length to end.
    EXPECT_FLOAT_EQ(fx->_duration, 0.4f);
    EXPECT_TRUE(go->ActiveSelf()) << "the flash keeps running";
    int done = 0;
    Effector::ShowDefeatEffect([&] { ++done; });
    Frames(40);
    EXPECT_EQ(done, 1) << "a flash with no overlay still completes";
}

}  // namespace
