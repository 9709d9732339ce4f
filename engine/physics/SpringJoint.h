#pragma once
// SpringJoint: an elastic between the two anchors. Inside the band
// [rest + MinDistance, rest + MaxDistance] (give or take Tolerance) it does nothing;
// outside it pulls back with Spring * overshoot, damped by Damper * closing speed.
// The rest length is the anchors' distance when the joint is built (0 when the
// connected anchor is auto-configured). Template fields: the joint's (connectedBody as
// "#Path:RigidBody", anchor, connectedAnchor, autoConfigureConnectedAnchor, breakForce,
// breakTorque, enableCollision, massScale, connectedMassScale) and spring, damper,
// minDistance, maxDistance, tolerance.
#include "engine/physics/Joint.h"

namespace eng {

class SpringJoint final : public Joint {
public:
    SpringJoint() : Joint(Kind::Spring) {}
    const char* TypeName() const override { return "SpringJoint"; }

    float Spring = 10.0f;      // newtons per unit of overshoot
    float Damper = 0.2f;       // newtons per unit/s of closing speed
    float MinDistance = 0.0f;  // units, relative to the rest length
    float MaxDistance = 0.0f;  // units, relative to the rest length
    float Tolerance = 0.025f;  // units of slack at the band's edges

    /// Rest length in use, units (valid once built).
    float RestLength() const;
    /// Current anchor-to-anchor distance, units (valid once built).
    float CurrentDistance() const;

    static void Reflect(FieldList<SpringJoint>& f);
};

}  // namespace eng
