#pragma once
// Chooses the next level template (normal levels in list order, a bonus level at
// every XBonusLevel-th level number), spawns its copy and destroys the old one. The
// copy's own parts (its Level, lanes and edibles) are handled on the level side
// (LevelSpawner, game/level), which hears the turns below at the points of a spawn, a
// removal and a restart where they fall.
#include <type_traits>
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/config/LevelComplexity.h"
#include "game/config/LevelStorage.h"
#include "game/core/LevelCasher.h"

class Level;
class Road;
class StartPlatform;
class FinishPlatform;

class LevelGenerator {
public:
    static constexpr const char* KeyLastIndexBonusGenerated = "LastIndexBonusGenerated";

    /// The difficulty whose list is played (kept with the level catalogue, which the
    /// progress store reads too).
    static inline ::LevelComplexity& LevelComplexity = LevelCasher::PlayedComplexity;
    /// The spawned level copy (empty once destroyed).
    static inline Ref<Level> CurrentLevel;
    /// The current level's lanes of each type, in lane order.
    static inline std::vector<Ref<Road>> PlayerRoads;
    static inline std::vector<Ref<Road>> AIRoads;
    /// Whether the current level copy is a bonus level.
    static inline bool IsBonusLevelSpawned = false;

    /// After a spawn, with IsBonusLevelSpawned.
    static inline Event<bool> IsBonusLevelSpawnedEvent;
    /// The level restarts in place: every part resets itself.
    static inline Event<> LevelRestart;
    /// After a spawn, with the new level.
    static inline Event<Level*> LevelChanged;
    static inline Event<::StartPlatform*> StartPlatformChanged;
    static inline Event<::FinishPlatform*> FinishPlatformChanged;

    /// The level side's turns (one listener, LevelSpawner; a reset keeps it): at the start
    /// of a spawn, the current copy stops being the level once it is on its way out; the
    /// template due is copied under the hub's level container and stands as CurrentLevel
    /// with its lanes (level stays null when no Level stands); the current copy lets go
    /// of its edibles and is destroyed; the current copy lets go of its edibles (a restart).
    static inline Event<> SpawnStarting;
    static inline Event<const LevelRef&, Level*&> CopyDue;
    static inline Event<> CopyGoing;
    static inline Event<> EdiblesGoing;

    /// Copies the bonus list and period, loads the last bonus level number.
    static void Init();
    /// Records the container, destroys the old copy, spawns the next.
    static void Generate(Transform* levelContainer);
    /// Spawns the next template under the hub's level container.
    static void SpawnLevel();
    /// Empties the slots of the current copy and destroys it (at the end of the frame).
    static void Destroy();
    /// Empties every edible slot of the current level, then raises LevelRestart.
    static void RestartLevel();
    /// Writes the last bonus level number and flushes the store.
    static void Save();

    /// Whether the current level number is due a bonus level not spawned yet.
    static bool IsBonusLevel();

    /// The last start and finish platforms created (null once destroyed). Templates only so
    /// that the platform types are needed where these are called, not here.
    template <class P = ::StartPlatform>
    static P* StartPlatform() {
        return static_cast<P*>(_startPlatform.Get());
    }
    template <class P>
    requires std::is_same_v<P, ::StartPlatform>
    static void SetStartPlatform(P* platform) {
        _startPlatform = platform;
        StartPlatformChanged.Raise(platform);
    }
    template <class P = ::FinishPlatform>
    static P* FinishPlatform() {
        return static_cast<P*>(_finishPlatform.Get());
    }
    template <class P>
    requires std::is_same_v<P, ::FinishPlatform>
    static void SetFinishPlatform(P* platform) {
        _finishPlatform = platform;
        FinishPlatformChanged.Raise(platform);
    }

    /// The level number at which the last bonus level was spawned (-1: none).
    static int LastIndexBonusGenerated() { return _lastIndexBonusGenerated; }

    /// Back to the start-of-program state (tests).
    static void Reset();

private:
    /// The template to spawn next, or null (with an error) when there is none.
    static const LevelRef* GetNextLevel();
    /// Lets go of every level read but the one in play (a long session reads each level
    /// again when it comes round, rather than holding them all).
    static void LetGoOtherLevels(const LevelRef& inPlay);

    static inline int _xLevelBonus = 5;
    static inline std::vector<LevelRef> _bonusLevels;
    static inline int _lastIndexBonusGenerated = -1;
    static inline Ref<Transform> _levelContainer;
    static inline Ref<eng::Object> _startPlatform;   // a ::StartPlatform
    static inline Ref<eng::Object> _finishPlatform;  // a ::FinishPlatform
};
