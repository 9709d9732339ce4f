/*
 * Validates and stores a box's edge lengths, and routes template fields through the same setters
 * that code uses, so loaded values meet the same checks.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/scene/GameObject.h"

namespace eng {

void BoxCollider::SetSize(Vector3 size) {
    // Infinity would pass the sign tests alone, hence the finite tests; zero edges are accepted,
    // so (1, 0, 1) is stored and (1, -1, 1) refused.
    const bool ok = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) &&
                    size.x >= 0 && size.y >= 0 && size.z >= 0;
    if (!ok) {
        Log::Error("BoxCollider size must be finite and not negative on " +
                   (GetGameObject() ? GetGameObject()->Name() : std::string("?")));
        return;
    }
    // Stored before ShapeChanged, so whatever that call reads is already the new size.
    _size = size;
    ShapeChanged();
}

void BoxCollider::Reflect(FieldList<BoxCollider>& f) {
    f.Setter<Vector3>("size", [](BoxCollider& c, const Vector3& v) { c.SetSize(v); })
        .Setter<Vector3>("center", [](BoxCollider& c, const Vector3& v) { c.SetCenter(v); })
        .Setter<bool>("isTrigger", [](BoxCollider& c, const bool& v) { c.SetIsTrigger(v); })
        .Setter<Surface>("material", [](BoxCollider& c, const Surface& m) { c.SetMaterial(m); });
}

HOPLANE_REGISTER_COMPONENT(BoxCollider)

}  // namespace eng
