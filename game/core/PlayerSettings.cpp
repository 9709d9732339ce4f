/*
 * Loads three on/off flags and passes each setter through Store, which takes the field as a member
 * pointer and its key, so all three save and announce alike.
 */
#include "game/core/PlayerSettings.h"

#include "game/core/PlayerData.h"

namespace {

bool Load(const char* key) {
    // A missing key gives 1, a stored 0 gives off, and a stored 7 is logged and becomes 1.
    return PlayerData::ResetLoaded(key, Prefs::GetInt(key, 1), 0, 1, 1) != 0;
}

}  // namespace

void PlayerSettings::Init() {
    _settings.SoundOn = Load(KeySoundOn);
    _settings.MusicOn = Load(KeyMusicOn);
    _settings.VibrationOn = Load(KeyVibrationOn);
    SettingsChanged.Raise(_settings);
}

void PlayerSettings::Store(bool SoundSettings::*field, const char* key, bool on) {
    if (_settings.*field == on) return;
    _settings.*field = on;
    Prefs::SetInt(key, on ? 1 : 0);
    Prefs::Save();
    SettingsChanged.Raise(_settings);
}

void PlayerSettings::SetSoundOn(bool on) {
    Store(&SoundSettings::SoundOn, KeySoundOn, on);
}

void PlayerSettings::SetMusicOn(bool on) {
    Store(&SoundSettings::MusicOn, KeyMusicOn, on);
}

void PlayerSettings::SetVibrationOn(bool on) {
    Store(&SoundSettings::VibrationOn, KeyVibrationOn, on);
}

void PlayerSettings::Reset() {
    _settings = {};
    SettingsChanged.Clear();
}
