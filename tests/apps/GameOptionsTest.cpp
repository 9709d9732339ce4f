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
    EXPECT_FALSE(c.uncapped);
    EXPECT_FALSE(c.fixedStep);
    const char* measuring[] = {"hoplane", "--uncapped", "--fixed-step"};
    c = GameOptions::Parse(3, measuring);
    EXPECT_TRUE(c.errors.empty());
    EXPECT_TRUE(c.uncapped);
    EXPECT_TRUE(c.fixedStep);
}

TEST(GameOptions, RefusesBadValues) {
    struct Case {
        std::vector<const char*> args;
    } cases[] = {{{"hoplane", "--frames", "ten"}}, {{"hoplane", "--frames", "-1"}},
                 {{"hoplane", "--frames"}},        {{"hoplane", "--seed", "99999999999"}},
                 {{"hoplane", "--whatever"}},      {{"hoplane", "--play", "0"}}};
    for (auto& c : cases) {
        GameOptions cl = GameOptions::Parse(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(cl.errors.size(), 1u) << c.args.back();
    }
}
