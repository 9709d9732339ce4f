#pragma once
// Pooled pieces of the obstacle family that level templates place: the pusher's
// projector, a shade smaller than its pusher, and a kill volume whose size the level sets.
#include "engine/physics/BoxCollider.h"
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class PusherProjector final : public Component,
                              public IPoolable,
                              public IGetInPool,
                              public IReturnToPool {
public:
    const char* TypeName() const override { return "PusherProjector"; }
    static void Reflect(FieldList<PusherProjector>& f) { (void)f; }
    /// A hair under full size, so it never flickers through the pusher's faces.
    void OnGetInPool() override { GetTransform()->SetLocalScale(Vector3::One() * 0.99f); }
    void OnReturnToPool() override {}
};

class DeadCollider final : public Component, public IPoolable, public IReturnToPool {
public:
    const char* TypeName() const override { return "DeadCollider"; }
    static void Reflect(FieldList<DeadCollider>& f) { (void)f; }
    void Awake() override { _transform = GetTransform(); }
    /// Back to a unit box for its next user.
    void OnReturnToPool() override {
        if (auto* box = GetGameObject()->GetComponent<eng::BoxCollider>())
            box->SetSize(Vector3::One());
    }

private:
    Ref<Transform> _transform;
};
