#pragma once
// The headless demo race: one named level, a plain two-sneaker walker on every lane,
// the player's lane held by a bot that keeps the screen pressed (when asked), the
// computer lanes deciding on their own. A lane ends when both of its sneakers stand
// in its finish zone, when its walker has fallen below the level, or at the frame
// budget.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/RoadType.h"

struct DemoLaneResult {
    int lane = 0;
    RoadType type = RoadType::Player;
    std::int64_t frames = 0;  // frames run until the lane ended
    int steps = 0;            // landed steps of both sneakers until then
    bool reachedFinish = false;

    /// {"lane":i,"type":"Player"|"AI","frames":...,"steps":...,"reached_finish":...}
    std::string ToJson() const;
};

class HeadlessDemo {
public:
    /// Frames run at most (two minutes of 1/60 s frames).
    static constexpr std::int64_t kDefaultFrameBudget = 7200;

    /// Runs the level named levelName of the catalogue in the loaded game scene; an
    /// empty result (with one error line) when the level is not in the catalogue.
    static std::vector<DemoLaneResult> Run(const std::string& levelName, bool bot,
                                           std::int64_t frameBudget = kDefaultFrameBudget);
};
