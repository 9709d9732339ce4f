#pragma once
// Switches and tunes a sneaker's two box colliders: the full one it stands on and a
// smaller move one. Each collider keeps its own physics material (an own copy), so
// changing the frictions here touches this sneaker alone.
#include "engine/physics/BoxCollider.h"
#include "game/config/EngineTypes.h"

class ColliderChanger final : public Component {
public:
    const char* TypeName() const override { return "ColliderChanger"; }
    static void Reflect(FieldList<ColliderChanger>& f);

    /// The full collider's edge lengths in world units (scale applied); zero without one.
    Vector3 ColliderSize() const;

    /// Move collider on, full collider off, and the full one back after 0.1 s.
    void ActiveMoveCollider();
    /// Restarts the 0.1 s wait before EnableStoppedCollider.
    void StartDelayEnableStopped();
    /// Full collider on, move collider off.
    void EnableStoppedCollider();
    /// Both colliders off (a finished walker).
    void DisableAll();
    /// Dynamic friction of both colliders.
    void SetDynamicFriction(float value);
    /// Static friction of both colliders.
    void SetStaticFriction(float value);
    /// Frictions back to 1, full collider on, move collider off.
    void OnReturnToPool();

    eng::BoxCollider* FullCollider() const { return _fullCollider.Get(); }
    eng::BoxCollider* MoveCollider() const { return _moveCollider.Get(); }

    void Awake() override;

private:
    Ref<eng::BoxCollider> _fullCollider;
    Ref<eng::BoxCollider> _moveCollider;
    RoutineHandle _delayEnable;
};
