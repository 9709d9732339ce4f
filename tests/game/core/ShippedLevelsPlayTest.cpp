// Every shipped level is completed on its player lane: the bot plays each list in order
// through the race flow, its deaths respawning at checkpoints and portals, with no error
// line. The computer walkers dawdle there (they let go on half their ticks), so the race
// measures the player's lane alone: a computer walker finishing first would end it. The
// human-like bot plays every list too, over a few seeds, against the shipped computer
// walkers. In every race no walker stays alive on nothing (no platform under either
// sneaker) past StrandWatch::kLimit: it could never step on. The sanitizer builds play a
// sample of each list (HOPLANE_ALL_LEVELS=1: all).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/scene/Scene.h"
#include "game/core/GameScene.h"
#include "game/level/QuillConfigLoader.h"
#include "game/tools/HeadlessPlay.h"
#include "game/world/Road.h"
#include "game/world/StartPlatform.h"
#include "tests/game/GameTestEnv.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool AllLevels() {
    const char* all = std::getenv("HOPLANE_ALL_LEVELS");
    return !kSanitized || (all && std::string(all) == "1");
}

std::vector<std::string> Names(const std::vector<LevelRef>& list) {
    std::vector<std::string> out;
    for (const LevelRef& r : list) out.push_back(r.name);
    return out;
}

class ShippedLevelsPlayTest : public gametest::GameTest {
protected:
    struct Outcome {
        int races = 0, wins = 0, deaths = 0, portals = 0;
    };

    /// Plays the list of complexity from its level at index `first` until `levels`
    /// normal levels are won (or too many races are lost; with maxRaces, until that many
    /// races are played), bonus levels coming in between as in a game.
    std::map<std::string, Outcome> Play(LevelComplexity complexity, int first, int levels,
                                        BotProfile profile = BotProfile::Ideal,
                                        std::uint32_t seed = 1, int maxRaces = 0) {
        gametest::ResetGame();
        QuillConfigLoader::FixedLevelComplexity = complexity;
        Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, first);
        Prefs::SetInt(PlayerData::KeyCurrentLevel, first + 1);
        GameScene::Register();
        eng::Scene::LoadSceneImmediate(GameScene::kMain);
        std::map<std::string, Outcome> out;
        int normalWins = 0, losses = 0, races = 0;
        // Where the player's walker comes back: a checkpoint or portal, or the start.
        Subscription back = Reviver::PlayerRespawned.Listen([this](SneakersParent* w) {
            const Road* road = w ? w->_myRoad.Get() : nullptr;
            if (!road) return;
            const bool atStart =
                w->GetTransform()->Position() == road->StartPlatform()->StartPosition();
            ++(atStart ? _respawnsAtStart : _respawnsFurther);
        });
        HeadlessPlay::Run(
            1000, true, HeadlessPlay::kRaceFrameBudget,
            [&](const RaceResult& r) {
                EXPECT_TRUE(r.strands.empty())
                    << r.name << " (" << BotProfileName(profile) << " bot, seed " << seed
                    << "): " << StrandWatch::Describe(r.strands);
                Outcome& o = out[r.name];
                ++races;
                ++o.races;
                o.wins += r.playerWon;
                o.deaths += r.deaths;
                o.portals += r.portals;
                if (r.playerWon && !r.bonus) ++normalWins;
                losses += !r.playerWon;
            },
            [&] {
                if (maxRaces) return normalWins < levels && races < maxRaces;
                return normalWins < levels && losses <= levels / 4;
            },
            /*mistakes=*/false, profile, seed);
        return out;
    }

    void SetUp() override {
        GameTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path shipped = HOPLANE_SOURCE_DIR "/assets";
        for (const fs::directory_entry& kind : fs::directory_iterator(shipped))
            if (kind.is_directory())
                fs::copy(kind.path(), _root / kind.path().filename(),
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // The shipped assets, but computer walkers that let go on half their ticks.
    void SlowComputerWalkers() {
        namespace fs = std::filesystem;
        const fs::path shipped = HOPLANE_SOURCE_DIR "/assets";
        std::ifstream in(shipped / "configs" / "MovementConfig.json");
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string key : {"\"_aIMoveChanceBase\"", "\"_aIMoveChanceBaseLevelOne\""}) {
            const std::size_t at = config.find(key);
            ASSERT_NE(at, std::string::npos) << key;
            const std::size_t value = config.find(':', at) + 1, end = config.find(',', value);
            config.replace(value, end - value, " 0.5");
        }
        std::ofstream(_root / "configs" / "MovementConfig.json", std::ios::binary) << config;
    }

    int _respawnsAtStart = 0, _respawnsFurther = 0;
};

TEST_F(ShippedLevelsPlayTest, TheBotCompletesEveryLevelOfEveryList) {
    SlowComputerWalkers();
    const bool all = AllLevels();
    std::set<std::string> bonusPlayed;
    int portals = 0;
    for (LevelComplexity complexity :
         {LevelComplexity::Easy, LevelComplexity::Medium, LevelComplexity::Hard}) {
        const std::vector<std::string> names = Names(LevelCasher::GetLevels(complexity));
        ASSERT_GE(names.size(), complexity == LevelComplexity::Easy ? 30u : 10u);
        // The sample: the last three Easy levels (the last holds every kind and a portal;
        // a bonus level comes at the level number 30) and the first of the other lists.
        const int levels =
            all ? static_cast<int>(names.size()) : (complexity == LevelComplexity::Easy ? 3 : 1);
        const int first = all || complexity != LevelComplexity::Easy
                              ? 0
                              : static_cast<int>(names.size()) - levels;
        LogCapture log;
        const std::map<std::string, Outcome> played = Play(complexity, first, levels);
        for (int i = first; i < first + levels; ++i) {
            const auto it = played.find(names[static_cast<std::size_t>(i)]);
            ASSERT_NE(it, played.end()) << names[static_cast<std::size_t>(i)] << " not reached";
            EXPECT_EQ(it->second.wins, 1) << it->first << " after " << it->second.races;
            EXPECT_EQ(it->second.races, 1) << it->first << ": won at the first go";
        }
        for (const auto& [name, o] : played) {
            if (name.rfind("Bonus", 0) == 0) {
                bonusPlayed.insert(name);
                EXPECT_EQ(o.wins, o.races) << name << ": a bonus level is won or revived";
            }
            portals += o.portals;
        }
        EXPECT_TRUE(log.Errors().empty()) << ToString(complexity) << ": " << log.Errors().front();
    }
    // Deaths and portals bring the walker back at a checkpoint or portal, rarely at the
    // start: every feature has a checkpoint shortly before it. The bot lets go where the
    // traps need it, so a sample may pass without a death (how often it dies depends on
    // the build's timing of the computer walkers, not on the levels).
    EXPECT_GE(_respawnsFurther, 9 * _respawnsAtStart) << _respawnsAtStart << " at the start";
    if (!all) return;
    EXPECT_EQ(bonusPlayed.size(), LevelStorage::BonusLevels().size());
    EXPECT_GT(portals, 10) << "the walker went through portals";
}

TEST_F(ShippedLevelsPlayTest, TheHumanBotAndTheComputerWalkersNeverStandOnNothingForLong) {
    // The human-like bot misjudges and lets go in mid-step; the computer walkers as
    // shipped let go by chance: sneakers drop into gaps. Each walker so dropped falls out
    // and comes back at its checkpoint; none is left hanging. Play() checks every race.
    const bool all = AllLevels();
    for (LevelComplexity complexity :
         {LevelComplexity::Easy, LevelComplexity::Medium, LevelComplexity::Hard}) {
        const int count = static_cast<int>(LevelCasher::GetLevels(complexity).size());
        const int levels = all ? count : 2;
        for (std::uint32_t seed : {1u, 2u}) {
            LogCapture log;
            const std::map<std::string, Outcome> played =
                Play(complexity, 0, levels, BotProfile::Human, seed, levels * 3 / 2);
            int races = 0;
            for (const auto& [name, o] : played) races += o.races;
            EXPECT_GE(races, levels) << ToString(complexity) << ", seed " << seed;
            EXPECT_TRUE(log.Errors().empty())
                << ToString(complexity) << ": " << log.Errors().front();
        }
    }
}

}  // namespace
