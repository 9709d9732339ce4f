#pragma once
// Switches and tunes a sneaker's colliders. Stand-in until the sneaker body lands:
// it knows the full collider and reports its size, which the platform raycasts
// spread over along the road.
#include "engine/physics/BoxCollider.h"
#include "game/core/EngineTypes.h"

class ColliderChanger final : public Component {
public:
    const char* TypeName() const override { return "ColliderChanger"; }
    static void Reflect(FieldList<ColliderChanger>& f) {
        f.Field("_fullCollider", &ColliderChanger::_fullCollider);
    }

    /// The full collider's edge lengths in world units (scale applied); zero without one.
    Vector3 ColliderSize() const {
        const eng::BoxCollider* box = _fullCollider.Get();
        if (!box) return Vector3::Zero();
        const Vector3 s = box->Size(), scale = box->GetTransform()->LossyScale();
        return {s.x * scale.x, s.y * scale.y, s.z * scale.z};
    }

    void Awake() override {
        if (!_fullCollider) _fullCollider = GetGameObject()->GetComponent<eng::BoxCollider>();
    }

private:
    Ref<eng::BoxCollider> _fullCollider;
};
