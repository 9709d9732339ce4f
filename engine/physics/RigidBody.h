#pragma once
// RigidBody: makes its object (and the colliders below it) a simulated body. The
// body and its transform stay in step both ways: the step writes the pose back, and
// a transform moved by code teleports the body at the next step. Template fields:
//   {"type": "RigidBody", "mass": 1, "useGravity": true, "isKinematic": false, "drag": 0,
//    "angularDrag": 0.05, "constraints": ["FreezeRotation", "FreezePositionZ"]}
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace eng {

namespace detail {
struct BodyState;
class World;
}  // namespace detail

/// How AddForce / AddTorque values are read (dt is the fixed step).
enum class ForceMode {
    Force,          // mass * units / s^2, dv = F dt / m
    Acceleration,   // units / s^2,        dv = F dt
    Impulse,        // mass * units / s,   dv = F / m
    VelocityChange  // units / s,          dv = F
};

/// Degrees of freedom the solver may not move; combine with |.
enum RigidbodyConstraints : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;
    const char* TypeName() const override { return "RigidBody"; }

    /// Mass in kilograms (> 0).
    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool on);
    /// Kinematic bodies are moved by code only, and still push dynamic ones.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool on);
    /// Linear drag, 1/s; angular drag, 1/s.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    std::uint32_t Constraints() const { return _constraints; }
    /// Frozen axes also lose their current velocity.
    void SetConstraints(std::uint32_t c);

    /// World velocity, units/s.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    /// World angular velocity, radians/s.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    /// World position of the body, units.
    Vector3 Position() const;
    /// Teleports now (no contact velocity).
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    /// Position target for the next step: kinematic bodies travel there (pushing what
    /// they meet); dynamic ones are placed there, keeping their velocity.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    /// Adds a force at the centre, applied at the next step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point (force and the torque it makes).
    void AddForceAtPosition(Vector3 force, Vector3 point, ForceMode mode = ForceMode::Force);
    /// Adds a world torque, applied at the next step.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// World velocity of a world point of the body, units/s.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    /// In the simulation (active and enabled).
    bool InSimulation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(FieldList<RigidBody>& f);

private:
    friend class detail::World;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    std::uint32_t _constraints = kConstraintsNone;
    Vector3 _velocity{}, _angularVelocity{};  // kept while out of the world
    std::unique_ptr<detail::BodyState> _state;
};

}  // namespace eng
