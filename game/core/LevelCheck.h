#pragma once
// Checks a level template before it enters the catalogue: a Level component on the
// root, lanes that run from a start platform to a finish platform through known
// platform kinds, known slot values and checkpoint kinds, and references that name
// nodes of the level. Component types it does not know otherwise are left to the
// template builder.
#include <string>

#include "game/core/EngineTypes.h"

class LevelCheck {
public:
    struct Problem {
        std::string where;  // node path, component and field
        std::string reason;
    };
    /// True when the level is usable; otherwise the first problem found.
    static bool Check(const Template& level, Problem& problem);
};
