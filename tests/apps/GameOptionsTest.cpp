/*
 * Feeds hand-built argument lists to GameOptions::Parse and checks the values or error messages
 * that come back, then runs the built game to see which exit code a refused command line gives.
 * Each list starts with the program name, as argv does in main, and the count passed must match
 * it. Refused input is reported through the errors vector, so an empty vector marks a good parse.
 * The tests share no state.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "apps/hoplane/GameOptions.h"

TEST(GameOptions, ParsesTheOptions) {
    const char* argv[] = {"hoplane", "--headless", "--frames", "120",  "--data-dir",
                          "/tmp/x",  "--seed",     "7",        "--bot"};
    // The 9 counts the program name and the option values too; a smaller count would cut off
    // --bot.
    GameOptions c = GameOptions::Parse(9, argv);
    EXPECT_TRUE(c.errors.empty());
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 120);
    EXPECT_EQ(c.dataDir, "/tmp/x");
    EXPECT_EQ(c.seed.value(), 7u);
    EXPECT_TRUE(c.bot);
    EXPECT_FALSE(c.uncapped);
    EXPECT_FALSE(c.fixedStep);
    const char* measuring[] = {"hoplane", "--uncapped", "--fixed-step"};
    c = GameOptions::Parse(3, measuring);
    EXPECT_TRUE(c.errors.empty());
    EXPECT_TRUE(c.uncapped);
    EXPECT_TRUE(c.fixedStep);
}

// The word after --bot is optional: in the second row another option follows, which must still
// take effect and leave the profile at Ideal.
TEST(GameOptions, TheBotTakesAProfileAndPlainBotIsTheIdealOne) {
    struct Case {
        std::vector<const char*> args;
        BotProfile profile;
        bool headless;
    } cases[] = {{{"hoplane", "--bot"}, BotProfile::Ideal, false},
                 {{"hoplane", "--bot", "--headless"}, BotProfile::Ideal, true},
                 {{"hoplane", "--bot", "ideal"}, BotProfile::Ideal, false},
                 {{"hoplane", "--bot", "human", "--headless"}, BotProfile::Human, true},
                 {{"hoplane", "--bot", "hold"}, BotProfile::Hold, false}};
    for (auto& c : cases) {
        GameOptions cl = GameOptions::Parse(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_TRUE(cl.errors.empty()) << c.args.back();
        EXPECT_TRUE(cl.bot);
        EXPECT_EQ(cl.botProfile, c.profile) << c.args.back();
        EXPECT_EQ(cl.headless, c.headless) << c.args.back();
    }
    const char* bad[] = {"hoplane", "--bot", "clumsy"};
    // One error, not two: the unknown profile must not be reported again as a stray argument.
    EXPECT_EQ(GameOptions::Parse(3, bad).errors.size(), 1u);
}

// Each row must give exactly one error, so a bad value is neither let through nor reported twice.
// The seed is above 4294967295, the largest 32-bit unsigned number, and the last row shows that
// case matters in list names.
TEST(GameOptions, RefusesBadValues) {
    struct Case {
        std::vector<const char*> args;
    } cases[] = {{{"hoplane", "--frames", "ten"}},
                 {{"hoplane", "--frames", "-1"}},
                 {{"hoplane", "--frames"}},
                 {{"hoplane", "--seed", "99999999999"}},
                 {{"hoplane", "--whatever"}},
                 {{"hoplane", "--play", "0"}},
                 {{"hoplane", "--complexity"}},
                 {{"hoplane", "--complexity", "Insane"}},
                 {{"hoplane", "--complexity", "medium"}}};
    for (auto& c : cases) {
        GameOptions cl = GameOptions::Parse(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(cl.errors.size(), 1u) << c.args.back();
    }
}

TEST(GameOptions, ChoosesTheLevelList) {
    for (const char* list : {"Easy", "Medium", "Hard"}) {
        const char* argv[] = {"hoplane", "--complexity", list};
        GameOptions c = GameOptions::Parse(3, argv);
        EXPECT_TRUE(c.errors.empty()) << list;
        EXPECT_EQ(c.complexity, list);
    }
    const char* none[] = {"hoplane"};
    EXPECT_EQ(GameOptions::Parse(1, none).complexity, "");
}

// The --level and --play pair stands in both orders, since the clash must be found whichever comes
// first.
TEST(GameOptions, RefusesUnknownScenesEmptyNamesAndTwoModes) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"hoplane", "--scene", "nosuch"}, "unknown scene \"nosuch\" (scenes: look-check,"},
        {{"hoplane", "--scene", ""}, "unknown scene \"\""},
        {{"hoplane", "--level", ""}, "--level needs a level name"},
        {{"hoplane", "--screenshot", ""}, "--screenshot needs a file name"},
        {{"hoplane", "--level", "Easy03", "--play", "3"}, "give one"},
        {{"hoplane", "--play", "3", "--level", "Easy03"}, "give one"},
        {{"hoplane", "--scene", "preview", "--play", "2"}, "give one"},
        {{"hoplane", "--record", ""}, "--record needs a file name"},
        {{"hoplane", "--replay", "a.rec", "--play", "2"}, "give one"},
        {{"hoplane", "--record", "a.rec", "--level", "Easy03"}, "--record records the game"},
        {{"hoplane", "--replay", "a.rec", "--seed", "3"}, "--replay takes the seed"},
        {{"hoplane", "--replay", "a.rec", "--bot"}, "--replay takes the seed"},
        {{"hoplane", "--verify"}, "--verify checks a --replay"},
    };
    for (auto& c : cases) {
        GameOptions cl = GameOptions::Parse(static_cast<int>(c.args.size()), c.args.data());
        // A wrong count stops the test, because errors[0] below needs an element. Only a fragment
        // of the message is matched, so the rest of its wording may change.
        ASSERT_EQ(cl.errors.size(), 1u) << c.error;
        EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << cl.errors[0];
    }
    // Ties the published list of scenes to the parser: a name listed but not accepted fails here.
    for (const std::string& scene : GameOptions::Scenes()) {
        const char* argv[] = {"hoplane", "--scene", scene.c_str()};
        EXPECT_TRUE(GameOptions::Parse(3, argv).errors.empty()) << scene;
    }
}

TEST(GameOptions, ParsesRecordAndReplay) {
    const char* record[] = {"hoplane", "--headless", "--play", "2", "--bot", "--record", "r.rec"};
    GameOptions c = GameOptions::Parse(7, record);
    EXPECT_TRUE(c.errors.empty());
    EXPECT_EQ(c.record, "r.rec");
    const char* replay[] = {"hoplane", "--replay", "r.rec", "--verify", "--headless"};
    c = GameOptions::Parse(5, replay);
    EXPECT_TRUE(c.errors.empty());
    EXPECT_EQ(c.replay, "r.rec");
    EXPECT_TRUE(c.verify);
}

TEST(GameOptions, AUsageErrorEndsTheGameWithExitCodeTwo) {
    const std::string game = std::string(HOPLANE_BINARY_DIR) + "/hoplane";
    for (const char* args :
         {"--scene nosuch", "--level ''", "--level Easy03 --play 2", "--complexity Insane"}) {
        // The shell turns '' into an empty argument. system() returns a wait status, so the exit
        // code is read with WEXITSTATUS only once WIFEXITED holds.
        const int status = std::system((game + " " + args + " 2>/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}
