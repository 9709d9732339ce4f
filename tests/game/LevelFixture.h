#pragma once
// Small level templates written as text for tests: lanes of platforms in the shipped
// format, without colliders unless asked (a unit box on the platform layer).
#include <string>
#include <vector>

#include "tests/game/GameTestEnv.h"

namespace gametest {

struct LaneSpec {
    std::string type = "Player";     // "Player" or "AI"
    std::vector<std::string> kinds;  // platform component types, start to finish
    std::vector<std::string> eats;   // slot per platform ("None" when short)
};

inline std::string PlatformNode(const std::string& lane, int i, const std::string& kind,
                                const std::string& eat, float z, bool collider = false) {
    const std::string path = "#" + lane + "/P" + std::to_string(i);
    std::string fields = R"("_finishTarget":")" + path + R"(/Target","LeftBoots":")" + path +
                         R"(/L","RightBoots":")" + path + R"(/R","_eat":")" + eat + "\"";
    if (kind == "StartPlatform" || kind == "CheckPointPlatform")
        fields += R"(,"_startPosition":")" + path + "/Start\"";
    if (kind == "FinishPlatform") fields += R"(,"_finishPosition":")" + path + "/Stand\"";
    // The trigger volumes the game asks of a finish and a checkpoint, there to be checked.
    std::string trigger;
    if (kind == "FinishPlatform")
        trigger = R"(,{"name":"Goal","tag":"Finish","active":false,)"
                  R"("components":[{"type":"BoxCollider","isTrigger":true}]})";
    if (kind == "CheckPointPlatform")
        trigger = R"(,{"name":"Trigger","active":false,)"
                  R"("components":[{"type":"BoxCollider","isTrigger":true}]})";
    return R"({"name":"P)" + std::to_string(i) + R"(","layer":8,"position":[)" +
           std::to_string(i * 2.0f) + ",0," + std::to_string(z) +
           R"(],"scale":[1.6,1,1.6],"components":[{"type":")" + kind + "\"," + fields +
           (collider ? R"(},{"type":"BoxCollider")" : "") +
           R"(}],"children":[{"name":"L","position":[0,0.5,0.25]},{"name":"R","position":[0,0.5,-0.25]},)"
           R"({"name":"Target","position":[0.5,0.5,0]},{"name":"Start","position":[0,1,0]},)"
           R"({"name":"Stand","position":[0,0.5,0]})" +
           trigger + "]}";
}

/// A level with the given lanes; lane i lies at z = -3 i and is named Lane<i>.
inline std::string LevelJson(const std::vector<LaneSpec>& lanes, bool colliders = false) {
    std::string roads, children;
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        const std::string lane = "Lane" + std::to_string(l);
        std::string refs, nodes;
        for (std::size_t i = 0; i < lanes[l].kinds.size(); ++i) {
            const std::string eat = i < lanes[l].eats.size() ? lanes[l].eats[i] : "None";
            refs += (i ? ",\"#" : "\"#") + lane + "/P" + std::to_string(i) + "\"";
            nodes += (i ? "," : "") +
                     PlatformNode(lane, static_cast<int>(i), lanes[l].kinds[i], eat, 0, colliders);
        }
        roads += (l ? ",\"#" : "\"#") + lane + "\"";
        children +=
            (l ? "," : "") + (R"({"name":")" + lane + R"(","position":[0,0,)" +
                              std::to_string(-3.0f * static_cast<float>(l)) +
                              R"(],"components":[{"type":"Road","Type":")" + lanes[l].type +
                              R"(","Platforms":[)" + refs + R"(]}],"children":[)" + nodes + "]}");
    }
    return R"({"name":"Level","components":[{"type":"Level","Roads":[)" + roads +
           R"(]}],"children":[)" + children + "]}";
}

/// Start, n plain platforms, finish.
inline LaneSpec Lane(const std::string& type, int plain, std::vector<std::string> eats = {}) {
    LaneSpec s;
    s.type = type;
    s.kinds.push_back("StartPlatform");
    for (int i = 0; i < plain; ++i) s.kinds.push_back("Platform");
    s.kinds.push_back("FinishPlatform");
    s.eats = std::move(eats);
    return s;
}

}  // namespace gametest
