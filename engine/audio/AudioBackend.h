#pragma once
// The seam between the game's sounds and a sound device. Audio (Audio.h) decides what
// plays; a backend only plays it. The null backend keeps nothing and reads no file
// (headless runs); the recording backend keeps what was started at which frame (tests);
// the device backend mixes on SDL's audio callback (SdlAudio.cpp).
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// One playing sound: a slot and a serial, so a voice that ended and was reused is not
/// stopped by an old handle. 0 is no voice.
using VoiceId = std::uint32_t;

/// The number a loaded sound goes by (an index of Audio's table); -1 is no sound.
using SoundId = int;
inline constexpr SoundId kNoSound = -1;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    /// Whether sounds are decoded and heard (false for the null and recording backends).
    virtual bool Plays() const = 0;

    /// Decodes the effect at path once, as sound id. False (with an error line) when the
    /// file cannot be read or decoded; playing it then plays nothing.
    virtual bool LoadSound(SoundId id, std::string_view name, const std::string& path) = 0;
    /// Starts sound id; at most maxVoices of it sound at once (the oldest gives way).
    virtual VoiceId Play(SoundId id, float volume, float pitch, bool loop, int maxVoices) = 0;
    /// Changes a playing voice (a loop following the game); an ended voice is ignored.
    virtual void SetVoice(VoiceId voice, float volume, float pitch) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;

    /// Streams the music file at path in a loop, replacing the music playing.
    virtual bool PlayMusic(std::string_view name, const std::string& path, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    /// Lowers the music to gain (0..1) for seconds, then brings it back.
    virtual void DuckMusic(float gain, float seconds) = 0;

    /// Holds every voice and the music where they are (and lets them go on).
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace eng
