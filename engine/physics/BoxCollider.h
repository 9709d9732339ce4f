#pragma once
// An oriented box collider. Template fields:
//   {"type": "BoxCollider", "size": [1,1,1], "center": [0,0,0], "isTrigger": false,
//    "material": {"dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0,
//                 "frictionCombine": "Average", "bounceCombine": "Average"}}
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
public:
    const char* TypeName() const override { return "BoxCollider"; }

    /// Edge lengths in the object's local space, units (before the object's scale).
    Vector3 Size() const { return _size; }
    /// Negative or non-finite sizes are refused with one error line.
    void SetSize(Vector3 size);
    Vector3 LocalHalfExtents() const override { return _size * 0.5f; }

    static void Reflect(FieldList<BoxCollider>& f);

private:
    Vector3 _size{1, 1, 1};
};

}  // namespace eng
