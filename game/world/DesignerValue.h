#pragma once
// Checks of designer-set numbers on level components, made once when the component is
// created: a value that is not a finite float, or a time below zero, is refused with
// one error line naming the level, the node and the field, and the code default is kept.
#include <string>

#include "game/config/EngineTypes.h"

namespace designer {

/// "<level root>/<node path>:<type>" of a component, for error lines.
std::string Where(const Component& component);

/// Keeps value when it is finite; otherwise logs and puts fallback back.
void Finite(const Component& owner, const char* field, float& value, float fallback);
/// Keeps value when it is finite and not negative (seconds); otherwise logs and falls back.
void Seconds(const Component& owner, const char* field, float& value, float fallback);
/// Keeps value when it is finite and not negative (a length); otherwise logs and falls back.
inline void NotNegative(const Component& owner, const char* field, float& value, float fallback) {
    Seconds(owner, field, value, fallback);
}
/// Keeps every component of value when finite; otherwise logs and falls back.
void Finite(const Component& owner, const char* field, Vector3& value, Vector3 fallback);

}  // namespace designer
