#pragma once
#include <cstdint>

#include "game/config/EngineTypes.h"

/// The colours of a button's back.
enum class BackButtonState : std::int32_t { Grey = 0, Green = 1, Orange = 2, Yellow = 3 };

template <>
struct eng::EnumNames<BackButtonState> {
    static constexpr const char* names[] = {"Grey", "Green", "Orange", "Yellow"};
};

/// The colour's name, as error lines show it.
inline const char* ToString(BackButtonState s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < 4 ? eng::EnumNames<BackButtonState>::names[i] : "?";
}
