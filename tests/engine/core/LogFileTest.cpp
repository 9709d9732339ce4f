// The log file is kept under its cap, across sessions too, with one older file beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using eng::Log;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("hoplane-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::SetConsole(false);
    }
    void TearDown() override {
        Log::SetFile("");
        Log::SetConsole(true);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LogFileTest, TheFileMovesAsideAtItsCapAndStaysUnderItAcrossSessions) {
    constexpr std::size_t kCap = 4096;
    const fs::path log = dir / "hoplane.log", older = dir / "hoplane.1.log";
    std::string last;
    // Three sessions, each writing more than a cap's worth.
    int n = 0;
    for (int session = 0; session < 3; ++session) {
        Log::SetFile(log.string(), kCap);
        for (int i = 0; i < 100; ++i) {
            last = "line " + std::to_string(n++) + " of a long session, padded to some length";
            Log::Info(last);
            Log::Error(last);  // errors are flushed at once: the sizes are on disk
            ASSERT_LE(fs::file_size(log), kCap) << "session " << session << ", line " << n;
        }
        Log::SetFile("");
        ASSERT_TRUE(fs::exists(older));
        EXPECT_LE(fs::file_size(older), kCap);
        EXPECT_NE(Read(log).find(last), std::string::npos) << "the newest line is in the log";
    }
    // Only one older file is kept, and what moved aside runs on into the log: the first
    // line of the log follows the last line of the older file.
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 2);
    const std::string head = Read(log), tail = Read(older);
    const auto number = [](const std::string& text, std::size_t at) {
        return std::stoi(text.substr(text.find("line ", at) + 5));
    };
    const int firstInLog = number(head, 0);
    const int lastInOlder = number(tail, tail.rfind("line "));
    EXPECT_TRUE(firstInLog == lastInOlder || firstInLog == lastInOlder + 1)
        << lastInOlder << " then " << firstInLog;
}

}  // namespace
