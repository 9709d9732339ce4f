#include "game/core/AnalyticsEvents.h"

#include "engine/store/Prefs.h"

using eng::Prefs;

void AnalyticsEvents::Init() {
    _countDeadsLevelFailed = Prefs::GetInt(KeyCountDeadsLevelFailed, 0);
    _countDeadsLevelComplete = Prefs::GetInt(KeyCountDeadsLevelComplete, 0);
    // Both keys held from start-up (an absent key reads as 0 all the same), so counting
    // the first death of a run does not grow the store mid-race.
    if (!Prefs::HasKey(KeyCountDeadsLevelFailed)) Prefs::SetInt(KeyCountDeadsLevelFailed, 0);
    if (!Prefs::HasKey(KeyCountDeadsLevelComplete)) Prefs::SetInt(KeyCountDeadsLevelComplete, 0);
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
