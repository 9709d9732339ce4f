#pragma once
// CharacterJoint: a ball and socket with a twist range about Axis and swing ranges
// about SwingAxis (swing 1) and the axis normal to both (swing 2); angles are
// measured from the pose at build time. Meant for rag dolls. Limits are hard: the
// Bounciness and ContactDistance of each limit are kept for designers but not yet
// simulated. Template fields: the joint's, and axis, swingAxis, lowTwistLimit,
// highTwistLimit, swing1Limit, swing2Limit (each {"limit", "bounciness", "contactDistance"}).
#include "engine/physics/Joint.h"

namespace eng {

struct SoftJointLimit {
    float Limit = 0.0f;            // degrees
    float Bounciness = 0.0f;       // 0 no bounce at the limit, 1 full bounce
    float ContactDistance = 0.0f;  // degrees before the limit where it engages; 0 default

    static void Reflect(FieldList<SoftJointLimit>& f) {
        f.Field("limit", &SoftJointLimit::Limit)
            .Field("bounciness", &SoftJointLimit::Bounciness)
            .Field("contactDistance", &SoftJointLimit::ContactDistance);
    }
};

class CharacterJoint final : public Joint {
public:
    CharacterJoint();
    const char* TypeName() const override { return "CharacterJoint"; }

    Vector3 Axis{1, 0, 0};       // twist axis, this object's local space
    Vector3 SwingAxis{0, 1, 0};  // swing 1 axis, this object's local space
    SoftJointLimit LowTwistLimit;
    SoftJointLimit HighTwistLimit;
    SoftJointLimit Swing1Limit;
    SoftJointLimit Swing2Limit;

    /// Applies changed limits at the next step (fields are read when built).
    void LimitsChanged();

    static void Reflect(FieldList<CharacterJoint>& f);
};

}  // namespace eng
