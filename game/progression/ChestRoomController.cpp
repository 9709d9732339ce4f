#include "game/progression/ChestRoomController.h"

#include <algorithm>

#include "engine/store/Prefs.h"
#include "game/core/FinishEvents.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/progression/RewardManager.h"

using eng::Prefs;

void ChestRoomController::Init() {
    _subscriptions.clear();
    // A new race counts its keys from zero; a won race keeps them.
    _subscriptions.push_back(
        GameController::GameStarted.Listen([] { _countKeysPickupInLevel = 0; }));
    _subscriptions.push_back(
        FinishEvents::GameFinished.Listen([](SneakersParent*) { _countKeysPickupInLevel = 0; }));
    // A race lost to a computer walker, or restarted, gives its keys back.
    _subscriptions.push_back(GameController::PlayerDead.Listen(&TakeBackRaceKeys));
    _subscriptions.push_back(LevelGenerator::LevelRestart.Listen(&TakeBackRaceKeys));
    // Out of range (a hand-edited store) it is clamped now: -5 would swallow the next
    // keys, 1000 would open the room for good.
    _countKeys = PlayerData::ClampLoaded(KeyCount, Prefs::GetInt(KeyCount, 0), 0, MaxCountKeys);
    // Held in the store from start-up (absent reads as 0 all the same), so the first key
    // of a run does not grow the store mid-race.
    Prefs::SetInt(KeyCount, _countKeys);
    CountKeysChanged.Raise(_countKeys);
    UpdateState();
}

void ChestRoomController::SetCountKeys(int count) {
    _countKeys = std::clamp(count, 0, MaxCountKeys);
    Prefs::SetInt(KeyCount, _countKeys);
    Prefs::Save();
    CountKeysChanged.Raise(_countKeys);
    UpdateState();
}

void ChestRoomController::UpdateState() {
    const ChestRoomState state =
        _countKeys >= CountKeysToOpenChestRoom ? ChestRoomState::Open : ChestRoomState::Close;
    if (state == _chestRoomState) return;
    _chestRoomState = state;
    ChestRoomStateChanged.Raise(state);
}

void ChestRoomController::TakeBackRaceKeys() {
    SetCountKeys(_countKeys - _countKeysPickupInLevel);
    _countKeysPickupInLevel = 0;
}

void ChestRoomController::AddKey() {
    const int before = _countKeys;
    SetCountKeys(_countKeys + 1);
    // Only what the key added is given back by a lost race: with three held a fourth adds
    // nothing, and losing the race must not leave fewer than the three it started with.
    _countKeysPickupInLevel += std::max(0, _countKeys - before);
}

void ChestRoomController::RemoveKey() {
    SetCountKeys(_countKeys - 1);
}

void ChestRoomController::SetKeysCount(int count) {
    SetCountKeys(count);
}

void ChestRoomController::RemoveAllKeys() {
    SetCountKeys(0);
}

bool ChestRoomController::IsChestRoomReady() {
    return _chestRoomState == ChestRoomState::Open &&
           ChestRoomRewardConfigGenerator::IsHasNextReward;
}

void ChestRoomController::Reset() {
    _subscriptions.clear();
    _countKeys = 0;
    _countKeysPickupInLevel = 0;
    _chestRoomState = ChestRoomState::Close;
    CountKeysChanged.Clear();
    ChestRoomStateChanged.Clear();
}

void ChestRoomRewardConfigGenerator::Init() {
    _chestRoomRewardConfigs = RewardsConfig::Instance().GetChestRoomRewardConfigs();
    const int stored = Prefs::GetInt(KeyChestRoomRewardIndex, 0);
    const int n = static_cast<int>(_chestRoomRewardConfigs.size());
    SetCurrentIndexReward(
        n > 0 ? PlayerData::ResetLoaded(KeyChestRoomRewardIndex, stored, 0, n - 1, 0) : stored);
}

void ChestRoomRewardConfigGenerator::SetCurrentIndexReward(int index) {
    _currentIndexReward = index;
    Prefs::SetInt(KeyChestRoomRewardIndex, index);
    Prefs::Save();
    CurrentIndexRewardChanged.Raise(index);
}

ChestRoomRewardConfig ChestRoomRewardConfigGenerator::GetConfig() {
    const int n = static_cast<int>(_chestRoomRewardConfigs.size());
    // A stored index outside the list (a shorter list shipped since) starts from the top.
    const int start =
        (_currentIndexReward >= 0 && _currentIndexReward < n) ? _currentIndexReward : 0;
    for (int i = start; i < n; ++i)
        if (!RewardManager::IsRewardUnlocked(_chestRoomRewardConfigs[i].Key))
            return _chestRoomRewardConfigs[i];
    for (int i = 0; i < start; ++i)
        if (!RewardManager::IsRewardUnlocked(_chestRoomRewardConfigs[i].Key))
            return _chestRoomRewardConfigs[i];
    return ChestRoomRewardConfig{};
}

void ChestRoomRewardConfigGenerator::Reset() {
    _chestRoomRewardConfigs.clear();
    _currentIndexReward = 0;
    IsHasNextReward = true;
    CurrentIndexRewardChanged.Clear();
}
