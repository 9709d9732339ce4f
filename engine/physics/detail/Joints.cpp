// Joints in the world: the spring is our own force law, applied before each step;
// fixed and character joints are Bullet constraints.
#include <algorithm>
#include <cmath>

#include "engine/core/Scalar.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/World.h"
#include "engine/scene/GameObject.h"

namespace eng::detail {

// Only registers the joint, and does nothing if it is already listed. The constraint or spring is
// set up later by SyncJoint, once the bodies are in the simulation.
void World::AddJoint(Joint* j) {
    JointState& s = *j->_state;
    if (s.inWorld) return;
    s.inWorld = true;
    s.worldIndex = static_cast<int>(_joints.size());
    _joints.push_back(j);
}

void World::RemoveJoint(Joint* j) {
    JointState& s = *j->_state;
    if (!s.inWorld) return;
    // Must come before the joint leaves the list, as it releases the Bullet constraint and this
    // joint's hold on the ignore count.
    TearDownJoint(j);
    const std::size_t i = static_cast<std::size_t>(s.worldIndex);
    // Fills the gap with the last joint, so removal takes constant time but changes the order.
    // Removing slot 1 of 4 moves the joint in slot 3 to slot 1. The joint may itself be the last
    // one, so its index is reset to -1 only after this.
    _joints[i] = _joints.back();
    _joints[i]->_state->worldIndex = static_cast<int>(i);
    _joints.pop_back();
    s.inWorld = false;
    s.worldIndex = -1;
}

// Counts ignore requests per pair of bodies, in either order. Two joints between the same bodies
// bring the count to 2; tearing one down leaves 1 and the bodies still pass through each other.
// Bullet is told only on the first request and the last release.
void World::SetIgnore(RigidBody* a, RigidBody* b, bool ignore) {
    auto it = std::find_if(_ignores.begin(), _ignores.end(), [&](const Ignore& e) {
        return (e.a == a && e.b == b) || (e.a == b && e.b == a);
    });
    if (ignore) {
        if (it != _ignores.end()) {
            ++it->count;
            return;
        }
        _ignores.push_back({a, b, 1});
    } else {
        if (it == _ignores.end()) return;
        if (--it->count > 0) return;
        _ignores.erase(it);
    }
    btRigidBody* ra = a->_state->rb.get();
    btRigidBody* rb = b->_state->rb.get();
    ra->setIgnoreCollisionCheck(rb, ignore);
    rb->setIgnoreCollisionCheck(ra, ignore);
    // Drop contacts already made between them (re-found next step if allowed).
    if (ignore) {
        if (ra->getBroadphaseHandle())
            _world->getPairCache()->cleanProxyFromPairs(ra->getBroadphaseHandle(),
                                                        _dispatcher.get());
        if (rb->getBroadphaseHandle())
            _world->getPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(),
                                                        _dispatcher.get());
    }
}

// Undoes BuildJoint and can be called on a joint that was never built. The broken flag is left
// alone, so a broken spring stays broken.
void World::TearDownJoint(Joint* j) {
    JointState& s = *j->_state;
    if (s.constraint) {
        // Bullet's world keeps a plain pointer to the constraint, so it has to be removed there
        // before it is destroyed.
        _world->removeConstraint(s.constraint.get());
        s.constraint.reset();
    }
    if (s.ignoring && s.bodyA && s.bodyB) SetIgnore(s.bodyA, s.bodyB, false);
    s.ignoring = false;
    s.built = false;
    s.bodyA = s.bodyB = nullptr;
}

// Returns with built still false when a needed body is not in the simulation yet, so the next
// SyncJoint tries again. With no connected body the joint is tied to the world, and the connected
// anchor is then a world position.
void World::BuildJoint(Joint* j) {
    JointState& s = *j->_state;
    RigidBody* a = j->GetGameObject()->GetComponent<RigidBody>();
    if (!a || !a->InSimulation()) return;
    RigidBody* b = j->ConnectedBody.Get();
    if (b == a) b = nullptr;
    if (b && !b->InSimulation()) return;
    s.bodyA = a;
    s.bodyB = b;
    s.connectedHandle = b ? b->Handle() : ObjectHandle{};
    s.builtAnchor = j->Anchor;
    btRigidBody* ra = a->_state->rb.get();
    btRigidBody* rb = b ? b->_state->rb.get() : nullptr;
    const btTransform ta = ra->getWorldTransform();
    const btTransform tb = rb ? rb->getWorldTransform() : btTransform::getIdentity();
    const btVector3 worldAnchor = ta * ToBt(j->Anchor);
    // Places the connected anchor exactly on this body's anchor, which makes the rest length below
    // zero, give or take rounding. The result is written back to the joint's own field.
    if (j->AutoConfigureConnectedAnchor) j->ConnectedAnchor = FromBt(tb.invXform(worldAnchor));
    s.connectedAnchor = j->ConnectedAnchor;
    s.restLength = static_cast<float>((tb * ToBt(s.connectedAnchor) - worldAnchor).length());
    s.lastDistance = s.restLength;
    // Bullet compares impulses, not forces, so the limit is multiplied by the step: 500 with a
    // step of 0.02 gives 10. It is worked out once per build.
    const btScalar breakImpulse = std::isfinite(j->BreakForce)
                                      ? btScalar(std::max(0.0f, j->BreakForce) * _lastDt)
                                      : SIMD_INFINITY;
    btRigidBody& other = rb ? *rb : btTypedConstraint::getFixedBody();
    if (j->_kind == Joint::Kind::Fixed) {
        const btTransform frameA(btQuaternion::getIdentity(), ToBt(j->Anchor));
        // The same world frame seen from the other body, so the constraint holds the relative pose
        // the bodies have at this moment.
        const btTransform frameB = tb.inverse() * ta * frameA;
        s.constraint = std::make_unique<btFixedConstraint>(*ra, other, frameA, frameB);
    } else if (j->_kind == Joint::Kind::Character) {
        auto* cj = static_cast<CharacterJoint*>(j);
        btVector3 x = ToBt(cj->Axis);
        if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
        x.normalize();
        btVector3 z = ToBt(cj->SwingAxis);
        // Removes the part of the swing axis that lies along the twist axis. If nothing is left,
        // the fallback crosses with a world axis that is not nearly parallel to x.
        z -= x * x.dot(z);
        if (z.length2() < 1e-12f)
            z = std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0).cross(x) : btVector3(0, 1, 0).cross(x);
        z.normalize();
        const btVector3 y = z.cross(x);
        btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        btTransform frameA(basis, ToBt(j->Anchor));
        // Taken before frameA is turned, so that the turn shifts the twist range. Limits of -20
        // and 70 turn the frame by -25 degrees and give a span of 45 to each side.
        const btTransform frameB = tb.inverse() * ta * frameA;
        // Bullet's twist range is symmetric: turn A's frame to the middle of ours. Bullet
        // measures the connected body's twist against this one, hence the minus.
        const float low = cj->LowTwistLimit.Limit, high = cj->HighTwistLimit.Limit;
        const float mid = -(low + high) * 0.5f * Scalar::Deg2Rad;
        frameA.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));
        auto span = [](float deg) {
            return btScalar(std::clamp(std::fabs(deg) * Scalar::Deg2Rad, 0.0f, Scalar::PI));
        };
        auto c = std::make_unique<btConeTwistConstraint>(*ra, other, frameA, frameB);
        c->setLimit(span(cj->Swing1Limit.Limit), span(cj->Swing2Limit.Limit),
                    span((high - low) * 0.5f));
        s.constraint = std::move(c);
    }
    if (s.constraint) {
        s.constraint->setBreakingImpulseThreshold(breakImpulse);
        // The false leaves collisions between the linked bodies on in Bullet; SetIgnore handles
        // them instead, so several joints can share one count.
        _world->addConstraint(s.constraint.get(), false);
    }
    if (b && !j->EnableCollision) {
        SetIgnore(a, b, true);
        s.ignoring = true;
    }
    s.built = true;
    s.dirty = false;
}

// Rebuilds the joint if its connected body, anchor or dirty flag changed, then applies the spring
// force. Fixed and character joints stop after the build, since Bullet solves them during the
// step.
void World::SyncJoint(Joint* j, float dt) {
    JointState& s = *j->_state;
    if (s.broken) return;
    if (s.built) {
        RigidBody* connected = j->ConnectedBody.Get();
        const ObjectHandle h = connected ? connected->Handle() : ObjectHandle{};
        const bool same =
            h.index == s.connectedHandle.index && h.generation == s.connectedHandle.generation;
        if (!same || !(j->Anchor == s.builtAnchor) || s.dirty) TearDownJoint(j);
    }
    if (!s.built) BuildJoint(j);
    if (!s.built || j->_kind != Joint::Kind::Spring) return;

    // Damped spring on the anchors' distance, acting only outside the band.
    auto* sj = static_cast<SpringJoint*>(j);
    btRigidBody* ra = s.bodyA->_state->rb.get();
    btRigidBody* rb = s.bodyB ? s.bodyB->_state->rb.get() : nullptr;
    const btVector3 pa = ra->getWorldTransform() * ToBt(j->Anchor);
    const btVector3 pb =
        rb ? rb->getWorldTransform() * ToBt(s.connectedAnchor) : ToBt(s.connectedAnchor);
    const btVector3 delta = pb - pa;
    const btScalar d = delta.length();
    s.lastDistance = static_cast<float>(d);
    const float lo = s.restLength + sj->MinDistance;
    // Taking the larger offset keeps hi from falling below lo. With rest length 2 and offsets 0
    // and 1 the band is 2 to 3, so a distance of 3.5 gives e = 0.5 and 1.8 gives -0.2.
    const float hi = s.restLength + std::max(sj->MinDistance, sj->MaxDistance);
    float e = 0;
    if (d > hi)
        e = static_cast<float>(d) - hi;
    else if (d < lo)
        e = static_cast<float>(d) - lo;
    // The distance check also protects the division below, as coinciding anchors give no direction
    // to push along.
    if (std::fabs(e) <= std::max(0.0f, sj->Tolerance) || d < 1e-6f) return;
    const btVector3 n = delta / d;
    const btVector3 va = ra->getVelocityInLocalPoint(pa - ra->getCenterOfMassPosition());
    const btVector3 vb =
        rb ? rb->getVelocityInLocalPoint(pb - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    const btScalar vrel = (vb - va).dot(n);
    // Stretched (e > 0) pulls A towards B; the damper resists the anchors parting.
    const btScalar f = sj->Spring * e + sj->Damper * vrel;
    if (std::fabs(f) > j->BreakForce) {
        s.broken = true;
        TearDownJoint(j);
        return;
    }
    const btVector3 force = n * f;
    // The scale divides the force, so 2 halves the pull on that body; zero or less counts as 1.
    const float scaleA = j->MassScale > 0 ? j->MassScale : 1.0f;
    const float scaleB = j->ConnectedMassScale > 0 ? j->ConnectedMassScale : 1.0f;
    if (!s.bodyA->IsKinematic()) ra->applyForce(force / scaleA, pa - ra->getCenterOfMassPosition());
    if (rb && !s.bodyB->IsKinematic())
        rb->applyForce(-force / scaleB, pb - rb->getCenterOfMassPosition());
    (void)dt;
}

}  // namespace eng::detail
