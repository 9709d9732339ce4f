#pragma once
// The player's settings: sound, music and vibration, each on or off (on for a new
// player), kept in the progress store beside the progress. Read once at start-up; a
// change writes its key and saves at once, then tells the listeners (the sound and the
// vibration follow SettingsChanged).
#include "game/config/EngineTypes.h"

/// What the player has switched on.
struct SoundSettings {
    bool SoundOn = true;
    bool MusicOn = true;
    bool VibrationOn = true;

    bool operator==(const SoundSettings&) const = default;
};

class PlayerSettings {
public:
    // Persisted keys: 1 on, 0 off; a key not stored yet reads as on.
    static constexpr const char* KeySoundOn = "SoundOn";
    static constexpr const char* KeyMusicOn = "MusicOn";
    static constexpr const char* KeyVibrationOn = "VibrationOn";

    /// The settings after a change (after the write); raised once by Init with the loaded ones.
    static inline Event<SoundSettings> SettingsChanged;

    /// Loads the three keys (a stored value other than 0 or 1 is read as on, with one error
    /// line naming its key) and announces them. Writes nothing: a player who never opens
    /// the panel keeps a store without these keys.
    static void Init();

    static const SoundSettings& Current() { return _settings; }
    static bool SoundOn() { return _settings.SoundOn; }
    static bool MusicOn() { return _settings.MusicOn; }
    static bool VibrationOn() { return _settings.VibrationOn; }
    /// Each stores its key and saves when the value changes, then raises SettingsChanged;
    /// the same value again does nothing.
    static void SetSoundOn(bool on);
    static void SetMusicOn(bool on);
    static void SetVibrationOn(bool on);

    /// Back to all on, subscribers dropped (tests).
    static void Reset();

private:
    static void Store(bool SoundSettings::*field, const char* key, bool on);

    static inline SoundSettings _settings;
};
