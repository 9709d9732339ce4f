/*
 * Checks that a mistyped name yields the closest known one, and that an unrelated, empty or
 * already correct name yields nothing. The same hint is then followed into DidYouMean's text and
 * into the reason ReadValue leaves in its context when it refuses an enum value.
 */
#include "engine/core/NearestName.h"

#include <gtest/gtest.h>

#include "engine/data/Reflect.h"

namespace {

TEST(NearestName, FindsTheNameASlipMeantAndNothingForAStranger) {
    const std::vector<std::string_view> eats = {"None", "Apple", "Shit", "Key", "Crystal"};
    const std::vector<std::string_view> fields = {"_eat", "_finishTarget", "LeftBoots",
                                                  "RightBoots", "_startPosition"};
    // The limit shows in the pairs: "LeftBoot" is one letter from "LeftBoots" and matches, while
    // "Boots" is four letters away and does not.
    struct Case {
        const char* typed;
        const std::vector<std::string_view>* known;
        const char* meant;  // "" for none
    } cases[] = {
        {"Aple", &eats, "Apple"},            // a letter left out
        {"apple", &eats, "Apple"},           // case
        {"Crsytal", &eats, "Crystal"},       // two letters swapped
        {"Banana", &eats, ""},               // not a slip
        {"Apple", &eats, ""},                // known already
        {"_eatt", &fields, "_eat"},          // a letter too many
        {"LeftBoot", &fields, "LeftBoots"},  // a letter short
        {"_startPositon", &fields, "_startPosition"},
        {"Boots", &fields, ""},
        {"", &eats, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::NearestName(c.typed, *c.known), c.meant) << c.typed;
    EXPECT_EQ(eng::DidYouMean("Aple", eats), "; did you mean \"Apple\"?");
    EXPECT_EQ(eng::DidYouMean("Banana", eats), "");
}

enum class Fruit { Apple, Pear };

}  // namespace

// A specialization has to stand outside the unnamed namespace, and before the first ReadValue on a
// Fruit.
template <>
struct eng::EnumNames<Fruit> {
    static constexpr const char* names[] = {"Apple", "Pear"};
};

namespace {

TEST(NearestName, AnEnumRefusalSaysTheValidValuesAndTheNearest) {
    eng::JsonDocument doc = eng::JsonDocument::Parse(R"(["Aple", 7])");
    for (std::size_t i = 0; i < 2; ++i) {
        // Starting at Pear, not at the zero value Apple, shows that a refused read leaves the
        // variable untouched. The number 7 is outside 0..1 and gets no suggestion.
        Fruit f = Fruit::Pear;
        eng::ReadContext ctx;
        EXPECT_FALSE(eng::ReadValue(doc.Root().At(i), f, ctx));
        EXPECT_EQ(f, Fruit::Pear);
        EXPECT_EQ(ctx.why, i == 0 ? "one of Apple, Pear or 0..1; did you mean \"Apple\"?"
                                  : "one of Apple, Pear or 0..1");
    }
}

}  // namespace
