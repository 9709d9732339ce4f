// analytics.jsonl is kept under its cap as the log is: one older file beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Gives the lines without their line ends. A file that can't be opened gives an empty list, and a
// last line without a line end still counts.
std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class FileAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name joins the process id, so tests differ in folder whether they run in one
        // process or in several at once.
        dir = fs::temp_directory_path() /
              ("hoplane-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The console switch is global to the process, so TearDown has to turn it on again for the
        // tests that follow.
        eng::Log::SetConsole(false);
    }
    void TearDown() override {
        eng::Log::SetConsole(true);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(FileAnalyticsTest, TheFileMovesAsideAtItsCapAcrossSessionsAndNoEventIsLostBeforeIt) {
    // A cap this small is passed several times by 120 short events, so the move happens within the
    // test instead of after megabytes of log.
    constexpr std::size_t kCap = 2048;
    const fs::path file = dir / "analytics.jsonl", older = dir / "analytics.1.jsonl";
    EXPECT_EQ(eng::FileAnalytics::OlderPath(file.string()), older.string());
    // Counts on through the three sessions. Each event thus has its own number, and a lost or
    // doubled one shows as a break in the sequence.
    int level = 0;
    for (int session = 0; session < 3; ++session) {
        // The sink lives for one session only. The next one opens a file that already has content
        // and must count those bytes towards the cap.
        eng::FileAnalytics sink(file.string(), kCap);
        sink.Initialize(nullptr);
        for (int i = 0; i < 40; ++i) {
            sink.LogEvent("LevelComplete", {{"levelIndex", ++level}});
            // Checked after each event, not just at the end, since a file that went over the cap
            // and was then moved aside would look fine later.
            ASSERT_LE(fs::file_size(file), kCap) << "session " << session << ", event " << i;
        }
    }
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(older), kCap);
    // The two files hold the newest events without a gap, each line whole.
    std::vector<std::string> lines = Lines(older);
    // The older file has to come first: its events precede those in the current file, and the
    // check below relies on that order.
    for (const std::string& l : Lines(file)) lines.push_back(l);
    std::vector<int> levels;
    for (const std::string& l : lines) {
        ASSERT_EQ(l.front(), '{') << l;
        ASSERT_EQ(l.back(), '}') << l;
        // 13 is the length of the key with its quotes and colon, so for "levelIndex":57 the number
        // starts right after it and stoi stops at the first character that is no digit. Lines
        // without the key are passed over.
        if (auto at = l.find("\"levelIndex\":"); at != std::string::npos)
            levels.push_back(std::stoi(l.substr(at + 13)));
    }
    ASSERT_FALSE(levels.empty());
    // The last number must be 120, three sessions of 40. The first need not be 1, because only one
    // older file is kept and earlier events may be gone.
    EXPECT_EQ(levels.back(), level);
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(levels[i], levels[i - 1] + 1);
}

// Only a dot inside the file's own name starts an extension: a dot in the folder's name or at the
// very front of the file name doesn't count, and the number then goes at the end.
TEST_F(FileAnalyticsTest, OlderPathPutsTheNumberBeforeTheExtension) {
    const struct {
        const char* path;
        const char* older;
    } cases[] = {
        {"d/analytics.jsonl", "d/analytics.1.jsonl"},
        {"d/events", "d/events.1"},
        {"d.x/events", "d.x/events.1"},
        {"d/.hidden", "d/.hidden.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::FileAnalytics::OlderPath(c.path), c.older) << c.path;
}

TEST_F(FileAnalyticsTest, AFileThatCannotMoveAsideSaysSoOnceAndKeepsEveryEvent) {
    // The 300 letters and their line end make 301 bytes, so the file is past the cap before the
    // first event and each of the five events meets the blocked move.
    constexpr std::size_t kCap = 256;
    const fs::path file = dir / "analytics.jsonl";
    { std::ofstream(file) << std::string(300, 'x') << "\n"; }
    // A folder where the older file would go: no file moves over it, root or not.
    fs::create_directories(dir / "analytics.1.jsonl" / "in-the-way");
    eng::LogCapture log;
    eng::FileAnalytics sink(file.string(), kCap);
    for (int i = 0; i < 5; ++i) sink.LogEvent("LevelFailed", {{"levelIndex", i}});
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Cannot move"), 1);
    // One line of letters plus five events: when the move fails, the sink goes on appending past
    // the cap.
    EXPECT_EQ(Lines(file).size(), 6u);
}

TEST_F(FileAnalyticsTest, AnUnwritableFileSaysSoOnceForARunOfFailures) {
    const fs::path file = dir / "analytics.jsonl";
    fs::create_directories(file / "in-the-way");  // a folder where the file goes
    eng::LogCapture log;
    eng::FileAnalytics sink(file.string());
    for (int i = 0; i < 5; ++i) sink.LogEvent("LevelFailed", {{"levelIndex", i}});
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Cannot write analytics"), 1);
    // With the folder gone the same sink must recover by itself. The file then has one line, so
    // the five events that failed before are not written later.
    fs::remove_all(file);
    sink.LogEvent("LevelFailed", {{"levelIndex", 5}});
    EXPECT_EQ(Lines(file).size(), 1u);
    fs::remove(file);
    fs::create_directories(file / "in-the-way");  // failing again is news again
    sink.LogEvent("LevelFailed", {{"levelIndex", 6}});
    sink.LogEvent("LevelFailed", {{"levelIndex", 7}});
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Cannot write analytics"), 2);
    if (fs::exists("/dev/full")) {  // a full disk: the writes fail, not the open
        eng::LogCapture full;
        eng::FileAnalytics sinkFull("/dev/full");
        for (int i = 0; i < 3; ++i) sinkFull.LogEvent("LevelFailed", {{"levelIndex", i}});
        EXPECT_EQ(full.Count(eng::LogLevel::Error, "Cannot write analytics to /dev/full"), 1);
    }
}

}  // namespace
