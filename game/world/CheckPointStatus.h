#pragma once
// A plain checkpoint, or one with a portal.
#include "game/config/EngineTypes.h"

enum class CheckPointStatus { Default = 0, Portal = 1 };

template <>
struct eng::EnumNames<CheckPointStatus> {
    static constexpr const char* names[] = {"Default", "Portal"};
};
