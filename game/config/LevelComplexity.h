#pragma once
// The difficulty groups of the level catalogue.
#include <string>

#include "game/config/EngineTypes.h"

enum class LevelComplexity { Easy = 0, Medium = 1, Hard = 2, AllLevels = 3 };

template <>
struct eng::EnumNames<LevelComplexity> {
    static constexpr const char* names[] = {"Easy", "Medium", "Hard", "AllLevels"};
};

/// The value's name ("Easy"), or its number when it has none.
inline std::string ToString(LevelComplexity c) {
    const int v = static_cast<int>(c);
    if (v >= 0 && v < 4) return eng::EnumNames<LevelComplexity>::names[v];
    return std::to_string(v);
}
