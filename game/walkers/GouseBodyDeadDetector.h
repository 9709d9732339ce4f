#pragma once
// Makes the goose body deadly to touch for killers: a collision of the body (or of a
// part forwarding through GouseBodyChild) with an object tagged "Killer" kills the
// walker once and loosens the body's joints, so that it flops like a rag doll.
#include <vector>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "game/config/EngineTypes.h"

class SneakersParent;

class GouseBodyDeadDetector final : public Component {
public:
    const char* TypeName() const override { return "GouseBodyDeadDetector"; }
    static void Reflect(FieldList<GouseBodyDeadDetector>& f);

    /// Already dead: no more reactions.
    bool isDead = false;

    /// A collision of a body part, passed on by GouseBodyChild.
    void ChildrenDetectedCollision(const eng::Collision& collision);
    /// Widens every joint's twist and swing limits by the rag-doll factors.
    void AddLimits();

    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    float _factorRagdollTwist = 20.0f;
    float _factorRagdollSwing = 20.0f;
    std::vector<Ref<eng::CharacterJoint>> _joints;
    Ref<SneakersParent> _sneakerParent;
};
