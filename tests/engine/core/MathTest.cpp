/*
 * Checks vectors, quaternions, matrices and rounding against results worked out by hand or by a
 * second route through the same library. Angles are in degrees. Vectors are compared within a
 * tolerance, rotations with ==, which forgives a tiny difference, and Equals, which does not. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace eng;

namespace {
// The tolerance is absolute and applies to each component, so large values need a larger eps.
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, DirectionsOfRotations) {
    ExpectVec(Quaternion::Identity() * Vector3::Forward(), {0, 0, 1});
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::Forward(),
              {1, 0, 0});  // yaw turns +z toward +x
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});  // pitch looks down
    ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::Right(), {0, 1, 0});     // roll lifts +x
}

TEST(Math, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // A product applies its rightmost factor first: 50 about z, then 30 about x, then 40 about y.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) *
                        Quaternion::AngleAxis(30, Vector3::Right()) *
                        Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_TRUE(q == manual);
}

TEST(Math, EulerReadBack) {
    // Angles read back in [0, 360), so 370 gives 10 and -45 gives 315. A pitch past 90 comes back
    // as its mirror: 95 is 180 - 85, the same rotation as pitch 85 with yaw and roll turned by
    // 180.
    struct Case {
        Vector3 written, read;
    } cases[] = {
        {{0, 370, 0}, {0, 10, 0}},    {{-90, 0, 0}, {270, 0, 0}}, {{95, 0, 0}, {85, 180, 180}},
        {{10, 20, 30}, {10, 20, 30}}, {{0, -45, 0}, {0, 315, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.written).EulerAngles();
        ExpectVec(e, c.read, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Math, EulerRoundTripKeepsTheRotation) {
    for (float x = -170; x < 180; x += 37)
        for (float y = -300; y < 360; y += 53)
            for (float z = -170; z < 180; z += 41) {
                Quaternion q = Quaternion::Euler(x, y, z);
                // The angles may differ from those written, so rotations are compared. A yaw of
                // -300 alone reads back as 60, whose quaternion has the opposite sign, and ==
                // refuses that.
                EXPECT_TRUE(Quaternion::Euler(q.EulerAngles()) == q ||
                            Quaternion::Angle(Quaternion::Euler(q.EulerAngles()), q) < 0.05f)
                    << x << "," << y << "," << z;
            }
}

TEST(Math, QuaternionEquality) {
    EXPECT_TRUE(Quaternion::Euler(90, 0, 0) == Quaternion::Euler(90.0001f, 0, 0));
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    Quaternion nudged = q;
    // One float step is enough for Equals to say no.
    nudged.x = std::nextafter(nudged.x, 1.0f);
    EXPECT_FALSE(q.Equals(nudged));
    EXPECT_TRUE(q.Equals(q));
}

TEST(Math, LookRotation) {
    // A zero vector has no direction to look in and gives identity.
    EXPECT_TRUE(Quaternion::LookRotation({0, 0, 0}) == Quaternion::Identity());
    // Straight up is parallel to the usual up vector, so only the forward direction is checked.
    ExpectVec(Quaternion::LookRotation({0, 1, 0}) * Vector3::Forward(), {0, 1, 0});
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    ExpectVec(q * Vector3::Forward(), Vector3{1, 0, 1}.Normalized());
    ExpectVec(q * Vector3::Up(), {0, 1, 0});
}

TEST(Math, LerpsClampAndSlerpIsUniform) {
    ExpectVec(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
    ExpectVec(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1), {0, 0, 0});
    ExpectVec(Vector3{0, 0, 0}.Normalized(), {0, 0, 0});
    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::Lerp(a, b, 2.0f) == b);
    // A quarter of 90 degrees is 22.5. A normalized straight blend would give about 21.6, well
    // outside the tolerance.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
}

TEST(Math, Rounding) {
    // Halves round to the even neighbour: 10.5 gives 10, 11.5 gives 12.
    struct Case {
        float in;
        int round, ceil, floor;
    } cases[] = {{10.5f, 10, 11, 10}, {11.5f, 12, 12, 11}, {-10.5f, -10, -10, -11},
                 {10.0f, 10, 10, 10}, {10.2f, 10, 11, 10}, {-10.7f, -11, -10, -11}};
    for (const auto& c : cases) {
        EXPECT_EQ(Scalar::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Scalar::CeilToInt(c.in), c.ceil) << c.in;
        EXPECT_EQ(Scalar::FloorToInt(c.in), c.floor) << c.in;
    }
}

TEST(Math, MatrixInverseAndTrs) {
    Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    ExpectVec(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    ExpectVec(m.LossyScale(), {2, 3, 4});
}
