/*
 * Validates designer-set numbers in place: a good value is left untouched, while a bad one is
 * logged through Refuse, with the path built by Where, and overwritten by the caller's fallback.
 */
#include "game/world/DesignerValue.h"

#include <cmath>

namespace designer {

std::string Where(const Component& component) {
    std::string path;
    // Walks from the node up to the root, putting each name in front: a Cannon on Barrel under
    // Level gives "Level/Barrel:Cannon".
    for (const Transform* t = component.GetTransform(); t; t = t->Parent())
        path = t->GetGameObject()->Name() + (path.empty() ? "" : "/" + path);
    return path + ":" + component.TypeName();
}

namespace {
void Refuse(const Component& owner, const char* field, const std::string& value) {
    Log::Error(Where(owner) + "." + field + ": bad value " + value + ", default kept");
}
}  // namespace

void Finite(const Component& owner, const char* field, float& value, float fallback) {
    if (std::isfinite(value)) return;
    Refuse(owner, field, std::to_string(value));
    value = fallback;
}

void Seconds(const Component& owner, const char* field, float& value, float fallback) {
    // Zero passes; negative values, infinities and NaN do not.
    if (std::isfinite(value) && value >= 0) return;
    Refuse(owner, field, std::to_string(value));
    value = fallback;
}

void Finite(const Component& owner, const char* field, Vector3& value, Vector3 fallback) {
    // One bad axis replaces the whole vector.
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) return;
    Refuse(owner, field,
           "(" + std::to_string(value.x) + ", " + std::to_string(value.y) + ", " +
               std::to_string(value.z) + ")");
    value = fallback;
}

}  // namespace designer
