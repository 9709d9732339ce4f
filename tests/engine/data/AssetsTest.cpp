#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"

using namespace eng;

namespace {

struct Tuning {
    float StepTime = 0.3f;  // seconds
    int Apples = 10;
    std::vector<int> Levels{1, 2};
    static void Reflect(FieldList<Tuning>& f) {
        f.Field("StepTime", &Tuning::StepTime)
            .Field("Apples", &Tuning::Apples)
            .Field("Levels", &Tuning::Levels);
    }
};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        old = Assets::Root();
        dir = std::filesystem::temp_directory_path() /
              ("hoplane-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "configs");
        Assets::SetRoot(dir.string());
        Assets::ClearCache();
        Log::SetConsole(false);
    }
    void TearDown() override {
        Log::SetConsole(true);
        Assets::SetRoot(old);
        Assets::ClearCache();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "configs" / (name + ".json"), std::ios::binary) << text;
    }
    std::string old;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(AssetsTest, LoadsFieldsOverDefaultsAndCaches) {
    Write("Tuning", R"({"StepTime": 0.5, "Levels": [3, 4, 5], "Unknown": true})");
    Tuning& t = Assets::Load<Tuning>("Tuning");
    EXPECT_EQ(t.StepTime, 0.5f);
    EXPECT_EQ(t.Apples, 10);
    EXPECT_EQ(t.Levels, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(&Assets::Load<Tuning>("Tuning"), &t);
}

TEST_F(AssetsTest, MissingGivesDefaultsQuietlyAndMalformedGivesOneLine) {
    LogCapture cap;
    EXPECT_EQ(Assets::Load<Tuning>("Absent").Apples, 10);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    Write("Broken", R"({"StepTime": 0.5,,})");
    EXPECT_EQ(Assets::Load<Tuning>("Broken").StepTime, 0.3f);
    ASSERT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(cap.HasError("Broken.json at byte 18")) << cap.Errors()[0];
    EXPECT_TRUE(cap.HasError("line 1, column 18"));
    Write("Wrong", R"({"Apples": 2.5, "Levels": [1, "x", 3]})");
    Tuning& w = Assets::Load<Tuning>("Wrong");
    EXPECT_EQ(w.Apples, 10);
    EXPECT_EQ(w.Levels, (std::vector<int>{1, 3}));
}

TEST_F(AssetsTest, NamesThatCouldLeaveTheFolderAreRefused) {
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
        EXPECT_EQ(cap.Count(LogLevel::Error, "Refused asset name"), 1) << name;
        std::string text;
        EXPECT_FALSE(Assets::ReadText("configs", name, text));
    }
    for (const char* good : {"MovementConfig", "Level 01", "bonus-2", "a_b"})
        EXPECT_TRUE(Assets::CheckName(good));
}
