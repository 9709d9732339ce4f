// Where a run keeps what it writes: the progress in the XDG data folder, the log and the
// app events in the XDG state folder; --data-dir keeps all of them together.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/hoplane/GameOptions.h"

namespace fs = std::filesystem;

namespace {

// Each test runs the real game binary as a child process and then looks only at the files it left
// under _dir, which also holds the home folder the child sees.
class StateDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Ids get reused, so whatever an earlier run left under the same name is removed first.
        _dir = fs::temp_directory_path() / ("hoplane-statedir-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    // One headless race with the environment given, from the test's folder.
    int Play(const std::string& env, const std::string& args = "") const {
        // env drops the caller's own XDG variables before it applies HOME and the assignments of
        // the case, so a developer's settings can't change the result. The shell splits env at
        // spaces, which is how one case can set two variables.
        const std::string cmd = "env -u XDG_DATA_HOME -u XDG_STATE_HOME HOME=" + _dir.string() +
                                "/home " + env + " " + HOPLANE_BINARY_DIR +
                                "/hoplane --headless --play 1 --bot " + args + " >/dev/null 2>&1";
        // std::system gives a wait status, not an exit code. A child ended by a signal has no exit
        // code and becomes -1, which can't pass for the 0 the tests ask for.
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path _dir;
};

}  // namespace

TEST_F(StateDirTest, TheLogAndAppEventsGoToTheStateFolderAndTheProgressToTheDataFolder) {
    struct Case {
        std::string env;
        fs::path data, state;
    } cases[] = {
        {"", _dir / "home/.local/share/hoplane", _dir / "home/.local/state/hoplane"},
        {"XDG_DATA_HOME=" + (_dir / "d").string() + " XDG_STATE_HOME=" + (_dir / "s").string(),
         _dir / "d/hoplane", _dir / "s/hoplane"},
        // A relative XDG folder is not one (the rules say to ignore it).
        {"XDG_STATE_HOME=relative", _dir / "home/.local/share/hoplane",
         _dir / "home/.local/state/hoplane"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Play(c.env), 0) << c.env;
        EXPECT_TRUE(fs::exists(c.data / "progress.db")) << c.env;
        for (const char* f : {"hoplane.log", "analytics.jsonl"}) {
            // This file_size throws when the file is missing, so the check covers existence as
            // well as content.
            EXPECT_GT(fs::file_size(c.state / f), 0u) << c.env << " " << f;
            EXPECT_FALSE(fs::exists(c.data / f)) << c.env << " " << f;
        }
        // The first and third case expect the same paths under home. Without this clearing, files
        // left by the first would let the third pass.
        fs::remove_all(_dir / "home");
        fs::remove_all(_dir / "d");
        fs::remove_all(_dir / "s");
    }
}

TEST_F(StateDirTest, TheLogAndAppEventsOfAnOlderBuildMoveToTheStateFolder) {
    const fs::path data = _dir / "home/.local/share/hoplane",
                   state = _dir / "home/.local/state/hoplane";
    fs::create_directories(data);
    // The current files and the numbered older ones are planted in the data folder, each with a
    // first line that can be recognised after the move.
    for (const char* f : {"hoplane.log", "hoplane.1.log", "analytics.jsonl", "analytics.1.jsonl"})
        std::ofstream(data / f) << "from before\n";
    ASSERT_EQ(Play(""), 0);
    for (const char* f : {"hoplane.log", "hoplane.1.log", "analytics.jsonl", "analytics.1.jsonl"}) {
        EXPECT_FALSE(fs::exists(data / f)) << f;
        std::ifstream in(state / f);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, "from before") << f << ": the new session appends to the moved file";
    }
}

TEST_F(StateDirTest, ADataDirKeepsEverythingTogether) {
    const fs::path dir = _dir / "all";
    ASSERT_EQ(Play("XDG_STATE_HOME=" + (_dir / "s").string(), "--data-dir " + dir.string()), 0);
    for (const char* f : {"progress.db", "hoplane.log", "analytics.jsonl"})
        EXPECT_TRUE(fs::exists(dir / f)) << f;
    // XDG_STATE_HOME points at a folder that doesn't exist yet, so its mere presence would show
    // that --data-dir did not take precedence.
    EXPECT_FALSE(fs::exists(_dir / "s")) << "the state folder was made beside --data-dir";
    EXPECT_FALSE(fs::exists(_dir / "home")) << "something went to the home folder";
}
