// The wallet: one saturating rule for every payout and price, prices refused when the
// balance is short, and payouts held back from the counters until gems show them.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/core/Wallet.h"
#include "tests/game/GameTestEnv.h"

namespace {

class WalletTest : public gametest::GameTest {};

TEST_F(WalletTest, PayoutsAndPricesSaturateAndAreWrittenAtOnce) {
    struct Case {
        int balance;
        long long pay;
        int after;
    };
    for (const Case& c : std::vector<Case>{{10, 5, 15},
                                           {INT_MAX - 3, 10, INT_MAX},
                                           {0, 5LL * INT_MAX, INT_MAX},
                                           {10, -4, 10},
                                           {-20, 5, -15}}) {
        PlayerData::SetCountСrystals(c.balance);
        EXPECT_EQ(Wallet::Pay(c.pay), c.after - c.balance) << c.balance << " + " << c.pay;
        EXPECT_EQ(Wallet::Balance(), c.after);
        EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCountСrystals), c.after);
    }
    PlayerData::SetCountСrystals(249);
    EXPECT_FALSE(Wallet::Spend(250)) << "short by one";
    EXPECT_FALSE(Wallet::Spend(-1)) << "a price never pays";
    EXPECT_EQ(Wallet::Balance(), 249);
    EXPECT_TRUE(Wallet::Spend(249));
    EXPECT_EQ(Wallet::Balance(), 0);
}

TEST_F(WalletTest, APayoutShownLaterIsInTheBalanceAndReachesTheCountersAsItIsRevealed) {
    PlayerData::SetCountСrystals(100);
    std::vector<int> heard;
    Subscription s = Wallet::Revealed.Listen([&](int shown) { heard.push_back(shown); });
    EXPECT_EQ(Wallet::PayShownLater(37), 37);
    EXPECT_EQ(Wallet::Balance(), 137);
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCountСrystals), 137);
    EXPECT_EQ(Wallet::Shown(), 100);
    Wallet::Reveal(4);
    Wallet::Reveal(50);  // never more than is held
    EXPECT_EQ(heard, (std::vector<int>{104, 137}));
    Wallet::Reveal(1);
    EXPECT_EQ(heard.size(), 2u) << "nothing held, nothing to tell";
    // A payout shown at once, or a price, moves the counters with the balance.
    Wallet::PayShownLater(10);
    Wallet::Pay(5);
    EXPECT_EQ(Wallet::Shown(), 142);
    Wallet::Spend(40);
    EXPECT_EQ(Wallet::Shown(), 102);
    Wallet::RevealAll();
    EXPECT_EQ(Wallet::Shown(), Wallet::Balance());
    // Near the limit only what fits is held, so revealing it all shows the balance.
    PlayerData::SetCountСrystals(INT_MAX - 2);
    EXPECT_EQ(Wallet::PayShownLater(10), 2);
    Wallet::RevealAll();
    EXPECT_EQ(Wallet::Shown(), INT_MAX);
}

}  // namespace
