/*
 * Gives a component the state and controls of a Bullet rigid body. Settings live in the fields,
 * and their setters call BodyKindChanged so the world can take them over. Velocity and pose have
 * two homes: the Bullet body while _state->inWorld is true, the fields or the transform otherwise,
 * and the getters and setters pick between them. Forces, torques and move targets are not applied
 * here but collected in BodyState for the next step. Vector inputs pass CheckFinite first, since
 * one NaN would spread through the simulation.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/LogOnce.h"
#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/World.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool CheckFinite(Vector3 v, const char* what, const RigidBody* b) {
    if (Finite(v)) return true;
    // Once per kind of value and object name: a bad value is usually fed every step.
    const std::string line = std::string("RigidBody ") + what + " refused a non-finite value on " +
                             (b->GetGameObject() ? b->GetGameObject()->Name() : std::string("?"));
    LogOnce::Error(line, line);
    return false;
}

}  // namespace

RigidBody::RigidBody() : _state(std::make_unique<detail::BodyState>()) {
    _physicsKind = PhysicsKind::RigidBody;
}

RigidBody::~RigidBody() {
    // Runs while _state is still alive, because members are destroyed only after this body
    // finishes.
    if (_state && _state->inWorld) detail::World::Get().RemoveBody(this);
}

bool RigidBody::InSimulation() const {
    return _state->inWorld;
}

void RigidBody::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN is refused along with zero and negatives. AddForce
    // divides by _mass and relies on this check.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error("RigidBody mass must be positive and finite on " +
                   (GetGameObject() ? GetGameObject()->Name() : std::string("?")));
        return;
    }
    _mass = mass;
    detail::World::Get().BodyKindChanged(this);
}

void RigidBody::SetUseGravity(bool on) {
    _useGravity = on;
    detail::World::Get().BodyKindChanged(this);
}

void RigidBody::SetIsKinematic(bool on) {
    // An unchanged value must return here: a repeated SetIsKinematic(true) has nothing to clear
    // and no need to notify the world.
    if (_isKinematic == on) return;
    _isKinematic = on;
    // Clears the velocities kept for use outside the world, so a body switched to kinematic and
    // back while disabled does not regain its old speed.
    if (on) _velocity = _angularVelocity = Vector3{};
    detail::World::Get().BodyKindChanged(this);
}

void RigidBody::SetDrag(float drag) {
    // Zero is allowed and means no damping. Negative, NaN and infinite values are dropped without
    // a log line, and the old drag stays.
    if (!(drag >= 0) || !std::isfinite(drag)) return;
    _drag = drag;
    detail::World::Get().BodyKindChanged(this);
}

void RigidBody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) return;
    _angularDrag = drag;
    detail::World::Get().BodyKindChanged(this);
}

void RigidBody::SetConstraints(std::uint32_t c) {
    // Masking drops bits that name no axis: 0xFF becomes 0x7E, which is kFreezeAll.
    _constraints = c & kFreezeAll;
    detail::World::Get().BodyKindChanged(this);
}

Vector3 RigidBody::Velocity() const {
    return _state->inWorld ? detail::FromBt(_state->rb->getLinearVelocity()) : _velocity;
}

void RigidBody::SetVelocity(Vector3 v) {
    // A kinematic body ignores the call silently, as its motion comes from MovePosition and
    // MoveRotation or from teleports.
    if (!CheckFinite(v, "velocity", this) || _isKinematic) return;
    // The product with the linear factor is per component, so an axis whose factor is 0 gets no
    // speed. The stored value used outside the world is not filtered this way.
    if (_state->inWorld)
        _state->rb->setLinearVelocity(detail::ToBt(v) * _state->rb->getLinearFactor());
    else
        _velocity = v;
}

Vector3 RigidBody::AngularVelocity() const {
    return _state->inWorld ? detail::FromBt(_state->rb->getAngularVelocity()) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 w) {
    if (!CheckFinite(w, "angular velocity", this) || _isKinematic) return;
    if (_state->inWorld)
        _state->rb->setAngularVelocity(detail::ToBt(w) * _state->rb->getAngularFactor());
    else
        _angularVelocity = w;
}

Vector3 RigidBody::Position() const {
    if (_state->inWorld) return detail::FromBt(_state->rb->getWorldTransform().getOrigin());
    return GetTransform() ? GetTransform()->Position() : Vector3{};
}

Quaternion RigidBody::Rotation() const {
    if (_state->inWorld) return detail::FromBt(_state->rb->getWorldTransform().getRotation());
    return GetTransform() ? GetTransform()->Rotation() : Quaternion{};
}

void RigidBody::SetPosition(Vector3 p) {
    if (!CheckFinite(p, "position", this)) return;
    // The transform is the source; the next sync teleports the body.
    if (Transform* t = GetTransform()) t->SetPosition(p);
    // The body is moved as well, so Position() returns p at once instead of after the next sync.
    // Starting from the current pose keeps the rotation, and setting the interpolation pose too
    // stops Bullet from blending from the old place. Raising syncStamp makes the next query sync.
    if (_state->inWorld) {
        btTransform pose = _state->rb->getWorldTransform();
        pose.setOrigin(detail::ToBt(p));
        _state->rb->setWorldTransform(pose);
        _state->rb->setInterpolationWorldTransform(pose);
        ++detail::World::Get().syncStamp;
    }
}

void RigidBody::SetRotation(Quaternion q) {
    if (Transform* t = GetTransform()) t->SetRotation(q);
    if (_state->inWorld) {
        btTransform pose = _state->rb->getWorldTransform();
        // Bullet expects a unit quaternion for a rotation, so the body gets a normalized copy
        // while the transform receives q as given.
        pose.setRotation(detail::ToBt(q.Normalized()));
        _state->rb->setWorldTransform(pose);
        _state->rb->setInterpolationWorldTransform(pose);
        ++detail::World::Get().syncStamp;
    }
}

void RigidBody::MovePosition(Vector3 p) {
    if (!CheckFinite(p, "MovePosition", this)) return;
    // Outside the world no step would carry out the target, so the transform is placed directly.
    if (!_state->inWorld) {
        if (Transform* t = GetTransform()) t->SetPosition(p);
        return;
    }
    // The flag is needed because the origin is a valid target and cannot stand for "none". A
    // second call before the step replaces the first, unlike forces, which add up.
    _state->hasMovePos = true;
    _state->movePos = detail::ToBt(p);
}

void RigidBody::MoveRotation(Quaternion q) {
    if (!_state->inWorld) {
        if (Transform* t = GetTransform()) t->SetRotation(q);
        return;
    }
    _state->hasMoveRot = true;
    _state->moveRot = detail::ToBt(q.Normalized());
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (!CheckFinite(force, "AddForce", this) || _isKinematic) return;
    // Each mode is reduced to a velocity change, so calls with different modes can share one sum.
    // With a force of 10, mass 2 and a step of 0.02 s, Force gives 0.1, Acceleration 0.2, Impulse
    // 5 and VelocityChange 10. The mass is read now, so a later SetMass does not alter what is
    // already collected.
    const float dt = Time::FixedDeltaTime();
    Vector3 dv;
    switch (mode) {
        case ForceMode::Force:
            dv = force * (dt / _mass);
            break;
        case ForceMode::Acceleration:
            dv = force * dt;
            break;
        case ForceMode::Impulse:
            dv = force / _mass;
            break;
        case ForceMode::VelocityChange:
            dv = force;
            break;
    }
    _state->pendingDv += detail::ToBt(dv);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!CheckFinite(torque, "AddTorque", this) || _isKinematic) return;
    const float dt = Time::FixedDeltaTime();
    // Two sums are kept because pendingTorque holds angular impulse, which still depends on
    // inertia, while pendingDw is already a change of angular velocity. A Force torque of 5 over a
    // 0.02 s step adds 0.1 to pendingTorque.
    const btVector3 t = detail::ToBt(torque);
    // Force and Impulse go through the inverse inertia at the next sync.
    switch (mode) {
        case ForceMode::Force:
            _state->pendingTorque += t * dt;
            break;
        case ForceMode::Impulse:
            _state->pendingTorque += t;
            break;
        case ForceMode::Acceleration:
            _state->pendingDw += t * dt;
            break;
        case ForceMode::VelocityChange:
            _state->pendingDw += t;
            break;
    }
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode) {
    AddForce(force, mode);
    // The torque is lever arm cross force, in that order; swapping them would reverse the spin. A
    // force (0, 10, 0) applied 2 units along x from the body gives (0, 0, 20).
    AddTorque(Vector3::Cross(point - Position(), force), mode);
}

Vector3 RigidBody::GetPointVelocity(Vector3 worldPoint) const {
    if (!_state->inWorld)
        return _velocity + Vector3::Cross(_angularVelocity, worldPoint - Position());
    // Despite its name, getVelocityInLocalPoint takes an offset from the centre of mass in world
    // axes, hence the plain subtraction. Like the branch above it yields v + w x r: spin (0, 0, 2)
    // at offset (1, 0, 0) adds (0, 2, 0).
    const btRigidBody& rb = *_state->rb;
    return detail::FromBt(
        rb.getVelocityInLocalPoint(detail::ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

void RigidBody::OnEnable() {
    detail::World::Get().AddBody(this);
}
void RigidBody::OnDisable() {
    detail::World::Get().RemoveBody(this);
}
void RigidBody::OnDestroy() {
    detail::World::Get().RemoveBody(this);
}

namespace {
std::uint32_t ConstraintBit(const std::string& name) {
    static const std::pair<const char*, std::uint32_t> names[] = {
        {"None", kConstraintsNone},
        {"FreezePositionX", kFreezePositionX},
        {"FreezePositionY", kFreezePositionY},
        {"FreezePositionZ", kFreezePositionZ},
        {"FreezeRotationX", kFreezeRotationX},
        {"FreezeRotationY", kFreezeRotationY},
        {"FreezeRotationZ", kFreezeRotationZ},
        {"FreezePosition", kFreezePosition},
        {"FreezeRotation", kFreezeRotation},
        {"FreezeAll", kFreezeAll}};
    for (const auto& [n, bit] : names)
        if (name == n) return bit;
    // All bits set marks an unknown name. Zero cannot serve, as it is the value of "None".
    return ~0u;
}
}  // namespace

void RigidBody::Reflect(FieldList<RigidBody>& f) {
    // Fields go through the setters, not straight to the members, so template values meet the same
    // checks as values set by code.
    f.Setter<float>("mass", [](RigidBody& b, const float& v) { b.SetMass(v); })
        .Setter<bool>("useGravity", [](RigidBody& b, const bool& v) { b.SetUseGravity(v); })
        .Setter<bool>("isKinematic", [](RigidBody& b, const bool& v) { b.SetIsKinematic(v); })
        .Setter<float>("drag", [](RigidBody& b, const float& v) { b.SetDrag(v); })
        .Setter<float>("angularDrag", [](RigidBody& b, const float& v) { b.SetAngularDrag(v); })
        .Setter<std::vector<std::string>>(
            "constraints", [](RigidBody& b, const std::vector<std::string>& v) {
                std::uint32_t c = 0;
                for (const std::string& name : v) {
                    const std::uint32_t bit = ConstraintBit(name);
                    // Must be caught before the OR below: all bits set would pass the mask in
                    // SetConstraints as kFreezeAll. Known names simply combine, so FreezeRotation
                    // (112) with FreezePositionZ (8) gives 120.
                    if (bit == ~0u) {
                        Log::Error("Unknown RigidBody constraint \"" + name + "\" ignored");
                        continue;
                    }
                    c |= bit;
                }
                b.SetConstraints(c);
            });
}

HOPLANE_REGISTER_COMPONENT(RigidBody)

}  // namespace eng
