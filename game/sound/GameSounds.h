#pragma once
// The game's sounds and music, heard from the game's own events: steps, pickups, the
// boost, deaths, the world's obstacles near the player, the finish and the screens.
// One switch turns effects and music on or off (the settings' toggles); off, nothing
// plays and nothing new is decoded. The race is never touched: listening only.
#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Vector.h"

class GameSounds {
public:
    enum class Cue : std::uint8_t {
        StepLeft,
        StepRight,
        Apple,
        AppleTenth,
        BoostStart,
        BoostLoop,
        Shit,
        Crystal,
        Gem,
        Key,
        Checkpoint,
        Portal,
        ObstacleWarning,
        CannonShot,
        CannonLanding,
        PlatformCrack,
        PlatformCollapse,
        Death,
        Respawn,
        RivalFinish,
        Finish,
        Victory,
        Defeat,
        CountTick,
        ShopTick,
        ShopPrize,
        ChestOpen,
        Button,
        Count
    };
    /// The file name of a cue (assets/sounds/<name>.ogg).
    static const char* NameOf(Cue cue);
    static constexpr const char* kRaceMusic = "MusicRace";
    static constexpr const char* kScreensMusic = "MusicScreens";
    /// World units from the player beyond which the world's sounds are not heard.
    static constexpr float kHearing = 12.0f;
    /// Steps sound this much higher while the player is boosted (three semitones).
    static constexpr float kBoostStepPitch = 1.189207f;

    /// The service's start: listens to the game's events, loads the effects (when on) and
    /// starts the screens' music (when on).
    static void Init();
    static void Reset();

    /// The settings' switch: effects and music each on or off. Turning one off stops what
    /// it plays; turning effects on loads them the first time.
    static void SetEnabled(bool effects, bool music);
    static bool EffectsOn() { return _effects; }
    static bool MusicOn() { return _music; }

private:
    static void Play(Cue cue, float volume = 1.0f, float pitch = 1.0f);
    static void PlayNear(Cue cue, eng::Vector3 where, float volume = 1.0f);
    static void Stinger(Cue cue);
    static void LoadEffects();
    static void WantMusic(const char* name);
    static void StopBoostLoop();
    static void OnStep();
    static void OnBoostChanged(bool anyWalker);
    static void OnGemsCounted(int count);

    static inline bool _effects = true;
    static inline bool _music = true;
    static inline bool _loaded = false;
    static inline bool _listening = false;
    static inline bool _nextStepLeft = true;
    static inline bool _boosting = false;
    static inline bool _won = false;
    static inline int _gems = 0;
    static inline int _gemRun = 0;
    static inline std::int64_t _lastTick = 0;
    static inline eng::VoiceId _boostLoop = 0;
    static inline const char* _wantedMusic = nullptr;
};
