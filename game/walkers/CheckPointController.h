#pragma once
// Which checkpoint of a road was reached last. Roads register their checkpoint
// platforms (in road order) at creation and unregister at destruction.
#include <utility>
#include <vector>

#include "game/config/EngineTypes.h"

class Road;
class CheckPointPlatform;

class CheckPointController {
public:
    /// Registers the road's checkpoints unless the road is registered.
    static void RoadAdded(const Road* road, const std::vector<Ref<CheckPointPlatform>>& list);
    /// Unregisters the road if registered.
    static void RoadDelete(const Road* road);
    /// The last active checkpoint of the road with the Portal (isPortal) or Default
    /// status, or null; an unregistered road logs "WTF".
    static CheckPointPlatform* GetLastActiveCheckPoint(const Road* road, bool isPortal);
    /// The road's last active checkpoint of the kind asked, or null.
    static CheckPointPlatform* FindLast(const std::vector<Ref<CheckPointPlatform>>& list,
                                        bool isPortal);
    /// How many roads are registered.
    static std::size_t Count() { return _checkpointsPlatform.size(); }
    /// Forgets every road (tests).
    static void Reset() { _checkpointsPlatform.clear(); }

private:
    using Entry = std::pair<const Road*, std::vector<Ref<CheckPointPlatform>>>;
    static inline std::vector<Entry> _checkpointsPlatform;  // a handful of roads
};
