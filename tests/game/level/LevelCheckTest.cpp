/*
 * Breaks a good level in one way at a time and checks that each broken text is turned down with
 * the expected place and reason. The first test goes through the level catalogue: it writes files
 * and a storage config, lets LevelCasher and LevelStorage list them, and reads the verdict from
 * the captured log. The later tests skip the catalogue, parse the text directly and look at the
 * Problem that LevelCheck::Check fills in. The broken texts are mostly made by Replace, so they
 * depend on the exact spelling of the JSON they start from.
 */
#include "game/level/LevelCheck.h"

#include <fstream>
#include <sstream>

#include "game/core/LevelCasher.h"
#include "tests/game/LevelFixture.h"

using gametest::Lane;
using gametest::LaneSpec;
using gametest::LevelJson;

namespace {

// Changes only the first match, and returns the text as it was when nothing matches. A pattern
// that no longer fits the JSON therefore yields an unbroken level, without any sign of it here.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Spells out the platform kinds one by one, for lanes with a missing start or finish, an unknown
// kind or no platforms at all. Without the second argument the slot list stays empty.
LaneSpec Kinds(std::vector<std::string> kinds, std::vector<std::string> eats = {}) {
    LaneSpec s;
    s.kinds = std::move(kinds);
    s.eats = std::move(eats);
    return s;
}

class LevelCheckTest : public gametest::GameTest {};

TEST_F(LevelCheckTest, AnUnusableLevelIsReportedOnceWithOneLineNamingFileAndPlace) {
    // The second lane is needed: the cases for the unknown anchor and the unknown lane type patch
    // text that belongs to it and expect Lane1 in the report. Where both lanes hold the pattern,
    // the first match is in Lane0, as with the slot number.
    const std::string good = LevelJson({Lane("Player", 2), Lane("AI", 2)});
    // The fragment is searched for inside the logged line, so it may leave out the front of the
    // place, as the checkpoint status case does.
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        std::string fragment;
        bool atLoad = false;  // known without reading the file: dropped from its lists
    } cases[] = {
        {"unknown platform kind",
         LevelJson({Kinds({"StartPlatform", "SlidingPlatform", "FinishPlatform"})}),
         "Level/Lane0:Road.Platforms[1]: not a known platform kind: #Lane0/P1"},
        {"unknown slot name", LevelJson({Lane("Player", 1, {"None", "Banana"})}),
         "Level/Lane0/P1:Platform._eat: unknown slot value \"Banana\""},
        {"slot number out of range", Replace(good, R"("_eat":"None")", R"("_eat":7)"),
         "Level/Lane0/P0:StartPlatform._eat: unknown slot value 7"},
        {"unknown lane reference", Replace(good, R"("Roads":["#Lane0")", R"("Roads":["#Lane9")"),
         "Level:Level.Roads[0]: reference not found: #Lane9"},
        {"unknown anchor",
         Replace(good, R"("LeftBoots":"#Lane1/P2/L")", R"("LeftBoots":"#Lane1/P2/Left")"),
         "Level/Lane1/P2:Platform.LeftBoots: reference not found: #Lane1/P2/Left"},
        {"lane without start", LevelJson({Kinds({"Platform", "Platform", "FinishPlatform"})}),
         "Level/Lane0:Road.Platforms: lane does not begin with a start platform"},
        {"lane without finish",
         LevelJson({Kinds({"StartPlatform", "Platform", "CheckPointPlatform"})}),
         "Level/Lane0:Road.Platforms: lane does not end with a finish platform"},
        {"empty lane", LevelJson({Kinds({})}),
         "Level/Lane0:Road.Platforms: lane without platforms"},
        {"unknown lane type", Replace(good, R"("Type":"AI")", R"("Type":"Robot")"),
         "Level/Lane1:Road.Type: unknown lane type \"Robot\""},
        {"bad checkpoint status",
         Replace(LevelJson({Kinds({"StartPlatform", "CheckPointPlatform", "FinishPlatform"})}),
                 R"("type":"CheckPointPlatform",)",
                 R"("type":"CheckPointPlatform","_pointStatus":"Gate",)"),
         "_pointStatus: unknown checkpoint status \"Gate\""},
        {"no Level component", R"({"name":"Level","children":[]})",
         "Level: no Level component on the root"},
        {"malformed", "{\"name\": ", "Malformed JSON in"},
        {"missing", "", "Asset not found", true},
    };
    // Every round builds the same setting from nothing. The old Bad.json is removed first because
    // the "missing" case writes none, and would otherwise find the file of the case before it.
    for (const Case& c : cases) {
        Put("levels", "Good", good);
        std::filesystem::remove(_root / "levels" / "Bad.json");
        if (!c.text.empty()) Put("levels", "Bad", c.text);
        // Bad stands in both the easy list and the bonus list, so that one broken file is reached
        // by two routes. The single error expected further down shows that the second route does
        // not report it again.
        Put("configs", "LevelStorage",
            R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["Bad","Good"]}],
            "_bonusLevels":["Bad"]})");
        // Assets, templates and the level lists each keep state between rounds. All three are
        // dropped after the files are written and before the log capture starts, so the lists and
        // verdicts below belong to this case.
        eng::Assets::ClearCache();
        Templates::ClearCache();
        LevelCasher::Reset();
        LogCapture log;
        const auto& easy = LevelCasher::GetLevels(LevelComplexity::Easy);
        const auto& bonus = LevelStorage::BonusLevels();
        if (c.atLoad) {
            // The size check is fatal because the next line indexes the list. A missing file
            // leaves only Good in the easy list and nothing in the bonus list.
            ASSERT_EQ(easy.size(), 1u) << c.what;
            EXPECT_EQ(easy[0].name, "Good") << c.what;
            EXPECT_TRUE(bonus.empty()) << c.what;
        } else {
            // The catalogue names the level without reading it; the first ask reads it.
            ASSERT_EQ(easy.size(), 2u) << c.what;
            ASSERT_EQ(bonus.size(), 1u) << c.what;
            // The message indexes the first error without a check. That holds because the streamed
            // part runs only when the expectation fails, and it fails only when there is an error
            // to show.
            EXPECT_TRUE(log.Errors().empty()) << c.what << ": " << log.Errors()[0];
            // The first ask through Read triggers the check and its report; the two asks after it,
            // one of them through the other list, must give the same answer without adding a line.
            EXPECT_FALSE(easy[0].Read()) << c.what;
            EXPECT_FALSE(easy[0]) << c.what;
            EXPECT_FALSE(bonus[0]) << c.what;  // listed twice, reported once
            EXPECT_TRUE(easy[1]) << c.what;
        }
        // Here a failure can also mean that no error was logged, so the message tests for an empty
        // list first. The assertion is fatal since the lines below take the first error.
        ASSERT_EQ(log.Errors().size(), 1u) << c.what << "\n"
                                           << (log.Errors().empty() ? "" : log.Errors()[0]);
        EXPECT_NE(log.Errors()[0].find("Bad.json"), std::string::npos)
            << c.what << ": " << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.fragment), std::string::npos)
            << c.what << ": " << log.Errors()[0];
    }
}

TEST_F(LevelCheckTest, AGoodLevelPassesWithEveryKindAndSlot) {
    LaneSpec lane = Kinds({"StartPlatform", "Platform", "CheckPointPlatform", "Platform",
                           "Platform", "FinishPlatform"},
                          {"None", "Apple", "Shit", "Key", "Crystal", "None"});
    auto tmpl = Templates::Parse(LevelJson({lane, Lane("AI", 3)}), "Good.json");
    ASSERT_NE(tmpl, nullptr);
    LevelCheck::Problem problem;
    EXPECT_TRUE(LevelCheck::Check(*tmpl, problem)) << problem.where << ": " << problem.reason;
}

}  // namespace

namespace {

// Gives an empty string when the file cannot be opened, which the caller must test before patching
// the text.
std::string ShowPlatforms() {
    std::ifstream in(HOPLANE_SOURCE_DIR "/assets/levels/ShowPlatforms.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(LevelCheckTest, MovingDoorCrumblingPlatformsAndCannonsNeedTheirParts) {
    const std::string good = ShowPlatforms();
    ASSERT_FALSE(good.empty());
    // The models its nodes nest.
    std::filesystem::copy(HOPLANE_SOURCE_DIR "/assets/templates", _root / "templates",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // To empty a list and keep the JSON valid, a case closes the array at once and lets the old
    // entries run on under an ignored name: `"_path":["…/Path0",` becomes
    // `"_path":[],"_unused":[`, and the remaining waypoints follow. The body list case drops just
    // the first entry, leaving it one shorter than the pieces.
    struct Case {
        const char* what;
        std::string text;
        std::string fragment;  // empty: the level passes
    } cases[] = {
        {"the showcase", good, ""},
        {"moving platform without far marker",
         Replace(good, R"(,"_finishTransform":"#Lane0/P03/Far")", ""),
         "Lane0/P03:MovementPlatform._finishTransform: missing reference"},
        {"door platform without lift",
         Replace(good, R"("_eatPlatform":"#Lane0/P07/Shaft/Lift",)", ""),
         "Lane0/P07:ShitPlatform._eatPlatform: missing reference"},
        {"crumbling platform without pieces",
         Replace(good, R"("_elementTransform":["#Lane0/P05/Pieces/Piece0",)",
                 R"("_elementTransform":[],"_unused":[)"),
         "Lane0/P05:CrusheblPlatform._elementTransform: empty list"},
        {"a body list shorter than the pieces",
         Replace(good, R"("_elementRigidbody":["#Lane0/P05/Pieces/Piece0:RigidBody",)",
                 R"("_elementRigidbody":[)"),
         "Lane0/P05:CrusheblPlatform._elementRigidbody: not one entry per piece"},
        {"cannon without waypoints",
         Replace(good, R"("_path":["#Lane0/Obstacles/Cannon/Path0",)", R"("_path":[],"_unused":[)"),
         "Lane0/Obstacles/Cannon:Cannon._path: empty list"},
        {"unknown path type",
         Replace(good, R"("_pathType":"CatmullRom")", R"("_pathType":"Spiral")"),
         "Cannon._pathType: unknown path type \"Spiral\""},
    };
    for (const Case& c : cases) {
        // Guards against a pattern that has stopped matching the shipped file: Replace would hand
        // back the good text, and the failure would look like a gap in the check. Only the
        // showcase case may equal it.
        ASSERT_TRUE(c.fragment.empty() || c.text != good) << c.what << ": the case changed nothing";
        // The damage is in the meaning, not the syntax, so each text must still parse; finding the
        // fault is left to Check.
        auto tmpl = Templates::Parse(c.text, "ShowPlatforms.json");
        ASSERT_NE(tmpl, nullptr) << c.what;
        LevelCheck::Problem problem;
        const bool ok = LevelCheck::Check(*tmpl, problem);
        EXPECT_EQ(ok, c.fragment.empty())
            << c.what << ": " << problem.where << ": " << problem.reason;
        if (!ok) {
            // Joins place and reason in the same "place: reason" form that the catalogue's log
            // line uses, so fragments read alike in both tests.
            EXPECT_NE((problem.where + ": " + problem.reason).find(c.fragment), std::string::npos)
                << c.what << ": " << problem.where << ": " << problem.reason;
        }
    }
}

}  // namespace
