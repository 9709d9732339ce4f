/*
 * Turns the first killer contact into one death. Contacts of the body itself and those forwarded
 * from its parts take one path, which raises KillerMet with the walker, loosens the joints and
 * latches isDead; later contacts then stop at the guard.
 */
#include "game/walkers/GouseBodyDeadDetector.h"

#include "game/core/GameController.h"
#include "game/walkers/SneakersParent.h"

HOPLANE_REGISTER_COMPONENT(GouseBodyDeadDetector)

void GouseBodyDeadDetector::Reflect(FieldList<GouseBodyDeadDetector>& f) {
    f.Field("_factorRagdollTwist", &GouseBodyDeadDetector::_factorRagdollTwist)
        .Field("_factorRagdollSwing", &GouseBodyDeadDetector::_factorRagdollSwing)
        .Field("_joints", &GouseBodyDeadDetector::_joints)
        .Field("_sneakerParent", &GouseBodyDeadDetector::_sneakerParent);
}

void GouseBodyDeadDetector::OnCollisionEnter(const eng::Collision& collision) {
    ChildrenDetectedCollision(collision);
}

void GouseBodyDeadDetector::ChildrenDetectedCollision(const eng::Collision& collision) {
    const GameObject* other = collision.GetGameObject();
    // A killer met while no race runs (an end screen open) kills nobody.
    if (isDead || !GameController::IsGameStarted() || !other || !other->HasTag("Killer")) return;
    // Without a walker the event is skipped, but the body still loosens and counts as dead.
    if (SneakersParent* walker = _sneakerParent.Get()) KillerMet.Raise(walker);
    AddLimits();
    isDead = true;
}

// The limits are scaled in place, so calls compound: at factor 20 a limit of 2 becomes 40, and a
// second call would make it 800.
void GouseBodyDeadDetector::AddLimits() {
    for (const Ref<eng::CharacterJoint>& ref : _joints) {
        eng::CharacterJoint* joint = ref.Get();
        if (!joint) continue;
        joint->LowTwistLimit.Limit *= _factorRagdollTwist;
        joint->HighTwistLimit.Limit *= _factorRagdollTwist;
        joint->Swing1Limit.Limit *= _factorRagdollSwing;
        joint->Swing2Limit.Limit *= _factorRagdollSwing;
        joint->LimitsChanged();
    }
}
