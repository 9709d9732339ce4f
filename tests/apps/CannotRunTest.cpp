// A game that cannot run (no display, no window, no data directory to write to) says why
// and ends with exit status 1, instead of playing on where nobody sees it or keeping
// nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct GameRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

GameRun RunGame(const std::string& env, const std::string& args) {
    const std::string game = std::string(HOPLANE_BINARY_DIR) + "/hoplane";
    GameRun run;
    // A game that cannot show itself used to run on unseen: bounded, so that fails too.
    FILE* p = popen(("env " + env + " timeout 30 " + game + " " + args + " 2>&1").c_str(), "r");
    if (!p) return run;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) run.output += buf.data();
    const int status = pclose(p);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

TEST(CannotRun, EachReasonIsSaidAndEndsWithExitStatusOne) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("hoplane-cannotrun-" + std::to_string(getpid()));
    const std::string data = "--data-dir " + dir.string();
    struct Case {
        const char* what;
        std::string env, args, says;
    };
    const Case cases[] = {
        {"no display", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", data,
         "no display to open a window on"},
        // The dummy video driver has no OpenGL: the window cannot be made.
        {"no window", "SDL_VIDEODRIVER=dummy", data + " --frames 5", "No window with OpenGL"},
        {"a data directory that cannot be made", "", "--headless --data-dir /proc/nope --play 1",
         "Cannot write to the data directory /proc/nope"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGame(c.env, c.args);
        EXPECT_EQ(run.status, 1) << c.what << ":\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ":\n" << run.output;
        EXPECT_EQ(run.output.find("\"frames\""), std::string::npos) << c.what << ": it ran";
    }
    // Headless needs no display.
    const GameRun headless = RunGame("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                     "--headless --frames 2 " + data);
    EXPECT_EQ(headless.status, 0) << headless.output;
    std::filesystem::remove_all(dir);
}

TEST(CannotRun, ADataDirectoryThatCannotBeWrittenIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes to any directory";
    const auto dir =
        std::filesystem::temp_directory_path() / ("hoplane-readonly-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const GameRun run = RunGame("", "--headless --frames 2 --data-dir " + dir.string());
    EXPECT_EQ(run.status, 1) << run.output;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

}  // namespace
