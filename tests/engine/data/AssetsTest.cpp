/*
 * Loads small JSON configs into reflected structs and checks the values, the error lines and the
 * caching. The fixture points the asset root at a temporary folder, each test writes files there
 * and loads them by bare name, and a LogCapture counts what was reported. Asset root, cache and
 * console switch are shared by the whole process, so the fixture sets them before each test and
 * puts them back or clears them after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

using namespace eng;

namespace {

struct Stage {
    float Time = 1;  // seconds
    static void Reflect(FieldList<Stage>& f) { f.Field("Time", &Stage::Time); }
};

// The initial values are the defaults that must survive when a key is absent or its value is
// refused; the tests compare against 0.3 and 10 directly.
struct Tuning {
    float StepTime = 0.3f;  // seconds
    int Apples = 10;
    std::vector<int> Levels{1, 2};
    Stage First;
    std::vector<Stage> Stages;
    static void Reflect(FieldList<Tuning>& f) {
        f.Field("StepTime", &Tuning::StepTime)
            .Field("Apples", &Tuning::Apples)
            .Field("Levels", &Tuning::Levels)
            .Field("First", &Tuning::First)
            .Field("Stages", &Tuning::Stages);
    }
};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        old = Assets::Root();
        // The process id in the folder name keeps test processes running side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("hoplane-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "configs");
        Assets::SetRoot(dir.string());
        // The tests share one cache, so without this a name loaded earlier could be answered from
        // memory instead of from the new folder.
        Assets::ClearCache();
        Log::SetConsole(false);
    }
    void TearDown() override {
        Log::SetConsole(true);
        Assets::SetRoot(old);
        Assets::ClearCache();
        std::filesystem::remove_all(dir);
    }
    // Must run before the first Load of that name, since a later Load returns the cached object
    // and would not see the new text.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "configs" / (name + ".json"), std::ios::binary) << text;
    }
    std::string old;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(AssetsTest, LoadsFieldsOverDefaultsAndCaches) {
    Write("Tuning", R"({"StepTime": 0.5, "Levels": [3, 4, 5]})");
    Tuning& t = Assets::Load<Tuning>("Tuning");
    EXPECT_EQ(t.StepTime, 0.5f);
    EXPECT_EQ(t.Apples, 10);
    EXPECT_EQ(t.Levels, (std::vector<int>{3, 4, 5}));
    // Equal addresses show that the second call hands out the same object, not an equal copy.
    EXPECT_EQ(&Assets::Load<Tuning>("Tuning"), &t);
}

TEST_F(AssetsTest, MissingGivesDefaultsQuietlyAndMalformedGivesOneLine) {
    LogCapture cap;
    EXPECT_EQ(Assets::Load<Tuning>("Absent").Apples, 10);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    Write("Broken", R"({"StepTime": 0.5,,})");
    EXPECT_EQ(Assets::Load<Tuning>("Broken").StepTime, 0.3f);
    ASSERT_EQ(cap.Count(LogLevel::Error), 1);
    // Bytes count from 1: the brace is 1, the quoted key 2 to 11, the colon 12, the space 13, 0.5
    // is 14 to 16, the first comma 17, and the second comma, the one that breaks the syntax, 18.
    EXPECT_TRUE(cap.HasError("Broken.json at byte 18")) << cap.Errors()[0];
    EXPECT_TRUE(cap.HasError("line 1, column 18"));
    Write("Wrong", R"({"Apples": 2.5, "Levels": [1, "x", 3]})");
    Tuning& w = Assets::Load<Tuning>("Wrong");
    // 2.5 is no int, so the default 10 stays; in the list only the bad element "x" is dropped and
    // its neighbours close up.
    EXPECT_EQ(w.Apples, 10);
    EXPECT_EQ(w.Levels, (std::vector<int>{1, 3}));
}

TEST_F(AssetsTest, EachUnknownKeyIsOneLineNamingFileAndKeyAndTheKnownFieldsStillApply) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> lines;  // the error lines expected, in order
        float stepTime;
        int apples;
        float secondStage;  // Stages[1].Time, or 0 when absent
    } cases[] = {
        {"Clean", R"({"StepTime": 0.5, "Apples": 4})", {}, 0.5f, 4, 0},
        {"Misspelt",
         R"({"StepTme": 0.5, "Apples": 4})",
         {"Misspelt.json: StepTme: unknown key"},
         0.3f,
         4,
         0},
        {"TwoUnknown",
         R"({"Apple": 4, "StepTime": 0.5, "stepTime": 0.7})",
         {"TwoUnknown.json: Apple: unknown key", "TwoUnknown.json: stepTime: unknown key"},
         0.5f,
         10,
         0},
        // Keys of records inside fields, and of records in lists, by their full path.
        {"Nested",
         R"({"First": {"Tme": 2}, "Stages": [{"Time": 2}, {"Time": 3, "Tim": 4}], "Apples": 6})",
         {"Nested.json: First.Tme: unknown key", "Nested.json: Stages[1].Tim: unknown key"},
         0.3f,
         6,
         3},
    };
    for (const Case& c : cases) {
        Write(c.name, c.text);
        LogCapture cap;
        const Tuning& t = Assets::Load<Tuning>(c.name);
        const std::vector<std::string> errors = cap.Errors();
        // Must stay an ASSERT: the loop below indexes c.lines by the position in errors, so
        // unequal sizes would read past the end.
        ASSERT_EQ(errors.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.lines[i]), std::string::npos) << c.name << ": " << errors[i];
        EXPECT_EQ(t.StepTime, c.stepTime) << c.name;
        EXPECT_EQ(t.Apples, c.apples) << c.name;
        EXPECT_EQ(t.Stages.size() > 1 ? t.Stages[1].Time : 0.0f, c.secondStage) << c.name;
        // Loaded once: a second use says nothing more.
        Assets::Load<Tuning>(c.name);
        // The capture still holds the lines of the first load, so an unchanged count means the
        // second load added none.
        EXPECT_EQ(cap.Errors().size(), c.lines.size()) << c.name;
    }
    // Text read in place of a file is checked the same way.
    LogCapture cap;
    // The second argument stands where the file name would be in the error line.
    EXPECT_EQ(Assets::FromText<Tuning>(R"({"Apples": 2, "Apels": 3})", "inline").Apples, 2);
    ASSERT_EQ(cap.Errors().size(), 1u);
    EXPECT_TRUE(cap.HasError("inline: Apels: unknown key")) << cap.Errors()[0];
}

TEST_F(AssetsTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // The name with a NUL byte is built with an explicit length of 3, because the plain
    // constructor would stop at the NUL and test just "a".
    const std::string bad[] = {"../etc/passwd",
                               "a/b",
                               "a\\b",
                               "..",
                               std::string("a\0b", 3),
                               "",
                               "x.json",
                               "name\n",
                               "Ünïcode",
                               std::string(200, 'a')};
    for (const auto& name : bad) {
        LogCapture cap;
        EXPECT_FALSE(Assets::CheckName(name)) << name;
        // Counted before ReadText is called, so the one line comes from CheckName alone.
        EXPECT_EQ(cap.Count(LogLevel::Error, "Refused asset name"), 1) << name;
        std::string text;
        EXPECT_FALSE(Assets::ReadText("configs", name, text));
    }
    for (const char* good : {"MovementConfig", "Level 01", "bonus-2", "a_b"})
        EXPECT_TRUE(Assets::CheckName(good));
}
