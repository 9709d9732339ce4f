// Analytics: the sink's start-up, the level and death app events with their
// "levelIndex" as the race flow raises them, and the stored death counters.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/analytics/Analytics.h"
#include "game/core/Advertisment.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/GameScene.h"
#include "game/tools/HeadlessPlay.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

struct Expected {
    std::string name;
    int levelIndex;
};

// Each event with exactly the one parameter "levelIndex".
void ExpectEvents(const eng::RecordingAnalytics& sink, const std::vector<Expected>& expected) {
    std::string seen;
    for (const eng::AnalyticsEvent& e : sink.events)
        seen +=
            e.name + "(" +
            std::to_string(e.parameters.count("levelIndex") ? e.parameters.at("levelIndex") : -1) +
            ") ";
    SCOPED_TRACE("seen: " + seen);
    ASSERT_EQ(sink.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(sink.events[i].name, expected[i].name);
        EXPECT_EQ(sink.events[i].parameters,
                  (std::map<std::string, int>{{"levelIndex", expected[i].levelIndex}}));
    }
}

class AnalyticsTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        _sink = std::make_shared<eng::RecordingAnalytics>();
        eng::Analytics::SetSink(_sink);
        // Two normal levels and a bonus level every third one.
        Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true),
                   LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)},
                  {LevelJson({Lane("Player", 3), Lane("AI", 3)}, true)}, 3);
    }
    void Race() {
        StartScene();
        GameController::StartGameplay();
    }
    static void Win() {
        FinishController::OnFinishEnter(Player()->_leftSneaker.Get());
        FinishController::OnFinishEnter(Player()->_rightSneaker.Get());
    }
    static void Lose() {
        FinishController::OnFinishEnter(Ai()->_leftSneaker.Get());
        FinishController::OnFinishEnter(Ai()->_rightSneaker.Get());
        Frames(1);  // the loss stops the race once more at the end of the frame
    }
    /// The player's walker touches a kill volume, or enters a portal.
    static void Die(bool portal = false) {
        SneakersParent* old = Player();
        if (portal)
            GameController::Dead(old->_leftSneaker.Get(), true, nullptr);
        else
            CollisionController::BootsTriggerEntered(old->_leftSneaker.Get(), *Volume("Dead"));
        // The race goes on once it is back.
        Ref<SneakersParent> gone(old);
        ASSERT_GE(FramesUntil(120, [&] { return !gone && Player(); }), 0);
    }
    static std::pair<int, int> Counters() {
        return {AnalyticsEvents::CountDeadsLevelFailed(),
                AnalyticsEvents::CountDeadsLevelComplete()};
    }
    std::shared_ptr<eng::RecordingAnalytics> _sink;
};

TEST_F(AnalyticsTest, TheHubStartsTheSinkOnceAndAStartedOneIsOnlyActivated) {
    LogCapture log;
    Race();
    EXPECT_TRUE(_sink->initialized);
    EXPECT_EQ(_sink->activations, 1) << "activated when its initialisation completed";
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "FB INIT AWAKE"), 1);

    // A second start of the game scene finds the sink initialised.
    auto started = std::make_shared<eng::RecordingAnalytics>();
    started->initialized = true;
    gametest::ResetGame();
    eng::Analytics::SetSink(started);
    LogCapture again;
    StartScene();
    EXPECT_EQ(started->activations, 1);
    EXPECT_EQ(again.Count(eng::LogLevel::Info, "FB INIT AWAKE"), 0);
}

TEST_F(AnalyticsTest, TheRaceFlowReportsDeathsLossesAndWinsWithTheLevelCounter) {
    // A first start with an empty store: level 1 is "levelIndex" 1.
    Race();
    Die();
    EXPECT_EQ(Counters(), std::make_pair(1, 1));
    Die(true);  // a portal is no death to report
    EXPECT_EQ(Counters(), std::make_pair(1, 1));
    Lose();
    EXPECT_EQ(Counters(), std::make_pair(0, 1)) << "a loss clears only the failure count";

    GameController::RestartLevel();  // the same level: the same counter
    GameController::StartGameplay();
    Die();
    EXPECT_EQ(Counters(), std::make_pair(1, 2));
    Win();
    EXPECT_EQ(Counters(), std::make_pair(0, 0)) << "a win clears both";

    GameController::NextLevelButtonCLick();  // level 2
    GameController::StartGameplay();
    Win();
    GameController::NextLevelButtonCLick();  // level 3, a bonus level
    ASSERT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    GameController::StartGameplay();
    Lose();  // a lost bonus level counts as completed
    GameController::NextLevelButtonCLick();
    GameController::StartGameplay();
    GameController::AIFinished(false);  // revival declined on a normal level

    ExpectEvents(*_sink, {{"PlayerDeadEvent", 1},
                          {"LevelFailed", 1},
                          {"PlayerDeadEvent", 1},
                          {"LevelComplete", 1},
                          {"LevelComplete", 2},
                          {"LevelComplete", 3},
                          {"LevelFailed", 4}});
}

TEST_F(AnalyticsTest, TheDeathCountersSurviveARestartOfTheStore) {
    const std::filesystem::path file = _root / "progress.db";
    const std::filesystem::path crashed = _root / "crashed.db";
    // Each step, then the counters as a new program reads them from the file as it is
    // on disk right after the step (as if the program had been killed there).
    const struct {
        const char* step;
        void (*act)();
        std::pair<int, int> stored;  // failed, complete
    } cases[] = {
        {"two deaths",
         [] {
             Advertisment::PlayerDeadEvent(1);
             Advertisment::PlayerDeadEvent(1);
         },
         {2, 2}},
        {"a loss", [] { Advertisment::LevelFailed(1); }, {0, 2}},
        {"a death", [] { Advertisment::PlayerDeadEvent(1); }, {1, 3}},
        {"a win", [] { Advertisment::LevelComplete(1); }, {0, 0}},
    };
    ASSERT_TRUE(eng::Prefs::Open(file.string()));
    AnalyticsEvents::Init();
    EXPECT_EQ(Counters(), std::make_pair(0, 0)) << "absent keys read as 0";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        eng::Prefs::WaitForWriter();  // the saves made so far have landed
        std::filesystem::copy_file(file, crashed,
                                   std::filesystem::copy_options::overwrite_existing);
        eng::Prefs::Close();
        std::filesystem::rename(crashed, file);
        AnalyticsEvents::Reset();
        ASSERT_TRUE(eng::Prefs::Open(file.string()));
        AnalyticsEvents::Init();
        EXPECT_EQ(Counters(), c.stored);
        EXPECT_EQ(eng::Prefs::GetInt(AnalyticsEvents::KeyCountDeadsLevelFailed, -1),
                  c.stored.first);
        EXPECT_EQ(eng::Prefs::GetInt(AnalyticsEvents::KeyCountDeadsLevelComplete, -1),
                  c.stored.second);
    }
    eng::Prefs::Close();
    eng::Prefs::OpenInMemory();
}

// The whole program's path: the intro, then races played by the bot on the shipped
// levels; one event per race end, in order, with the level counter of that race.
class AnalyticsPlayTest : public gametest::GameTest {};

TEST_F(AnalyticsPlayTest, EveryRaceThroughTheIntroEndsInOneEventWithItsLevelIndex) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    auto sink = std::make_shared<eng::RecordingAnalytics>();
    eng::Analytics::SetSink(sink);
    GameScene::Register();
    ASSERT_TRUE(eng::Scene::LoadSceneImmediate(GameScene::kIntro));
    const std::vector<RaceResult> races = HeadlessPlay::Run(6, true);
    ASSERT_EQ(races.size(), 6u);
    std::vector<Expected> expected;
    int index = 1;
    int wins = 0;
    for (const RaceResult& r : races) {
        for (int d = 0; d < r.deaths; ++d) expected.push_back({"PlayerDeadEvent", index});
        const bool completed = r.playerWon || r.bonus;
        expected.push_back({completed ? "LevelComplete" : "LevelFailed", index});
        if (completed) ++index;  // a restart keeps the counter
        wins += r.playerWon;
    }
    EXPECT_GE(wins, 4);
    ExpectEvents(*sink, expected);
    EXPECT_EQ(PlayerData::AnalyticsLevelIndex(), index);
}

}  // namespace
