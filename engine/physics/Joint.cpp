/*
 * Holds the lifecycle shared by the joints, plus the spring and character joints' own members.
 * Enabling hands a joint to the physics world, and disabling or destroying it takes it out again.
 * Breakage, rest length and distance are read back from _state, not worked out here.
 */
#include "engine/physics/Joint.h"

#include "engine/data/Template.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/detail/World.h"
#include "engine/scene/GameObject.h"

namespace eng {

Joint::Joint(Kind kind) : _kind(kind), _state(std::make_unique<detail::JointState>()) {}

Joint::~Joint() {
    if (_state && _state->inWorld) detail::World::Get().RemoveJoint(this);
}

// Looked up afresh on each call, so it follows the object's components; null when the joint has no
// object.
RigidBody* Joint::Body() const {
    return GetGameObject() ? GetGameObject()->GetComponent<RigidBody>() : nullptr;
}

bool Joint::IsBroken() const {
    return _state->broken;
}

void Joint::OnEnable() {
    detail::World::Get().AddJoint(this);
}
void Joint::OnDisable() {
    detail::World::Get().RemoveJoint(this);
}
void Joint::OnDestroy() {
    detail::World::Get().RemoveJoint(this);
}

float SpringJoint::RestLength() const {
    return _state->restLength;
}
// A stored value, not a fresh measurement: moving an object does not alter it until _state is next
// written.
float SpringJoint::CurrentDistance() const {
    return _state->lastDistance;
}

void SpringJoint::Reflect(FieldList<SpringJoint>& f) {
    ReflectCommon(f);
    f.Field("spring", &SpringJoint::Spring)
        .Field("damper", &SpringJoint::Damper)
        .Field("minDistance", &SpringJoint::MinDistance)
        .Field("maxDistance", &SpringJoint::MaxDistance)
        .Field("tolerance", &SpringJoint::Tolerance);
}

CharacterJoint::CharacterJoint() : Joint(Kind::Character) {
    // SoftJointLimit starts at 0 degrees, which would leave no twist range; these values let it
    // run from -20 to 70, 90 degrees in all.
    LowTwistLimit.Limit = -20;
    HighTwistLimit.Limit = 70;
    Swing1Limit.Limit = 40;
    Swing2Limit.Limit = 40;
}

// The limits are plain public fields, so writing one notifies nobody; call this after editing them
// on a built joint.
void CharacterJoint::LimitsChanged() {
    _state->dirty = true;
}

void CharacterJoint::Reflect(FieldList<CharacterJoint>& f) {
    ReflectCommon(f);
    f.Field("axis", &CharacterJoint::Axis)
        .Field("swingAxis", &CharacterJoint::SwingAxis)
        .Field("lowTwistLimit", &CharacterJoint::LowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::HighTwistLimit)
        .Field("swing1Limit", &CharacterJoint::Swing1Limit)
        .Field("swing2Limit", &CharacterJoint::Swing2Limit);
}

HOPLANE_REGISTER_COMPONENT(SpringJoint)
HOPLANE_REGISTER_COMPONENT(FixedJoint)
HOPLANE_REGISTER_COMPONENT(CharacterJoint)

}  // namespace eng
