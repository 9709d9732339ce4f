#pragma once
// Collider: the shape of an object for contacts, triggers and raycasts. Under a
// RigidBody (on the same object or an ancestor) it is part of that body; with none
// it is static and follows its transform when code or a tween moves it.
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/Surface.h"
#include "engine/scene/Component.h"

namespace eng {

class RigidBody;
namespace detail {
struct ColliderState;
class World;
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    /// Triggers report overlaps and do not push.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space, units.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    /// This collider's own material; edit it in place.
    Surface& Material() { return _material; }
    const Surface& Material() const { return _material; }
    void SetMaterial(const Surface& m) { _material = m; }

    /// The rigid body this collider is part of, or null (static, or not simulated).
    RigidBody* AttachedRigidBody() const;
    /// Taking part in the simulation (enabled, active, in the world).
    bool InSimulation() const;
    /// Half extents of the shape in its own scaled space, units (box colliders).
    virtual Vector3 LocalHalfExtents() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    /// Called when size-like values change.
    void ShapeChanged();

    Vector3 _center{};
    bool _isTrigger = false;
    Surface _material;

private:
    friend class detail::World;
    std::unique_ptr<detail::ColliderState> _state;
};

}  // namespace eng
