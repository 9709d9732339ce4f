#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hoplane-prefs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.db").string();
        Log::SetConsole(false);
    }
    void TearDown() override {
        Prefs::OpenInMemory();
        Log::SetConsole(true);
        fs::remove_all(dir);
    }
    int CorruptCopies() {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("progress.db.corrupt-", 0) == 0 &&
                e.path().string().find("-journal") == std::string::npos)
                ++n;
        return n;
    }
    fs::path dir;
    std::string path;
};

}  // namespace

TEST_F(PrefsTest, SavedValuesSurviveAReopenUnsavedOnesDoNot) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("levelIndex", 12);
    Prefs::SetInt("\xD0\xA1rystal", -7);  // UTF-8 keys
    Prefs::SetInt(" BonusLevelIndexGenerated", 2147483647);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("levelIndex", 13);
    Prefs::DeleteKey(" BonusLevelIndexGenerated");
    ASSERT_TRUE(Prefs::Save());
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("levelIndex"), 13);
    EXPECT_EQ(Prefs::GetInt("\xD0\xA1rystal"), -7);
    EXPECT_FALSE(Prefs::HasKey(" BonusLevelIndexGenerated"));
    EXPECT_EQ(Prefs::GetInt("missing", 5), 5);
    EXPECT_FALSE(fs::exists(path + "-journal"));  // one file at rest
}

TEST_F(PrefsTest, CorruptFilesAreMovedAsideAndPlayGoesOnFromDefaults) {
    const std::string contents[] = {"this is not a database at all, just text",
                                    std::string("SQLite format 3\0", 16) + std::string(100, '\x7f'),
                                    ""};
    int expectedCopies = 0;
    for (const auto& bytes : contents) {
        std::ofstream(path, std::ios::binary) << bytes;
        LogCapture cap;
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("levelIndex", 0), 0);
        Prefs::SetInt("levelIndex", 3);
        EXPECT_TRUE(Prefs::Save());
        Prefs::Close();
        if (bytes.empty()) {
            EXPECT_EQ(cap.Count(LogLevel::Error), 0);  // an empty file is a new store
            continue;
        }
        ++expectedCopies;
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
        EXPECT_TRUE(cap.HasError(".corrupt-"));
        EXPECT_EQ(CorruptCopies(), expectedCopies);
        fs::remove(path);
    }
}

TEST_F(PrefsTest, AFailedWriteKeepsTheLastGoodStoreAndRetries) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    // Another connection holds the write lock: our save cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::SetInt("a", 2);
    {
        LogCapture cap;
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(cap.Count(LogLevel::Error, "will retry"), 1);
    }
    EXPECT_EQ(Prefs::GetInt("a"), 2);  // the game goes on with the new value
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}
