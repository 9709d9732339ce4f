/*
 * Checks how the frictions of two touching surfaces combine, first as plain arithmetic, then
 * through a box on a slope. The table test calls Surface::Combine directly and needs no world. The
 * slope test hands the surfaces to the simulation with SetMaterial and judges the result by how
 * far the box moved.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using C = SurfaceCombine;

struct CombineCase {
    float a;
    C ma;
    float b;
    C mb;
    float expected;
};

// Together the rows rank the modes Average, Minimum, Multiply, Maximum, lowest first. Minimum with
// Multiply multiplies: 0.2 * 0.8 = 0.16.
TEST(SurfaceCombine, HigherModeWinsTable) {
    const CombineCase cases[] = {
        {0.0f, C::Average, 1.0f, C::Average, 0.5f},   {0.2f, C::Average, 0.8f, C::Maximum, 0.8f},
        {0.2f, C::Minimum, 0.8f, C::Multiply, 0.16f}, {0.2f, C::Minimum, 0.8f, C::Average, 0.2f},
        {0.2f, C::Multiply, 0.8f, C::Maximum, 0.8f},  {0.6f, C::Minimum, 0.3f, C::Minimum, 0.3f},
    };
    for (const CombineCase& c : cases) {
        EXPECT_NEAR(Surface::Combine(c.a, c.ma, c.b, c.mb), c.expected, 1e-6);
        EXPECT_NEAR(Surface::Combine(c.b, c.mb, c.a, c.ma), c.expected, 1e-6)
            << "order does not matter";
    }
}

using FrictionTest = PhysicsTest;

struct SlopeCase {
    const char* name;
    float slopeDegrees;
    SurfaceCombine mode;
    bool slides;
};

// A box resting on a slope of friction 0 carries friction 1: it holds where the
// combined friction exceeds tan(slope).
TEST_F(FrictionTest, SlopeTable) {
    // tan 20 is 0.36 and tan 30 is 0.58, so the average of 0 and 1 holds on the first and slips on
    // the second.
    const SlopeCase cases[] = {
        {"average 0.5 holds on 20 degrees", 20, C::Average, false},
        {"average 0.5 slides on 30 degrees", 30, C::Average, true},
        {"maximum 1 holds on 30 degrees", 30, C::Maximum, false},
        {"minimum 0 slides on 20 degrees", 20, C::Minimum, true},
    };
    for (const SlopeCase& c : cases) {
        FrameLoop::ResetWorld();
        Physics::Reset();
        GameObject* slope = MakeBox("Slope", {.size = {20, 1, 4}, .euler = {0, 0, c.slopeDegrees}});
        Surface ice;
        ice.DynamicFriction = ice.StaticFriction = 0;
        slope->GetComponent<BoxCollider>()->SetMaterial(ice);
        // The box sits on the slope's surface, turned with it.
        const Quaternion tilt = Quaternion::Euler(0, 0, c.slopeDegrees);
        // Half the slope's thickness plus half the box, 0.75 along the tilted normal: the box
        // starts in touch, so no drop adds to the distance measured.
        GameObject* box = MakeBox("Box", {.position = tilt * Vector3(0, 0.5f + 0.25f, 0),
                                          .size = {0.5f, 0.5f, 0.5f},
                                          .euler = {0, 0, c.slopeDegrees},
                                          .body = true});
        Surface rubber;
        rubber.DynamicFriction = rubber.StaticFriction = 1;
        rubber.FrictionCombine = c.mode;
        box->GetComponent<BoxCollider>()->SetMaterial(rubber);
        const Vector3 start = box->GetTransform()->Position();
        Steps(50);
        const float moved = Vector3::Distance(box->GetTransform()->Position(), start);
        if (c.slides)
            EXPECT_GT(moved, 0.2f) << c.name;
        else
            EXPECT_LT(moved, 0.02f) << c.name;
    }
}

}  // namespace
}  // namespace physics_test
