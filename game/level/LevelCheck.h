#pragma once
// Checks a level template before it enters the catalogue: a Level component on the
// root, lanes that run from a start platform to a finish platform through known
// platform kinds, known slot values and checkpoint kinds, and references that name
// nodes of the level. Component types it does not know otherwise are left to the
// template builder. A level that reads well must also play: every step of a lane within
// a sneaker's reach, a finish trigger at the end of every lane, every checkpoint in a
// lane and with its trigger, no lane reaching into another lane, and obstacle trigger
// volumes that kill. The game and the level tool run these same checks.
#include <string>
#include <vector>

#include "game/config/EngineTypes.h"

class LevelCheck {
public:
    struct Problem {
        std::string where;  // node path, component and field
        std::string reason;
    };
    /// A sneaker's spring reach along the ground, and the height one step may take.
    static constexpr float kReach = 3.0f;
    static constexpr float kRise = 0.5f;

    /// True when the level is usable; otherwise the first problem found.
    static bool Check(const Template& level, Problem& problem);
    /// Only what the level needs to be read: the format of its lanes, kinds and references;
    /// the first fault.
    static bool CheckReadable(const Template& level, Problem& problem);
    /// Every fault of what the level needs to be read (CheckReadable's), in the order
    /// the level's nodes come.
    static std::vector<Problem> ReadFaults(const Template& level);
    /// Every problem found: every fault of the reading, then every fault of its lanes,
    /// finish, checkpoints and obstacles. Empty: usable.
    static std::vector<Problem> CheckAll(const Template& level);
};
