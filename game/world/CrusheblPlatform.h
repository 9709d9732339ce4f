#pragma once
// A platform that cracks (darkens and sags) when a sneaker first lands on it,
// collapses into falling pieces when a sneaker leaves it, and kills the walker whose
// sneaker lands on it while it is cracked; a boosted walker neither collapses it nor
// dies on it. A collapsed platform is parked out of sight until it is restored.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Platform.h"
#include "game/world/PlatformTrigger.h"

class CrusheblPlatform final : public Platform, public PlatformTriggerHandler {
public:
    const char* TypeName() const override { return "CrusheblPlatform"; }
    bool Crumbles() const override { return true; }
    static void Reflect(FieldList<CrusheblPlatform>& f);

    /// Where a collapsed platform waits, far from every lane (world).
    static constexpr Vector3 kParkPosition{100, 100, 100};
    /// Seconds from the collapse to the park.
    static constexpr float kCollapseDelay = 1.0f;
    /// Scale of every piece once cracked.
    static constexpr float kCrackedScale = 0.75f;

    /// Collapse: the edible goes, the pieces fall, the park follows after a second.
    void Dead();
    /// Park: out of sight, the pieces put back in place and held.
    void ResetState();
    /// Restore: whole again, where it was made.
    void ToStartState();
    /// Level restart: restored, with the slot's edible on its top face.
    void LevelRestart();

    void Awake() override;
    void OnDestroy() override;
    void BootsTriggerEnter(eng::Collider& other) override;
    void BootsTriggerExit(eng::Collider& other) override;

    bool IsReadyDead() const { return _isReadyDead; }
    bool IsCollapsing() const { return Routines::IsRunning(_collapse); }
    /// The platform's own material copy, shared by its pieces.
    const std::shared_ptr<eng::Material>& Material() const { return _material; }

private:
    Routine CollapseDelay();
    bool IsBoosted() const;
    void SetColor(Color color);
    void SetCollidersEnabled(bool enabled);

    float _angle = 0.0f;      // bound of the random torque per axis, both ways
    float _minForce = 10.0f;  // bounds of the collapse impulse (mass * units / s)
    float _maxForce = 15.0f;
    Color _deadColor{0, 0, 0, 1};   // cracked; laid over the material's colour by its alpha
    Color _startColor{0, 0, 0, 0};  // whole
    std::string _materialMain;      // the shared material each crumbling platform copies
    std::vector<Ref<eng::MeshRenderer>> _elementMesh;
    std::vector<Ref<Transform>> _elementTransform;
    std::vector<Ref<eng::RigidBody>> _elementRigidbody;
    Ref<eng::BoxCollider> _boxCollider;    // what the sneakers stand on
    Ref<eng::BoxCollider> _triggerVolume;  // what tells a sneaker's arrival and departure

    std::vector<Vector3> _startPositions;
    std::shared_ptr<eng::Material> _material;
    Color _materialColor{1, 1, 1, 1};  // the copied material's own colour
    Vector3 _startPosition;
    bool _isReadyDead = false;
    RoutineHandle _collapse;
    Vector3 _torque;
    Subscription _restart;
};
