#pragma once
// What a collision-enter callback receives: the other side of the contact.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace eng {

class Collider;
class RigidBody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 Point;         // world position on the other collider's surface
    Vector3 Normal;        // world, pointing from the other collider towards this one
    float Separation = 0;  // world units; negative while penetrating
};

struct Collision {
    Ref<Collider> OtherCollider;    // the collider touched
    Ref<RigidBody> OtherRigidBody;  // its rigid body, or empty for a static collider
    Vector3 RelativeVelocity;       // other's velocity minus ours before the step, units/s
    std::vector<ContactPoint> Contacts;

    Collider* GetCollider() const;
    RigidBody* GetRigidBody() const;
    /// The other collider's object (null once it is gone).
    GameObject* GetGameObject() const;
    /// The other rigid body's transform if any, else the other collider's.
    Transform* GetTransform() const;
};

}  // namespace eng
