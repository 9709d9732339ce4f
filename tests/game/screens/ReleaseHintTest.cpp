// The "LET GO!" lesson: the prompt shows while the player's walker nears a hazard with the
// screen held, goes when the player lets go, is learnt once the walker has let go and then
// passed the hazard, and stays learnt across a reopened store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/render/Screen.h"
#include "game/core/GameController.h"
#include "game/screens/ReleaseHint.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

TEST(ReleaseLessonTest, ShowsNearAHazardWhileHeldUntilLetGoBeforeOneAndPassed) {
    struct Step {
        float front;
        bool holding;
        bool shown;
        bool learnt;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Hazards at x = 10 and x = 20.
    const Case cases[] = {
        {"far, held: nothing", {{2, true, false, false}, {5.4f, true, false, false}}},
        {"near, held: shown", {{5.6f, true, true, false}, {10.5f, true, true, false}}},
        {"let go near, then past: learnt",
         {{6, true, true, false},
          {7, false, false, false},
          {8, true, false, false},  // pressed again: the release already counts
          {11.3f, true, false, true},
          {16, true, false, true}}},
        {"past without letting go: shown again at the next hazard",
         {{9, true, true, false}, {11.3f, true, false, false}, {16, true, true, false}}},
        {"let go far before the hazard: not a lesson",
         {{2, false, false, false}, {6, true, true, false}, {12, true, false, false}}},
    };
    for (const Case& c : cases) {
        ReleaseLesson lesson;
        lesson.SetHazards({20, 10});
        for (const Step& s : c.steps) {
            EXPECT_EQ(lesson.Update(s.front, s.holding), s.shown) << c.what << " at " << s.front;
            EXPECT_EQ(lesson.Learnt(), s.learnt) << c.what << " at " << s.front;
        }
    }
}

TEST(ReleaseLessonTest, ARespawnBehindTheHazardDropsTheReleaseOfTheDeadWalker) {
    ReleaseLesson lesson;
    lesson.SetHazards({10});
    EXPECT_FALSE(lesson.Update(7, false));  // let go near it, then died on it
    lesson.WalkerPlaced();
    EXPECT_TRUE(lesson.Update(6, true)) << "the new walker has not let go";
    EXPECT_FALSE(lesson.Update(12, true));
    EXPECT_FALSE(lesson.Learnt());
}

TEST(ReleaseLessonTest, NoHazardsOrALearntLessonNeverShows) {
    ReleaseLesson none;
    none.SetHazards({});
    EXPECT_FALSE(none.Update(0, true));
    ReleaseLesson learnt;
    learnt.SetHazards({5});
    learnt.SetLearnt(true);
    EXPECT_FALSE(learnt.Update(3, true));
    ReleaseLesson bad;
    bad.SetHazards({std::numeric_limits<float>::quiet_NaN(), 5});
    EXPECT_TRUE(bad.Update(3, true)) << "a broken position is left out, the rest kept";
}

// The player's lane: platforms every 2 units, killers at x = 14 and x = 30.
class ReleaseHintTest : public gametest::ScreenRaceTest {
protected:
    static std::string HazardLevel() {
        std::string level = LevelJson({Lane("Player", 20), Lane("AI", 20)}, true);
        const std::string lane0 = R"("Platforms":["#Lane0/P0")";
        const std::size_t at = level.find("\"children\":[", level.find(lane0));
        level.insert(at + 12, R"({"name":"Saw","tag":"Killer","position":[14,1,0]},)"
                              R"({"name":"Blade","tag":"Killer","position":[30,1,0]},)");
        return level;
    }
    static GameObject* Prompt() { return Find("GamePage/ReleaseHint"); }
    static Vector2 Centre() { return {eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f}; }
    /// Both sneakers of the player's walker put on platform i of its lane (their steps
    /// in flight stopped, so the place is the one asked).
    void MoveTo(int i) {
        SneakersParent* w = Player();
        Platform* p = PlatformOf(0, static_cast<std::size_t>(i));
        for (Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()}) {
            s->SneakerMover->Stop();
            s->SetPosition((s == w->_leftSneaker.Get() ? p->LeftBoots : p->RightBoots)->Position());
        }
        Frames(1);
    }
    void StartRace() {
        Catalogue({HazardLevel()});
        StartScene();
        TapToStart();
    }
    /// Near the first killer holding, let go, then past it: learnt.
    void LearnIt() {
        Finger(true, Centre());
        MoveTo(6);  // x 12, the killer 2 ahead
        ASSERT_TRUE(Prompt()->ActiveSelf());
        Finger(false, Centre());
        EXPECT_FALSE(Prompt()->ActiveSelf()) << "gone as the finger lifts";
        MoveTo(8);
        EXPECT_EQ(Prefs::GetInt(ReleaseHint::KeyReleaseLearnt, 0), 1);
    }
};

TEST_F(ReleaseHintTest, ShowsWhileTheWalkerNearsAKillerHeldAndIsLearntByLettingGo) {
    StartRace();
    EXPECT_FALSE(Prompt()->ActiveSelf()) << "hidden at the start";
    Finger(true, Centre());
    MoveTo(3);  // x 6, the killer 8 ahead
    EXPECT_FALSE(Prompt()->ActiveSelf());
    MoveTo(5);  // x 10, 4 ahead
    EXPECT_TRUE(Prompt()->ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(ReleaseHint::KeyReleaseLearnt, 0), 0);
    MoveTo(8);  // x 16, held through it: not learnt
    EXPECT_FALSE(Prompt()->ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(ReleaseHint::KeyReleaseLearnt, 0), 0);
    MoveTo(14);  // x 28, the second killer 2 ahead
    EXPECT_TRUE(Prompt()->ActiveSelf()) << "shown again before the next hazard";
    Finger(false, Centre());
    EXPECT_FALSE(Prompt()->ActiveSelf());
    MoveTo(17);
    EXPECT_EQ(Prefs::GetInt(ReleaseHint::KeyReleaseLearnt, 0), 1);
    Finger(true, Centre());
    MoveTo(14);
    EXPECT_FALSE(Prompt()->ActiveSelf()) << "learnt: never again";
}

TEST_F(ReleaseHintTest, ALevelWithoutHazardsNeverShowsIt) {
    Catalogue({LevelJson({Lane("Player", 20)}, true)});
    StartScene();
    TapToStart();
    Finger(true, Centre());
    for (int i = 1; i < 20; ++i) {
        MoveTo(i);
        ASSERT_FALSE(Prompt()->ActiveSelf()) << i;
    }
}

TEST_F(ReleaseHintTest, TheLessonLearntOrNotOutlivesAReopenedStore) {
    for (const bool learn : {false, true}) {
        // Outside the test's folder, which goes with each fresh start below.
        const auto file = std::filesystem::temp_directory_path() /
                          ("hoplane-release-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(file);
        ASSERT_TRUE(Prefs::Open(file.string()));
        StartRace();
        if (learn) {
            LearnIt();
        } else {
            Finger(true, Centre());
            MoveTo(8);  // held through it
        }
        Prefs::Close();
        // The program starts again on the same store.
        TearDown();
        SetUp();
        ASSERT_TRUE(Prefs::Open(file.string()));
        StartRace();
        Finger(true, Centre());
        MoveTo(6);
        EXPECT_EQ(Prompt()->ActiveSelf(), !learn) << "learnt " << learn;
        Prefs::Close();
        TearDown();
        SetUp();
        std::filesystem::remove(file);
    }
}

}  // namespace
