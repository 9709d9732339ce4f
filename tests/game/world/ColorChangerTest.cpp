// Colour themes: which theme a game start picks (fixed by level number, random, bonus),
// what the fixed-theme table refuses, and that the chosen theme reaches the shared
// materials, the sky and the fog that the player sees.
#include <set>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/config/ColorSettings.h"
#include "game/config/LevelStorage.h"
#include "game/core/GameScene.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/ColorChanger.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Theme i has the platform colour (i/10, 0.5, 0.5) and matching other colours, so a
// material's colour tells which theme it shows.
std::string Theme(float i) {
    // The index is carried in the red channel: Theme(3) writes 0.300000, which has to match the 3
    // / 10 that PlatformColorOf computes. Change the two together, or Shown no longer recognises a
    // theme.
    const std::string v = std::to_string(i / 10.0f);
    // Green and blue differ for each field (0.1 fog, 0.2 top, 0.3 bottom, 0.4 walls, 0.5
    // platform), so a colour sent to the wrong target fails a comparison even within one theme.
    // Alpha is left out, and the expectations count on it being 1.
    return R"({"Fog":[)" + v + R"(,0.1,0.1],"TopGradient":[)" + v + R"(,0.2,0.2],)" +
           R"("BottomGradient":[)" + v + R"(,0.3,0.3],"PlatformColor":[)" + v +
           R"(,0.5,0.5],"BackWalls":[)" + v + ",0.4,0.4]}";
}

// Must equal the PlatformColor of _bonusLevelColorData in Settings. Its green of 0.8 keeps it
// apart from the numbered themes, whose green is 0.5.
const Color kBonusPlatform{1, 0.8f, 0.1f, 1};

// Four themes; levels 1, 2 and 3 have themes 0, 3 and 1.
std::string Settings(
    const std::string& predefine =
        R"([{"LevelNumber":1,"ColorDataIndex":0},{"LevelNumber":2,"ColorDataIndex":3},)"
        R"({"LevelNumber":3,"ColorDataIndex":1}])",
    const std::string& themes = "[" + Theme(0) + "," + Theme(1) + "," + Theme(2) + "," + Theme(3) +
                                "]") {
    // Both arguments are pasted in as raw JSON, so a caller can pass an empty list or bad entries.
    // The text has to end with the brace of the outer object, because one test cuts off that last
    // character to append more fields.
    return R"({"ColorDatas":)" + themes + R"(,"PredefineColorDatas":)" + predefine +
           R"(,"_bonusLevelColorData":{"Fog":[1,0.9,0.5],"TopGradient":[1,0.7,0.2],)"
           R"("BottomGradient":[1,1,0.8],"PlatformColor":[1,0.8,0.1],"BackWalls":[0.5,0.4,0.1]},)"
           R"("ModelColorses":[{"GouseColor":[1,1,1]},{"GouseColor":[1,0,0]},{"GouseColor":[0,0,1]}]})";
}

// The counterpart of Theme for the platform colour: theme 3 gives (0.3, 0.5, 0.5, 1).
Color PlatformColorOf(int theme) {
    return Color(static_cast<float>(theme) / 10.0f, 0.5f, 0.5f, 1);
}

// The theme the platform material shows: its index, 100 for the bonus theme, -1 for none.
int Shown() {
    // Reads the material rather than ColorChanger's index, so a test that checks both notices an
    // index that moved without the colour following.
    const Color c = eng::Materials::Get("Platform")->GetColor();
    if (c == kBonusPlatform) return 100;
    for (int i = 0; i < 10; ++i)
        if (c == PlatformColorOf(i)) return i;
    return -1;
}

// Materials and render settings are reached through static calls and outlive a single test. They
// are reset on both sides, so a theme applied here neither comes from an earlier test nor leaks
// into the next one.
class ColorChangerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Materials::Reset();
        eng::RenderSettings::Reset();
    }
    void TearDown() override {
        eng::Materials::Reset();
        eng::RenderSettings::Reset();
        GameTest::TearDown();
    }
    // Has to run before Init or ChangeColor(false), which choose the theme by the current level; a
    // level set later shows nothing until the next such call.
    static void AtLevel(int level) { PlayerData::SetCurrentLevel(level); }
};

TEST_F(ColorChangerTest, AGameStartTakesTheLevelsFixedThemeElseARandomOne) {
    Put("configs", "ColorSettings", Settings());
    ColorChanger::Init();
    struct Case {
        int level;
        bool isRandom;
        int fixed;  // the theme expected, or -1: the seeded random draw
    };
    // Level 2 appears twice on purpose: with false it must give its fixed theme 3, with true the
    // seeded draw.
    const Case cases[] = {
        {1, false, 0},  {2, false, 3},  {3, false, 1},  // the fixed table
        {4, false, -1}, {0, false, -1},                 // no entry: random
        {2, true, -1},                                  // asked for random: the table is ignored
    };
    for (const Case& c : cases) {
        AtLevel(c.level);
        // The seed is set twice. The first run takes the expected number from the stream, the
        // second rewinds it so that ChangeColor meets the same number; without the rewind it would
        // get the following one.
        Random::InitState(11);
        const int draw = Random::Range(0, 4);
        Random::InitState(11);
        ColorChanger::ChangeColor(c.isRandom);
        const int expected = c.fixed >= 0 ? c.fixed : draw;
        EXPECT_EQ(ColorChanger::CurrentIndex(), expected) << c.level << " " << c.isRandom;
        EXPECT_EQ(Shown(), expected) << c.level << " " << c.isRandom;
    }
    // The random draw is uniform over the list (and may repeat the previous theme).
    AtLevel(4);
    // The seeds are fixed, so the outcome is the same on every run. Sixty draws over four themes
    // leave ample room for each to turn up, and the set also shows that no index outside 0 to 3
    // occurs.
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Random::InitState(seed);
        ColorChanger::ChangeColor(false);
        seen.insert(ColorChanger::CurrentIndex());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // A fixed theme draws nothing from the random stream.
    AtLevel(2);
    // If the fixed path consumed even one number, the value read after it would be the second of
    // seed 5 and would differ from the first one read after reseeding.
    Random::InitState(5);
    ColorChanger::ChangeColor(false);
    const std::uint32_t next = Random::NextUInt();
    Random::InitState(5);
    EXPECT_EQ(next, Random::NextUInt());
}

TEST_F(ColorChangerTest, ABonusLevelShowsTheBonusThemeAndANormalOneChangesNothing) {
    Put("configs", "ColorSettings", Settings());
    AtLevel(2);
    ColorChanger::Init();
    // Init alone already applies the theme of level 2. This must hold first, or the unchanged 3
    // after the false event would prove nothing.
    ASSERT_EQ(Shown(), 3);
    LevelGenerator::IsBonusLevelSpawnedEvent.Raise(false);  // heard through the generator
    EXPECT_EQ(Shown(), 3);
    LevelGenerator::IsBonusLevelSpawnedEvent.Raise(true);
    EXPECT_EQ(Shown(), 100);
    // The bonus theme is not an entry of the list, so it has no index of its own and is reported
    // as -1, just before the first entry.
    EXPECT_EQ(ColorChanger::CurrentIndex(), -1);
    EXPECT_EQ(eng::RenderSettings::FogColor, Color(1, 0.9f, 0.5f, 1));
    // From the bonus theme the next theme is the first of the list.
    ColorChanger::ChangeNextColor();
    EXPECT_EQ(Shown(), 0);
}

TEST_F(ColorChangerTest, AThemeSetsTheSharedMaterialsTheSkyAndTheFog) {
    Put("configs", "ColorSettings", Settings());
    // Level 3 is fixed to theme 1 in the default table, hence the red value 0.1 below.
    AtLevel(3);
    // Renderers that share the materials before the theme change follow it.
    auto platform = eng::Materials::Get("Platform");
    auto moving = eng::Materials::Get("MovingPlatform");
    auto checkpoint = eng::Materials::Get("CheckPointPlatform");
    auto walls = eng::Materials::Get("BackWalls");
    auto sky = eng::Materials::Get("Background");
    // Init has to write into the material objects taken above. If it put new ones in their place,
    // these pointers would still show the old colours.
    ColorChanger::Init();
    const float v = 0.1f;  // theme 1
    EXPECT_EQ(platform->GetColor(), Color(v, 0.5f, 0.5f, 1));
    EXPECT_EQ(moving->GetColor(), Color(v, 0.5f, 0.5f, 1));
    EXPECT_EQ(checkpoint->GetColor(), Color(v, 0.5f, 0.5f, 1));
    EXPECT_EQ(walls->GetColor(), Color(v, 0.4f, 0.4f, 1));
    // The gradient crosses over: the top colour goes to the bottom of the screen.
    EXPECT_EQ(sky->GetColor("_ColorBot"), Color(v, 0.2f, 0.2f, 1));
    EXPECT_EQ(sky->GetColor("_ColorTop"), Color(v, 0.3f, 0.3f, 1));
    EXPECT_EQ(eng::RenderSettings::FogColor, Color(v, 0.1f, 0.1f, 1));
}

TEST_F(ColorChangerTest, TheAssetNamesTheMaterialsItRecolours) {
    // Drops the closing brace of the default text and appends two more fields with a brace of
    // their own, so the result is again one valid object.
    Put("configs", "ColorSettings",
        Settings().substr(0, Settings().size() - 1) +
            R"(,"PlatformMaterial":"Ground","BackgroundMaterial":"Sky2"})");
    // Theme 0 is expected without a call to AtLevel, so this test depends on the level the fixture
    // starts at.
    ColorChanger::Init();
    EXPECT_EQ(eng::Materials::Get("Ground")->GetColor(), PlatformColorOf(0));
    EXPECT_EQ(eng::Materials::Get("Sky2")->GetColor("_ColorTop"), Color(0, 0.3f, 0.3f, 1));
    // The default material name must be replaced, not recoloured along with the named one.
    EXPECT_FALSE(eng::Materials::Get("Platform")->GetColor() == PlatformColorOf(0));
}

TEST_F(ColorChangerTest, TheFixedThemeTableRefusesBadEntriesWithItsMessages) {
    struct Case {
        const char* what;
        std::string predefine;
        std::vector<std::string> errors;        // in order
        // A theme of -1 means that the level ended up with no fixed entry.
        std::vector<std::pair<int, int>> kept;  // level -> theme still fixed
    };
    // With four themes the valid indices are 0 to 3. The numbers in the messages can be traced
    // through the rows: the leading one matches the position of the refused entry in its list (1
    // for the second entry, 0 for the first), and an index that is too large is followed by the
    // theme count and the value asked for.
    const Case cases[] = {
        {"two entries for one level: the first counts",
         R"([{"LevelNumber":1,"ColorDataIndex":2},{"LevelNumber":1,"ColorDataIndex":3}])",
         {"Ошибка в конфиге цветов (добавлены 2 цвета для одного уровня)"},
         {{1, 2}}},
        {"a negative index",
         R"([{"LevelNumber":2,"ColorDataIndex":1},{"LevelNumber":7,"ColorDataIndex":-1}])",
         {"1 -1 WTF индекс должен быть больше 0"},
         {{2, 1}, {7, -1}}},
        {"an index equal to the number of themes",
         R"([{"LevelNumber":5,"ColorDataIndex":4},{"LevelNumber":6,"ColorDataIndex":3}])",
         {"Ошибка в конфиге цветов (Выход за пределы количества цветов)",
          " 0 Всего цветов 4 попытка получить 4"},
         {{5, -1}, {6, 3}}},
        {"a refused entry leaves its level free for a later one",
         R"([{"LevelNumber":3,"ColorDataIndex":9},{"LevelNumber":3,"ColorDataIndex":1}])",
         {"Ошибка в конфиге цветов (Выход за пределы количества цветов)",
          " 0 Всего цветов 4 попытка получить 9"},
         {{3, 1}}},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh game before its asset is written, so entries accepted in
        // the row before cannot answer for this one.
        gametest::ResetGame();
        Put("configs", "ColorSettings", Settings(c.predefine));
        LogCapture log;
        ColorChanger::Init();
        // Stops the test on a different count, because the loop below indexes the captured errors
        // by the expected ones.
        ASSERT_EQ(log.Errors().size(), c.errors.size()) << c.what;
        for (std::size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_EQ(log.Errors()[i], c.errors[i]) << c.what;
        for (const auto& [level, theme] : c.kept)
            EXPECT_EQ(ColorChanger::PredefinedIndex(level), theme) << c.what << " " << level;
    }
}

TEST_F(ColorChangerTest, WithoutThemesTheColoursStayAndNothingBreaks) {
    struct Case {
        const char* what;
        bool present;
        std::string text;
        int errors;  // error lines at Init
    };
    // One error in each row is the general report of missing themes, checked separately below. The
    // wrongly typed list adds one for its type, and the out-of-range entry adds its two lines,
    // giving 3.
    const Case cases[] = {
        {"no asset", false, "", 1},
        {"an empty theme list", true, Settings("[]", "[]"), 1},
        {"a theme list that is not a list", true, R"({"ColorDatas":{}})", 2},
        // Every fixed entry is out of range of no themes: two lines each, then the one.
        {"fixed entries but no themes", true,
         Settings(R"([{"LevelNumber":1,"ColorDataIndex":0}])", "[]"), 3},
    };
    for (const Case& c : cases) {
        gametest::ResetGame();
        eng::Materials::Reset();
        // Clears the file a previous row may have written. Removing a file that does not exist
        // only returns false, so the call suits the first row too.
        std::filesystem::remove(_root / "configs" / "ColorSettings.json");
        if (c.present) Put("configs", "ColorSettings", c.text);
        const Color before = eng::Materials::Get("Platform")->GetColor();
        // Taken anew for each row, because the bonus theme applied at the end of the previous one
        // may have changed the fog.
        const Color fog = eng::RenderSettings::FogColor;
        LogCapture log;
        ColorChanger::Init();
        // Counted before the calls below, since ChangeNextColor logs an error of its own.
        EXPECT_EQ(log.Errors().size(), static_cast<std::size_t>(c.errors)) << c.what;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "has no colour themes"), 1) << c.what;
        // Both ways of choosing are tried, as each could end in a draw from an empty list.
        ColorChanger::ChangeColor(false);
        ColorChanger::ChangeColor(true);
        ColorChanger::ChangeNextColor();  // "WTF", and still nothing to move to
        EXPECT_EQ(ColorChanger::ActiveColorData(), nullptr) << c.what;
        EXPECT_EQ(eng::Materials::Get("Platform")->GetColor(), before) << c.what;
        EXPECT_EQ(eng::RenderSettings::FogColor, fog) << c.what;
        // The bonus theme still applies.
        ColorChanger::IsBonusLevelSpawnedEvent(true);
        // Holds even for the rows whose text gives no bonus colours at all.
        EXPECT_NE(ColorChanger::ActiveColorData(), nullptr) << c.what;
    }
}

TEST_F(ColorChangerTest, AColourTooLargeForAFloatIsRefusedAtLoad) {
    // The largest float is about 3.4e38, so 1e39 does not fit. The faulty entry comes second,
    // which makes the position in the message, ColorDatas[1], distinguishable from the first.
    Put("configs", "ColorSettings",
        Settings("[]", "[" + Theme(0) + R"(,{"PlatformColor":[1e39,0,0]}])"));
    LogCapture log;
    ColorChanger::Init();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("ColorDatas[1].PlatformColor"), std::string::npos)
        << log.Errors()[0];
    // There is no fixed table here, so Init draws theme 0 or 1. One step from 0 reaches 1, and
    // both outcomes end at the faulty entry.
    if (ColorChanger::CurrentIndex() != 1) ColorChanger::ChangeNextColor();
    ASSERT_EQ(ColorChanger::CurrentIndex(), 1);
    // The entry stays in the list and keeps its place; the refused colour just has the default of
    // a ColorData.
    EXPECT_EQ(eng::Materials::Get("Platform")->GetColor(), ColorData{}.PlatformColor);
}

TEST_F(ColorChangerTest, NextThemeRunsThroughTheListAndReportsAMissingActiveTheme) {
    Put("configs", "ColorSettings", Settings());
    // Returns to the state before Init, whatever the fixture did.
    ColorChanger::Reset();
    LogCapture log;
    ColorChanger::ChangeNextColor();  // before Init: nothing to recolour, nothing breaks
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "WTF"), 1);
    AtLevel(1);
    ColorChanger::Init();
    ASSERT_EQ(ColorChanger::CurrentIndex(), 0);
    // Starts from theme 0 and passes the end once: after 3 comes 0 again.
    for (int expected : {1, 2, 3, 0, 1}) {
        ColorChanger::ChangeNextColor();
        EXPECT_EQ(ColorChanger::CurrentIndex(), expected);
        EXPECT_EQ(Shown(), expected);
    }
    // Still the single error from before Init, so none of the five steps, the wrap included,
    // reported anything.
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Through the race flow: the theme of each game start, the bonus level, the restart.
class ColorThemeRaceTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        eng::Materials::Reset();
        // Levels 3 and 4 are left without an entry for the restart test. Level 5 has one, so that
        // the bonus test can show the bonus theme winning over it.
        Put("configs", "ColorSettings",
            Settings(
                R"([{"LevelNumber":1,"ColorDataIndex":0},{"LevelNumber":2,"ColorDataIndex":3},)"
                R"({"LevelNumber":5,"ColorDataIndex":2}])"));
        Catalogue({LevelJson({Lane("Player", 3), Lane("AI", 3)}, true),
                   LevelJson({Lane("Player", 3), Lane("AI", 3)}, true)},
                  {LevelJson({Lane("Player", 2)}, true)}, 5);
    }
    void TearDown() override {
        eng::Materials::Reset();
        eng::RenderSettings::Reset();
        RaceTest::TearDown();
    }
};

TEST_F(ColorThemeRaceTest, EachGameStartChoosesAgainAndARestartKeepsTheTheme) {
    StartScene();  // level 1
    EXPECT_EQ(Shown(), 0);
    GameController::NextLevelButtonCLick();  // level 2
    Frames(1);
    EXPECT_EQ(PlayerData::CurrentLevel(), 2);
    EXPECT_EQ(Shown(), 3);
    // A level without a fixed theme: whatever was drawn stays through every restart.
    PlayerData::SetCurrentLevel(3);
    // Moves on from the stored level 3 to 4, which has no entry in this class's table.
    GameController::NextLevelButtonCLick();  // level 4
    Frames(1);
    const int drawn = ColorChanger::CurrentIndex();
    // Rules out -1, the index of the bonus theme.
    ASSERT_GE(drawn, 0);
    const Color colour = eng::Materials::Get("Platform")->GetColor();
    // A restart that drew again would have to hit the same theme for all eight seeds, a chance of
    // about 1 in 65536 with four themes.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        Random::InitState(seed);
        GameController::RestartLevel();
        Frames(1);
        EXPECT_EQ(ColorChanger::CurrentIndex(), drawn) << seed;
        EXPECT_EQ(eng::Materials::Get("Platform")->GetColor(), colour) << seed;
    }
}

TEST_F(ColorThemeRaceTest, ABonusLevelWithAFixedThemeIsDrawnInTheBonusTheme) {
    // Writes the stored value and lets PlayerData read it back, as a program start would. Both
    // must happen before the scene starts, because the level is chosen then.
    Prefs::SetInt(PlayerData::KeyCurrentLevel, 5);
    PlayerData::Init();
    StartScene();
    ASSERT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    // The table fixes level 5 to theme 2, so 100 shows that the bonus theme took precedence.
    EXPECT_EQ(Shown(), 100);
    // Its finish moves on to the normal level of the same number: its fixed theme.
    GameController::NextLevelButtonCLick();
    Frames(1);
    ASSERT_FALSE(LevelGenerator::IsBonusLevelSpawned);
    EXPECT_EQ(Shown(), 2);
}

// The game as it starts: the scene "Main" with the shipped assets, at a stored level.
class ShippedThemeTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        eng::Materials::Reset();
        GameScene::Register();
    }
    void TearDown() override {
        eng::Materials::Reset();
        eng::RenderSettings::Reset();
        GameTest::TearDown();
    }
};

TEST_F(ShippedThemeTest, TheShippedAssetHoldsEnoughDistinctThemesAndAFixedStart) {
    LogCapture log;
    const auto& themes = ColorSettings::GetColorDatas();
    ASSERT_GE(themes.size(), 8u);
    std::set<std::string> distinct;
    auto opaque = [](Color c) { return c.a == 1.0f; };
    for (const ColorData& t : themes) {
        // The sky colours are joined into a text that serves as the set's key. Two themes with the
        // same gradient count as one even if their platforms differ, and differences below six
        // decimals are lost.
        std::string sky;
        for (Color c : {t.TopGradient, t.BottomGradient})
            for (float v : {c.r, c.g, c.b}) sky += std::to_string(v) + " ";
        distinct.insert(sky);
        EXPECT_TRUE(opaque(t.PlatformColor) && opaque(t.Fog) && opaque(t.TopGradient) &&
                    opaque(t.BottomGradient) && opaque(t.BackWalls));
    }
    EXPECT_EQ(distinct.size(), themes.size());
    ColorChanger::Init();
    for (int level : {1, 2, 3}) EXPECT_GE(ColorChanger::PredefinedIndex(level), 0) << level;
    EXPECT_TRUE(opaque(ColorSettings::BonusLevelColorData().PlatformColor));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    // A body colour for the player and one for each computer lane of any shipped level.
    std::size_t mostComputerLanes = 0;
    // A copy of the list, so appending the bonus levels leaves the catalogue itself as it was.
    std::vector<LevelRef> all = LevelCasher::GetLevels(LevelComplexity::Easy);
    for (const LevelRef& b : LevelStorage::BonusLevels()) all.push_back(b);
    for (const LevelRef& ref : all) {
        GameObject* copy = Templates::Instantiate(ref.Get());
        ASSERT_NE(copy, nullptr) << ref.name;
        mostComputerLanes = std::max(
            mostComputerLanes, copy->GetComponent<Level>()->GetRoadWithType(RoadType::AI).size());
        // Destroyed at once rather than at the end of a frame, as no frame runs in this loop and
        // the copies would pile up.
        Scene::DestroyImmediate(copy);
    }
    // Strictly greater, because the player needs a colour too: three computer lanes take four
    // colours.
    EXPECT_GT(ColorSettings::ModelColors().size(), mostComputerLanes);
}

TEST_F(ShippedThemeTest, ThePlayerSeesTheStoredLevelsThemeOnPlatformsSkyAndFog) {
    for (int level : {1, 2, 3}) {
        gametest::ResetGame();
        eng::Materials::Reset();
        // Stored before the scene loads, since the start picks both level and theme from it.
        Prefs::SetInt(PlayerData::KeyCurrentLevel, level);
        LogCapture log;
        ASSERT_TRUE(Scene::LoadSceneImmediate(GameScene::kMain));
        Frames(3);
        ASSERT_NE(LevelGenerator::CurrentLevel.Get(), nullptr);
        // A level without a fixed theme gives -1, which becomes a huge index after the cast; at()
        // then throws instead of reading outside the list.
        const ColorData& theme = ColorSettings::GetColorDatas().at(
            static_cast<std::size_t>(ColorChanger::PredefinedIndex(level)));
        // What the renderer draws: the sky material it clears with, its fog, and the
        // materials on the spawned level's platform renderers.
        ASSERT_NE(eng::RenderSettings::Skybox, nullptr);
        EXPECT_EQ(eng::RenderSettings::Skybox->GetColor("_ColorBot"), theme.TopGradient) << level;
        EXPECT_EQ(eng::RenderSettings::Skybox->GetColor("_ColorTop"), theme.BottomGradient)
            << level;
        EXPECT_TRUE(eng::RenderSettings::Fog);
        EXPECT_EQ(eng::RenderSettings::FogColor, theme.Fog) << level;
        std::vector<eng::MeshRenderer*> renderers;
        LevelGenerator::CurrentLevel->GetGameObject()->GetComponentsInChildren(renderers, true);
        int platforms = 0, checkpoints = 0;
        for (eng::MeshRenderer* r : renderers) {
            const std::string& name = r->SharedMaterial()->Name;
            // Renderers with other materials, such as walls, do not show the platform colour and
            // are passed over.
            if (name != "Platform" && name != "CheckPointPlatform") continue;
            EXPECT_EQ(r->SharedMaterial()->GetColor(), theme.PlatformColor) << level;
            ++(name == "Platform" ? platforms : checkpoints);
        }
        // Guards the loop above: if the material names changed, it would compare nothing and pass.
        EXPECT_GT(platforms, 10) << level;
        EXPECT_GT(checkpoints, 0) << level;
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    }
}

}  // namespace
