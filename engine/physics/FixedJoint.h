#pragma once
// FixedJoint: holds the relative pose the two bodies had when it was built.
#include "engine/physics/Joint.h"

namespace eng {

class FixedJoint final : public Joint {
public:
    FixedJoint() : Joint(Kind::Fixed) {}
    const char* TypeName() const override { return "FixedJoint"; }
    static void Reflect(FieldList<FixedJoint>& f) { ReflectCommon(f); }
};

}  // namespace eng
