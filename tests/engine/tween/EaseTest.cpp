/*
 * Pins down the numbers that easing must produce, first for the named eases, then for curves built
 * from keys. The named eases are plain calls: progress goes in, with optional shape parameters,
 * and the result is compared with closed forms. The curve tests build keys in code or load them
 * from JSON text through a small reflected holder, then sample the curve. The tests share no
 * changing state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"

namespace eng {
namespace {

struct EaseRow {
    Ease ease;
    float at25, at50, at75;
};

// Closed forms of the classic equations, overshoot 1.70158.
const EaseRow kEaseTable[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
    {Ease::InQuint, 0.0009765625f, 0.03125f, 0.2373046875f},
    {Ease::OutQuint, 0.7626953125f, 0.96875f, 0.9990234375f},
    {Ease::InSine, 0.076120f, 0.292893f, 0.617317f},
    {Ease::OutSine, 0.382683f, 0.707107f, 0.923880f},
    {Ease::InOutSine, 0.146447f, 0.5f, 0.853553f},
    {Ease::InExpo, 0.005524f, 0.03125f, 0.176777f},
    {Ease::OutExpo, 0.823223f, 0.96875f, 0.994476f},
    {Ease::InCirc, 0.031754f, 0.133975f, 0.338562f},
    {Ease::OutCirc, 0.661438f, 0.866025f, 0.968246f},
    {Ease::InBack, -0.064137f, -0.087698f, 0.182590f},
    {Ease::OutBack, 0.817410f, 1.087698f, 1.064137f},
    {Ease::InOutBack, -0.0996818f, 0.5f, 1.0996818f},
    {Ease::OutBounce, 0.472656f, 0.765625f, 0.972656f},
    {Ease::InBounce, 0.027344f, 0.234375f, 0.527344f},
};

TEST(Ease, ValuesAtQuartersMatchClosedForms) {
    for (const EaseRow& row : kEaseTable) {
        // The name array is indexed by the enum's number, so names and enumerators must stay in
        // the same order.
        SCOPED_TRACE(EnumNames<Ease>::names[static_cast<int>(row.ease)]);
        // Some table values are rounded to six decimals, off by up to 5e-7; the tolerance covers
        // that and float error.
        EXPECT_NEAR(Eases::Evaluate(row.ease, 0.25f), row.at25, 2e-6f);
        EXPECT_NEAR(Eases::Evaluate(row.ease, 0.5f), row.at50, 2e-6f);
        EXPECT_NEAR(Eases::Evaluate(row.ease, 0.75f), row.at75, 2e-6f);
    }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The count comes from the name array, so an ease added with its name is covered here without
    // touching the test.
    const int count = static_cast<int>(std::size(EnumNames<Ease>::names));
    for (int i = 0; i < count; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EnumNames<Ease>::names[i]);
        // Exact comparison on purpose: a tween must land on its end value, not merely near it.
        EXPECT_EQ(Eases::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Eases::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Eases::Evaluate(e, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(Eases::Evaluate(e, 3.0f), 1.0f);
        // Between the ends only finiteness is checked, since the back eases rightly leave the
        // range 0 to 1.
        for (float u = 0.05f; u < 1.0f; u += 0.05f)
            EXPECT_TRUE(std::isfinite(Eases::Evaluate(e, u)));
    }
}

TEST(Ease, UnsetIsOutQuad) {
    EXPECT_FLOAT_EQ(Eases::Evaluate(Ease::Unset, 0.5f), 0.75f);
}

TEST(Ease, BackOvershootIsAParameter) {
    // OutBack with s: 1 + (s+1)(u-1)^3 + s(u-1)^2; s = 10 at u = 0.5: 1 - 11/8 + 10/4.
    EXPECT_NEAR(Eases::Evaluate(Ease::OutBack, 0.5f, 10.0f), 2.125f, 1e-6f);
    // With s = 0 the square term vanishes: 1 + (-0.5)^3 = 0.875, the OutCubic value in the table.
    EXPECT_NEAR(Eases::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f,
                1e-6f);  // no overshoot: out-cubic
}

TEST(Ease, ElasticFollowsTheParameterisedForm) {
    // OutElastic, a = 1 (so s = p/4), p = 0.3 at u = 0.1: 2^-1 * sin((0.1 - 0.075) * 2pi / 0.3)
    // + 1.
    const float expected = 0.5f * std::sin((0.1f - 0.075f) * 2.0f * 3.14159265f / 0.3f) + 1.0f;
    // The period is passed as 0 yet the expected value uses 0.3, so 0 selects that default. Worked
    // through: sin(30 degrees) is 0.5, halved and added to 1 gives 1.25.
    EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 0.1f, 1.0f, 0.0f), expected, 1e-5f);
    // A larger amplitude overshoots more.
    float peakA1 = 0, peakA2 = 0;
    // Samples the whole range because the height of the peak matters here, not where it falls.
    for (float u = 0.01f; u < 1.0f; u += 0.01f) {
        peakA1 = std::max(peakA1, Eases::Evaluate(Ease::OutElastic, u, 1.0f, 0.3f));
        peakA2 = std::max(peakA2, Eases::Evaluate(Ease::OutElastic, u, 2.0f, 0.3f));
    }
    EXPECT_GT(peakA1, 1.0f);
    EXPECT_GT(peakA2, peakA1);
}

TEST(Ease, FlashGoesToTheEndAndBackCountTimes) {
    // Three flashes: up, down, up, down, up over five equal parts.
    EXPECT_NEAR(Eases::Evaluate(Ease::Flash, 0.2f, 3.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Eases::Evaluate(Ease::Flash, 0.4f, 3.0f, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Eases::Evaluate(Ease::Flash, 0.6f, 3.0f, 0.0f), 1.0f, 1e-5f);
    // 0.1 is the middle of the first fifth, so the value is half way up.
    EXPECT_NEAR(Eases::Evaluate(Ease::Flash, 0.1f, 3.0f, 0.0f), 0.5f, 1e-5f);
    // Positive decay keeps the dips shallower.
    EXPECT_GT(Eases::Evaluate(Ease::Flash, 0.4f, 3.0f, 1.0f), 0.1f);
}

TEST(EaseCurve, HermiteThroughKeys) {
    // Tangents 1 at both ends of (0,0)-(1,1) give the straight line.
    EaseCurve line = EaseCurve::Linear();
    for (float u : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(line.EvaluateNormalized(u), u, 1e-6f);
    // Flat tangents give smoothstep: 3u^2 - 2u^3.
    EaseCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.EvaluateNormalized(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
    // A hold: the curve reaches 1 at half time and stays.
    EaseCurve hold({{0, 0, 2, 2}, {0.5f, 1, 2, 0}, {1, 1, 0, 0}});
    // A key reads time, value, in tangent, out tangent. The middle key arrives with slope 2 and
    // leaves with slope 0, so the second half stays flat at 1.
    EXPECT_NEAR(hold.EvaluateNormalized(0.75f), 1.0f, 1e-6f);
    EXPECT_NEAR(hold.EvaluateNormalized(0.25f), 0.5f, 1e-6f);
}

TEST(EaseCurve, ProgressMapsOntoTheKeySpan) {
    // Keys from t = 2 to t = 4: progress 0.5 is curve time 3.
    EaseCurve c({{4, 1, 0.5f, 0.5f}, {2, 0, 0.5f, 0.5f}});  // unsorted on purpose
    // Slope 0.5 over a span of 2 is a straight rise from 0 to 1, which holds only if the keys were
    // sorted first.
    EXPECT_NEAR(c.EvaluateNormalized(0.5f), 0.5f, 1e-6f);
    // Evaluate takes curve time, unlike EvaluateNormalized, which takes progress.
    EXPECT_NEAR(c.Evaluate(1.0f), 0.0f, 1e-6f);  // before the first key: clamped
    EXPECT_NEAR(c.Evaluate(9.0f), 1.0f, 1e-6f);
}

TEST(EaseCurve, EmptyCurveMovesLinearly) {
    EaseCurve empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_FLOAT_EQ(empty.EvaluateNormalized(0.3f), 0.3f);
}

struct CurveHolder {
    EaseCurve Curve;
    // Ties the JSON name to the member, so the loader can fill the curve.
    static void Reflect(FieldList<CurveHolder>& f) { f.Field("Curve", &CurveHolder::Curve); }
};

TEST(EaseCurve, ReadsFromJsonInBothKeyForms) {
    auto a = Assets::FromText<CurveHolder>(
        R"({"Curve": [{"time": 0, "value": 0, "outTangent": 1, "inTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]})");
    ASSERT_EQ(a.Curve.KeyCount(), 2);
    EXPECT_NEAR(a.Curve.EvaluateNormalized(0.4f), 0.4f, 1e-6f);
    // The short form lists a key's numbers by position, and the tangents may be left out. Sampling
    // at the last key gives its value, 2, whatever the tangents are.
    auto b = Assets::FromText<CurveHolder>(R"({"Curve": {"keys": [[0, 0, 0, 0], [1, 2]]}})");
    ASSERT_EQ(b.Curve.KeyCount(), 2);
    EXPECT_NEAR(b.Curve.EvaluateNormalized(1.0f), 2.0f, 1e-6f);
}

TEST(EaseCurve, BadJsonKeepsTheDefaultWithOneError) {
    LogCapture log;
    auto c =
        Assets::FromText<CurveHolder>(R"({"Curve": [{"time": 0}, {"value": 1}]})", "curve.json");
    // The first key lacks a value and the second a time; the curve stays empty rather than half
    // filled.
    EXPECT_TRUE(c.Curve.Empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Text in place of a number is refused in the same way.
    auto d = Assets::FromText<CurveHolder>(R"({"Curve": [[0, "x"]]})");
    EXPECT_TRUE(d.Curve.Empty());
}

}  // namespace
}  // namespace eng
