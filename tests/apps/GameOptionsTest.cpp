#include <gtest/gtest.h>

#include "apps/hoplane/GameOptions.h"

TEST(GameOptions, ParsesTheOptions) {
    const char* argv[] = {"hoplane", "--headless", "--frames", "120",  "--data-dir",
                          "/tmp/x",  "--seed",     "7",        "--bot"};
    GameOptions c = GameOptions::Parse(9, argv);
    EXPECT_TRUE(c.errors.empty());
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 120);
    EXPECT_EQ(c.dataDir, "/tmp/x");
    EXPECT_EQ(c.seed.value(), 7u);
    EXPECT_TRUE(c.bot);
}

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
