#pragma once
// The level catalogue: the templates of each difficulty, built once from LevelStorage.
#include <map>
#include <vector>

#include "game/config/LevelComplexity.h"
#include "game/config/LevelStorage.h"

class LevelCasher {
public:
    /// The ordered templates of each difficulty.
    static inline std::map<LevelComplexity, std::vector<LevelRef>> Levels;
    /// The difficulty whose list is played (LevelGenerator.LevelComplexity): the progress
    /// store wraps its place in that list, the generator spawns from it.
    static inline LevelComplexity PlayedComplexity = LevelComplexity::Easy;

    /// Builds the catalogue unless it is built.
    static void Init();
    /// The list of a difficulty; the Easy list (and an error) when it has none.
    static const std::vector<LevelRef>& GetLevels(LevelComplexity complexity);
    /// The level at the player's place in list (place()), or, when that level cannot be
    /// played (reported once, when first asked for), the next one that can: the place is
    /// moved on past it with moveTo, as finishing the level would. Null (and an error) when
    /// no level of the list can be played, or the place lies outside the list.
    static const LevelRef* Playable(const std::vector<LevelRef>& list, int (*place)(),
                                    void (*moveTo)(int));
    /// Forgets the catalogue (tests).
    static void Reset();

private:
    static inline bool _isInit = false;
};
