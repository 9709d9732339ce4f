#pragma once
// Joint: ties the RigidBody on its own object to another body, or to a fixed point
// in the world when ConnectedBody is empty. Values are read at each step; changing
// ConnectedBody or Anchor rebuilds the joint (and its rest pose) at the next step.
#include <limits>
#include <memory>

#include "engine/core/Math.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {

class RigidBody;
namespace detail {
struct JointState;
class World;
}  // namespace detail

class Joint : public Component {
public:
    ~Joint() override;

    Ref<RigidBody> ConnectedBody;  // empty: a fixed point in the world
    Vector3 Anchor{};              // in this object's local space, units
    Vector3 ConnectedAnchor{};     // in the connected body's local space (world without one)
    bool AutoConfigureConnectedAnchor = true;  // connected anchor placed on the anchor when built
    float BreakForce = std::numeric_limits<float>::infinity();   // newtons
    float BreakTorque = std::numeric_limits<float>::infinity();  // newton metres
    bool EnableCollision = false;                                // let the two bodies collide
    float MassScale = 1.0f;           // > 1: this body acts heavier inside the joint
    float ConnectedMassScale = 1.0f;  // same for the connected body

    /// The rigid body on this object.
    RigidBody* Body() const;
    /// Broke under BreakForce / BreakTorque (the joint then does nothing).
    bool IsBroken() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class T>
    static void ReflectCommon(FieldList<T>& f) {
        // Members of the base, named as members of T.
        f.Field("connectedBody", static_cast<Ref<RigidBody> T::*>(&Joint::ConnectedBody))
            .Field("anchor", static_cast<Vector3 T::*>(&Joint::Anchor))
            .Field("connectedAnchor", static_cast<Vector3 T::*>(&Joint::ConnectedAnchor))
            .Field("autoConfigureConnectedAnchor",
                   static_cast<bool T::*>(&Joint::AutoConfigureConnectedAnchor))
            .Field("breakForce", static_cast<float T::*>(&Joint::BreakForce))
            .Field("breakTorque", static_cast<float T::*>(&Joint::BreakTorque))
            .Field("enableCollision", static_cast<bool T::*>(&Joint::EnableCollision))
            .Field("massScale", static_cast<float T::*>(&Joint::MassScale))
            .Field("connectedMassScale", static_cast<float T::*>(&Joint::ConnectedMassScale));
    }

protected:
    enum class Kind { Spring, Fixed, Character };
    explicit Joint(Kind kind);

private:
    friend class detail::World;
    Kind _kind;

protected:
    std::unique_ptr<detail::JointState> _state;
};

}  // namespace eng
