#pragma once
// The chest room's keys and its main prize.
//
// ChestRoomController counts the keys the player holds (up to three, carried from race to
// race and kept in "KeyCount"), takes back the keys picked up in a race that is lost or
// restarted, and tells whether the chest room is ready: three keys open it, the next time
// the game screen opens it sends the player there.
//
// ChestRoomRewardConfigGenerator picks the room's main prize from the authored list in
// RewardsConfig: the first entry from the stored index on whose reward is not won yet.
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/config/RewardsConfig.h"

enum class ChestRoomState { Close = 0, Open = 1 };

class ChestRoomController {
public:
    static constexpr int CountKeysToOpenChestRoom = 3;
    static constexpr int MaxCountKeys = 3;
    static constexpr const char* KeyCount = "KeyCount";

    /// Raised with the new count on every set and at load.
    static inline Event<int> CountKeysChanged;
    /// Raised when the room opens (three keys) or closes.
    static inline Event<ChestRoomState> ChestRoomStateChanged;

    /// Listens to the race (start, the player's finish, a lost race, a restart), then
    /// loads the count. Needs the race flow's services and the progress store.
    static void Init();

    /// The player's walker picked up a key (a computer walker's keys do not count).
    static void AddKey();
    /// A chest was opened with a key.
    static void RemoveKey();
    static void SetKeysCount(int count);
    static void RemoveAllKeys();

    static int CountKeys() { return _countKeys; }
    static ChestRoomState GetChestRoomState() { return _chestRoomState; }
    /// Three keys are held and there is a prize to win.
    static bool IsChestRoomReady();
    /// At least one key is held.
    static bool IsCanClaimReward() { return _countKeys > 0; }
    /// Keys the current race has added to the count (what losing it takes back).
    static int CountKeysPickupInLevel() { return _countKeysPickupInLevel; }

    /// No keys, nothing heard (tests).
    static void Reset();

private:
    static void SetCountKeys(int count);
    static void UpdateState();
    static void TakeBackRaceKeys();

    static inline int _countKeys = 0;
    static inline int _countKeysPickupInLevel = 0;
    static inline ChestRoomState _chestRoomState = ChestRoomState::Close;
    static inline std::vector<Subscription> _subscriptions;
};

class ChestRoomRewardConfigGenerator {
public:
    static constexpr const char* KeyChestRoomRewardIndex = "ChestRoomRewardIndex";

    static inline Event<int> CurrentIndexRewardChanged;
    /// Whether the room has a prize to give; true from the start.
    static inline bool IsHasNextReward = true;

    /// Takes the authored list, then loads the index (after the reward catalogue).
    static void Init();
    /// The main prize: the first entry from the stored index on (then from the list's
    /// start) whose reward is not won; an empty crystal entry when there is none.
    static ChestRoomRewardConfig GetConfig();
    static int CurrentIndexReward() { return _currentIndexReward; }

    static void Reset();

private:
    static void SetCurrentIndexReward(int index);

    static inline std::vector<ChestRoomRewardConfig> _chestRoomRewardConfigs;
    static inline int _currentIndexReward = 0;
};
