#pragma once
// Small helpers that replace parts of a local scale and keep the rest.
#include "game/config/EngineTypes.h"

namespace TransformExtensions {

/// Replaces the x of the local scale.
inline void SetLocalScaleX(Transform* t, float x) {
    Vector3 s = t->LocalScale();
    s.x = x;
    t->SetLocalScale(s);
}
/// Replaces the y of the local scale.
inline void SetLocalScaleY(Transform* t, float y) {
    Vector3 s = t->LocalScale();
    s.y = y;
    t->SetLocalScale(s);
}
/// Replaces the z of the local scale.
inline void SetLocalScaleZ(Transform* t, float z) {
    Vector3 s = t->LocalScale();
    s.z = z;
    t->SetLocalScale(s);
}
/// Replaces the x and z of the local scale.
inline void SetLocalScaleXZ(Transform* t, float x, float z) {
    Vector3 s = t->LocalScale();
    s.x = x;
    s.z = z;
    t->SetLocalScale(s);
}
/// Sets all three.
inline void SetLocalScale(Transform* t, float x, float y, float z) {
    t->SetLocalScale({x, y, z});
}

}  // namespace TransformExtensions
