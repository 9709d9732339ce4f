// The look page built by the screens' UI kit: its references reach the right nodes, so
// every screen written with the same helpers is wired the same way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/ui/Text.h"
#include "game/screens/AdsButton.h"
#include "game/screens/PageManager.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// Checks the ScreensLook template first inside the test process and then from outside, by running
// the built game program. The fixture sets the asset root and initialises ButtonStates before a
// test instantiates the template into _look, and At then resolves paths below that object. The
// scene test uses no fixture: it sees only the exit status and stderr of a child process, once
// with the shipped assets and once with a copy whose template is broken.
class ScreensLookTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        ButtonStates::Init();
    }
    // Needs _look to be set already. A path that does not resolve gives null, so callers assert on
    // the result before using it.
    template <class T>
    T* At(const char* path) {
        Transform* t = _look->GetTransform()->Find(path);
        return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
    }
    GameObject* _look = nullptr;
};

TEST_F(ScreensLookTest, TheKitsButtonsAreWiredAndTakeTheRealPointer) {
    LogCapture log;
    _look = Templates::Instantiate(Templates::Load("ScreensLook"));
    ASSERT_NE(_look, nullptr);
    Frame();
    // The streamed index is evaluated only when the expectation fails, which is when the list has
    // a first entry.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    BasePage* page = PageManager::OpenedPage();
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->TypeName(), "ScreensLookPage");
    EXPECT_TRUE(page->GetCanvas()->Enabled());

    auto* locked = At<ButtonScript>("Page/Middle/Panel/Back/Locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->IsEnabled());
    EXPECT_TRUE(locked->disabledState->GetGameObject()->ActiveSelf());

    auto* reward = At<AdsButton>("Page/Bottom/Reward");
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->IsButtonReady());
    EXPECT_EQ(reward->_image->Color, ButtonStates::GetValue(BackButtonState::Orange).Tint);
    EXPECT_EQ(reward->RewardPlace(), "ad_rewarded_claim_bonus_crystals");

    auto* play = At<ButtonScript>("Page/Middle/Panel/Back/Play");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->button.Get(), nullptr);
    int clicks = 0;
    Subscription sub = play->onClick.Listen([&] { ++clicks; });
    auto* rect = play->GetGameObject()->GetComponent<eng::AnchoredRect>();
    Vector2 c[4];
    rect->GetScreenCorners(c);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre of the button.
    const Vector2 at = (c[0] + c[2]) * 0.5f;
    Pointer(true, at);
    // The finger stays down while the press animation settles. The click is counted after the
    // release that follows.
    Frame(12);
    EXPECT_NEAR(play->button->LocalScale().x, ButtonScript::kPressedScale, 1e-3f);
    Pointer(false, at);
    EXPECT_EQ(clicks, 1);
    // The disabled one does nothing under the same finger.
    locked->GetGameObject()->GetComponent<eng::AnchoredRect>()->GetScreenCorners(c);
    const Vector2 atLocked = (c[0] + c[2]) * 0.5f;
    Pointer(true, atLocked);
    Frame(12);
    EXPECT_FLOAT_EQ(locked->button->LocalScale().x, 1.0f);
    Pointer(false, atLocked);
}

// The look scene as run from the command line, without a window: the page stays open over
// the preview race (exit 0, nothing said), and a page that cannot be built is an error exit
// with one line.
TEST(ScreensLookScene, ShowsItsPageOrEndsWithAnErrorLine) {
    namespace fs = std::filesystem;
    const std::string game = std::string(HOPLANE_BINARY_DIR) + "/hoplane";
    // The process id keeps test processes running side by side out of each other's directory.
    const std::string dir = ::testing::TempDir() + "/screens-look-" + std::to_string(getpid());
    fs::remove_all(dir);
    // The shipped assets with the look's template broken.
    const fs::path assets = dir + "/assets", source = HOPLANE_SOURCE_DIR "/assets";
    fs::create_directories(assets / "templates");
    for (const auto& e : fs::directory_iterator(source))
        if (e.path().filename() != "templates")
            fs::create_directory_symlink(e.path(), assets / e.path().filename());
    // The template to be broken must not be linked: writing through a link would overwrite the
    // shipped file in the source tree.
    for (const auto& e : fs::directory_iterator(source / "templates"))
        if (e.path().filename() != "ScreensLook.json")
            fs::create_symlink(e.path(), assets / "templates" / e.path().filename());
    // The JSON stops after a comma, so it cannot parse. The temporary stream closes at the end of
    // this statement, so the text is on disk before the child starts.
    std::ofstream(assets / "templates" / "ScreensLook.json") << "{\"name\": \"ScreensLook\", ";
    struct Case {
        const char* what;
        std::string env;
        int code;
        const char* says;  // the one line on stderr, or nothing
    };
    const Case cases[] = {
        {"shipped", "", 0, nullptr},
        {"broken template", "HOPLANE_ASSETS=" + assets.string() + " ", 1,
         "hoplane: screens-look: the ScreensLook template could not be built"},
    };
    for (const Case& c : cases) {
        const std::string out = dir + "/stderr.txt";
        // The shell reads the leading NAME=value words as environment for this one command, which
        // is why env ends in a space. The redirection truncates the file, so each case reads only
        // its own output.
        const int status = std::system(
            (c.env + "SDL_VIDEODRIVER=dummy HOPLANE_LOG_QUIET=1 " + game +
             " --scene screens-look --headless --frames 40 --data-dir " + dir + "/data 2>" + out)
                .c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.what;
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (!c.says) {
            EXPECT_TRUE(lines.empty()) << c.what << ": " << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.what;
        // Searching backwards from position 0 makes this a prefix test; the line may go on after
        // the expected words.
        EXPECT_EQ(lines[0].rfind(c.says, 0), 0u) << c.what << ": " << lines[0];
    }
    // Removes the links themselves, not the shipped assets they point to.
    fs::remove_all(dir);
}

}  // namespace
