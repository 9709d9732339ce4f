#pragma once
// Surface values of a collider: friction and bounce, and how two colliders' values
// combine. Colliders hold their own copy; changes apply from the next contact.
#include "engine/data/Reflect.h"

namespace eng {

/// How the values of two touching colliders combine; the higher mode of the two wins
/// (Average < Minimum < Multiply < Maximum).
enum class SurfaceCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

template <>
struct EnumNames<SurfaceCombine> {
    static constexpr const char* names[] = {"Average", "Minimum", "Multiply", "Maximum"};
};

struct Surface {
    float DynamicFriction = 0.6f;  // while sliding, usually 0..1
    float StaticFriction = 0.6f;   // while at rest, usually 0..1
    float Bounciness = 0.0f;       // 0 no bounce, 1 no energy lost
    SurfaceCombine FrictionCombine = SurfaceCombine::Average;
    SurfaceCombine BounceCombine = SurfaceCombine::Average;

    /// Combines a (mode ma) with b (mode mb) by the higher-ranked mode.
    static float Combine(float a, SurfaceCombine ma, float b, SurfaceCombine mb);

    static void Reflect(FieldList<Surface>& f) {
        f.Field("dynamicFriction", &Surface::DynamicFriction)
            .Field("staticFriction", &Surface::StaticFriction)
            .Field("bounciness", &Surface::Bounciness)
            .Field("frictionCombine", &Surface::FrictionCombine)
            .Field("bounceCombine", &Surface::BounceCombine);
    }
};

inline float Surface::Combine(float a, SurfaceCombine ma, float b, SurfaceCombine mb) {
    const SurfaceCombine m = static_cast<int>(ma) > static_cast<int>(mb) ? ma : mb;
    switch (m) {
        case SurfaceCombine::Average:
            return (a + b) * 0.5f;
        case SurfaceCombine::Minimum:
            return a < b ? a : b;
        case SurfaceCombine::Multiply:
            return a * b;
        case SurfaceCombine::Maximum:
            return a > b ? a : b;
    }
    return (a + b) * 0.5f;
}

}  // namespace eng
