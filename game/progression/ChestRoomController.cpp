#include "game/progression/ChestRoomController.h"

#include <algorithm>

#include "game/core/FinishController.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"

void ChestRoomController::Init() {
    GameController::GameStarted.Remove(&ChestRoomController::RaceStarted);
    GameController::GameStarted.Add(&ChestRoomController::RaceStarted);
    FinishController::GameFinished.Remove(&ChestRoomController::RaceFinished);
    FinishController::GameFinished.Add(&ChestRoomController::RaceFinished);
    GameController::PlayerDead.Remove(&ChestRoomController::RaceLost);
    GameController::PlayerDead.Add(&ChestRoomController::RaceLost);
    LevelGenerator::LevelRestart.Remove(&ChestRoomController::RaceLost);
    LevelGenerator::LevelRestart.Add(&ChestRoomController::RaceLost);
    // As stored, not clamped and not written back: the first change clamps it.
    _countKeys = Prefs::GetInt(KeyCount, 0);
    _countKeysPickupInLevel = 0;
    KeysChanged.Raise(_countKeys);
}

void ChestRoomController::SetKeysCount(int count) {
    _countKeys = std::clamp(count, 0, kMaxKeys);
    Prefs::SetInt(KeyCount, _countKeys);
    Prefs::Save();
    KeysChanged.Raise(_countKeys);
}

void ChestRoomController::AddKey() {
    SetKeysCount(_countKeys + 1);
    ++_countKeysPickupInLevel;  // also when three were held already
}

void ChestRoomController::RaceStarted() {
    _countKeysPickupInLevel = 0;
}

void ChestRoomController::RaceFinished(SneakersParent*) {
    _countKeysPickupInLevel = 0;  // the keys of a won race stay
}

void ChestRoomController::RaceLost() {
    SetKeysCount(_countKeys - _countKeysPickupInLevel);
    _countKeysPickupInLevel = 0;
}

void ChestRoomController::Reset() {
    _countKeys = 0;
    _countKeysPickupInLevel = 0;
    KeysChanged.Clear();
    GameController::GameStarted.Remove(&ChestRoomController::RaceStarted);
    FinishController::GameFinished.Remove(&ChestRoomController::RaceFinished);
    GameController::PlayerDead.Remove(&ChestRoomController::RaceLost);
    LevelGenerator::LevelRestart.Remove(&ChestRoomController::RaceLost);
}
