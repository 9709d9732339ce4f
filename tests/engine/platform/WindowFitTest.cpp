/*
 * Checks the sums that size and place the game's window on a display, and the small file that
 * keeps its size. The placing tests hand plain boxes to WindowFit::Fit and compare the box that
 * comes back, so they need no display. The file tests put text in a folder of their own and go
 * through WindowFit::Read, which gives no value when the text is not a usable size.
 */
#include "engine/platform/WindowFit.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

using eng::WindowBox;
using eng::WindowFit;

namespace {

TEST(WindowFit, TheFirstWindowIsTheLargestPortraitOneTheUsableAreaHolds) {
    struct Case {
        const char* what;
        WindowBox usable;
        WindowBox expected;
    };
    // The first case in numbers: nine tenths of 768 is 691 whole pixels, 9/16 of that is 389, and
    // half the room left over (977 across, 77 down) gives 488 and 38. An area that does not start
    // at zero adds its corner: 32 + 105 / 2 = 84 for the panel.
    const Case cases[] = {
        // A laptop's 1366 x 768: the whole window on the screen, title bar included.
        {"1366 x 768", {0, 0, 1366, 768}, {488, 38, 389, 691}},
        {"a panel on top", {0, 32, 1920, 1048}, {695, 84, 530, 943}},
        {"a second display", {1920, 0, 1280, 1024}, {2301, 51, 518, 921}},
        // Narrower than the portrait aspect: the width decides.
        {"a portrait screen", {0, 0, 500, 1600}, {25, 400, 450, 800}},
        // Smaller than the minimum: the minimum, from the area's corner.
        {"a tiny display", {0, 0, 300, 400}, {15, 0, 270, 480}},
    };
    for (const Case& c : cases) {
        const WindowBox b = WindowFit::Fit(c.usable, std::nullopt, {0, 0, 540, 960});
        EXPECT_EQ(b.x, c.expected.x) << c.what;
        EXPECT_EQ(b.y, c.expected.y) << c.what;
        EXPECT_EQ(b.w, c.expected.w) << c.what;
        EXPECT_EQ(b.h, c.expected.h) << c.what;
        // The minimum may reach past a display smaller than itself, hence the max: the tiny
        // display is 400 high and its window ends at 480.
        EXPECT_LE(b.y + b.h, c.usable.y + std::max(c.usable.h, WindowFit::kMinHeight)) << c.what;
    }
    // No display known: the size asked for.
    const WindowBox none = WindowFit::Fit({}, std::nullopt, {0, 0, 540, 960});
    EXPECT_EQ(none.w, 540);
    EXPECT_EQ(none.h, 960);
}

TEST(WindowFit, ARememberedSizeIsKeptWithinTheDisplayAndTheMinimum) {
    const WindowBox usable{0, 0, 1366, 768};
    // A remembered size is not cut to nine tenths: 700 stays, though a first window here would be
    // 691 high. It is centred anew, (1366 - 600) / 2 = 383.
    const WindowBox kept = WindowFit::Fit(usable, WindowBox{0, 0, 600, 700}, {});
    EXPECT_EQ(kept.w, 600);
    EXPECT_EQ(kept.h, 700);
    EXPECT_EQ(kept.x, 383);
    const WindowBox big = WindowFit::Fit(usable, WindowBox{0, 0, 16384, 16384}, {});
    EXPECT_EQ(big.w, 1366);
    EXPECT_EQ(big.h, 768);
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(big.y, 0);
    const WindowBox small = WindowFit::Fit(usable, WindowBox{0, 0, 1, 1}, {});
    EXPECT_EQ(small.w, WindowFit::kMinWidth);
    EXPECT_EQ(small.h, WindowFit::kMinHeight);
}

class WindowSizeFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        _dir = std::filesystem::temp_directory_path() /
               ("hoplane-windowfit-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dir);
        _file = (_dir / "window-size").string();
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Read. Binary mode keeps line ends as given.
    void Put(const std::string& text) { std::ofstream(_file, std::ios::binary) << text; }
    std::filesystem::path _dir;
    std::string _file;
};

TEST_F(WindowSizeFile, IsWrittenAndReadBack) {
    EXPECT_FALSE(WindowFit::Read(_file));  // none yet
    ASSERT_TRUE(WindowFit::Write(_file, 612, 1088));
    const auto box = WindowFit::Read(_file);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->w, 612);
    EXPECT_EQ(box->h, 1088);
    // Write does not create the missing folder; it reports failure.
    EXPECT_FALSE(WindowFit::Write((_dir / "no" / "such").string(), 1, 1));
}

TEST_F(WindowSizeFile, HostileContentsAreRefusedOrClamped) {
    struct Case {
        std::string text;
        bool read;
        int w, h;
    };
    // Two whole numbers out of range are clamped side by side, so -5 becomes the minimum and 700
    // stays; anything else is refused. The explicit length of 8 keeps the text after the zero
    // byte, which a plain literal would lose.
    const Case cases[] = {
        {"540 960", true, 540, 960},
        {"  540\t960 \r\n", true, 540, 960},
        {"-5 700", true, WindowFit::kMinWidth, 700},
        {"99999 99999", true, WindowFit::kMaxSide, WindowFit::kMaxSide},
        {"99999999999999999999999 960", false, 0, 0},  // past any integer
        {"540", false, 0, 0},
        {"540 960 3", false, 0, 0},
        {"540x960", false, 0, 0},
        {"0x21c 960", false, 0, 0},
        {"", false, 0, 0},
        {std::string("540\0 960", 8), false, 0, 0},
        {"540 960" + std::string(100, ' '), false, 0, 0},  // longer than a size is
    };
    for (const Case& c : cases) {
        Put(c.text);
        const auto box = WindowFit::Read(_file);
        ASSERT_EQ(box.has_value(), c.read) << "'" << c.text << "'";
        if (!box) continue;
        EXPECT_EQ(box->w, c.w) << c.text;
        EXPECT_EQ(box->h, c.h) << c.text;
    }
}

}  // namespace
