#include "game/progression/ChestRoomController.h"

#include <algorithm>

void ChestRoomController::AddKey() {
    _countKeys = std::min(_countKeys + 1, kMaxKeys);
    KeysChanged.Raise(_countKeys);
}

void ChestRoomController::Reset() {
    _countKeys = 0;
    KeysChanged.Clear();
}
