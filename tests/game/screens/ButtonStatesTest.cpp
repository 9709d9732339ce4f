/*
 * Loads the table of button colours with ButtonStates::Init and reads records back by key with
 * GetValue, from the shipped asset, from JSON written by the test and with no asset present. The
 * table is static, so a test calls Init before it looks anything up, and the LogCapture is made
 * before Init to catch load errors as well as lookup errors.
 */
#include "game/screens/ButtonStates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/screens/ScreensFixture.h"

namespace {

using screenstest::ScreensTest;
using ButtonStatesTest = ScreensTest;

TEST_F(ButtonStatesTest, ShippedAssetHasASpriteForEveryColour) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    LogCapture log;
    ButtonStates::Init();
    for (BackButtonState s : {BackButtonState::Grey, BackButtonState::Green,
                              BackButtonState::Orange, BackButtonState::Yellow}) {
        SCOPED_TRACE(ToString(s));
        const ButtonStatesData d = ButtonStates::GetValue(s);
        EXPECT_EQ(d.ButtonStates, s);
        // The record returned for a missing key also says Grey, so for Grey the check above would
        // pass even without an entry. Known is what tells the two apart.
        EXPECT_TRUE(d.Known);
    }
    EXPECT_TRUE(log.Errors().empty());
    // Grey reads as "not ready", green as the main action: they must differ.
    EXPECT_NE(ButtonStates::GetValue(BackButtonState::Grey).Tint.g,
              ButtonStates::GetValue(BackButtonState::Green).Tint.g);
}

TEST_F(ButtonStatesTest, DuplicateColourKeepsTheFirstAndInitRaisesOnce) {
    Put("configs", "ButtonsData", R"({"_buttonStatesDatas":[
        {"ButtonStates":"Green","Sprite":"Pill","Tint":"#00FF00"},
        {"ButtonStates":"Green","Sprite":"Circle","Tint":"#FF0000"},
        {"ButtonStates":"Orange","Sprite":"RoundedRect"}]})");
    int raised = 0;
    // Starts as true, so the false expected below can only come from the listener having run.
    bool initWhenRaised = true;
    Subscription sub = ButtonStates::DataUpdated.Listen([&] {
        ++raised;
        initWhenRaised = ButtonStates::IsInit();
    });
    LogCapture log;
    ButtonStates::Init();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Ключ уже есть в дате Green"});
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(initWhenRaised);  // the event comes first, then the flag
    EXPECT_TRUE(ButtonStates::IsInit());
    const ButtonStatesData green = ButtonStates::GetValue(BackButtonState::Green);
    EXPECT_EQ(green.Sprite, "Pill");
    EXPECT_EQ(green.Tint, Color(0, 1, 0, 1));
    EXPECT_EQ(ButtonStates::GetValue(BackButtonState::Orange).Sprite, "RoundedRect");
}

TEST_F(ButtonStatesTest, MissingAssetGivesEmptyRecordsWithAnErrorEach) {
    LogCapture log;
    ButtonStates::Init();  // no ButtonsData in this assets folder
    EXPECT_TRUE(ButtonsData::ButtonStatesDatas().empty());
    EXPECT_TRUE(ButtonStates::IsInit());
    const ButtonStatesData d = ButtonStates::GetValue(BackButtonState::Yellow);
    EXPECT_EQ(d.ButtonStates, BackButtonState::Grey);
    EXPECT_FALSE(d.Known);
    // The list holds just the lookup's error: Init itself logs nothing about the missing asset and
    // still sets its flag.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Ключа нету в кеше Yellow"});
}

TEST_F(ButtonStatesTest, BadEntriesAreReportedAtLoadAndStayHarmless) {
    // 1e39 is beyond the largest float, about 3.4e38, and would turn into infinity if simply
    // narrowed; the last check asks for a finite red.
    Put("configs", "ButtonsData", R"({"_buttonStatesDatas":[
        {"ButtonStates":"Green","Sprite":"NoSuchSprite","Tint":[1e39,0,0,1]},
        {"ButtonStates":9,"Sprite":"Pill"}]})");
    LogCapture log;
    ButtonStates::Init();
    EXPECT_FALSE(log.Errors().empty());
    const ButtonStatesData green = ButtonStates::GetValue(BackButtonState::Green);
    EXPECT_FALSE(green.Known);  // an unknown sprite leaves the back as it is
    EXPECT_TRUE(std::isfinite(green.Tint.r));
}

}  // namespace
