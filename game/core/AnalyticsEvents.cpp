#include "game/core/AnalyticsEvents.h"

#include "engine/store/Prefs.h"

using eng::Prefs;

void AnalyticsEvents::Init() {
    _countDeadsLevelFailed = Prefs::GetInt(KeyCountDeadsLevelFailed, 0);
    _countDeadsLevelComplete = Prefs::GetInt(KeyCountDeadsLevelComplete, 0);
}

void AnalyticsEvents::PlayerDead() {
    SetCountDeadsLevelComplete(_countDeadsLevelComplete + 1);
    SetCountDeadsLevelFailed(_countDeadsLevelFailed + 1);
}

void AnalyticsEvents::SetCountDeadsLevelFailed(int value) {
    _countDeadsLevelFailed = value;
    Prefs::SetInt(KeyCountDeadsLevelFailed, value);
    Prefs::Save();
}

void AnalyticsEvents::SetCountDeadsLevelComplete(int value) {
    _countDeadsLevelComplete = value;
    Prefs::SetInt(KeyCountDeadsLevelComplete, value);
    Prefs::Save();
}

void AnalyticsEvents::Reset() {
    _countDeadsLevelFailed = 0;
    _countDeadsLevelComplete = 0;
}
