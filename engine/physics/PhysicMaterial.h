#pragma once
// Surface values of a collider: friction and bounce, and how two colliders' values
// combine. Colliders hold their own copy; changes apply from the next contact.
#include "engine/data/Reflect.h"

namespace eng {

/// How the values of two touching colliders combine; the higher mode of the two wins
/// (Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

template <>
struct EnumNames<PhysicMaterialCombine> {
    static constexpr const char* names[] = {"Average", "Minimum", "Multiply", "Maximum"};
};

struct PhysicMaterial {
    float DynamicFriction = 0.6f;  // while sliding, usually 0..1
    float StaticFriction = 0.6f;   // while at rest, usually 0..1
    float Bounciness = 0.0f;       // 0 no bounce, 1 no energy lost
    PhysicMaterialCombine FrictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine BounceCombine = PhysicMaterialCombine::Average;

    /// Combines a (mode ma) with b (mode mb) by the higher-ranked mode.
    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);

    static void Reflect(FieldList<PhysicMaterial>& f) {
        f.Field("dynamicFriction", &PhysicMaterial::DynamicFriction)
            .Field("staticFriction", &PhysicMaterial::StaticFriction)
            .Field("bounciness", &PhysicMaterial::Bounciness)
            .Field("frictionCombine", &PhysicMaterial::FrictionCombine)
            .Field("bounceCombine", &PhysicMaterial::BounceCombine);
    }
};

inline float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b,
                                     PhysicMaterialCombine mb) {
    const PhysicMaterialCombine m = static_cast<int>(ma) > static_cast<int>(mb) ? ma : mb;
    switch (m) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return a < b ? a : b;
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return a > b ? a : b;
    }
    return (a + b) * 0.5f;
}

}  // namespace eng
