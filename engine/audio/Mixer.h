#pragma once
// A small software mixer: up to kVoices decoded effects at their own volume and pitch
// (linear interpolation), one streamed music track with ducking, and a peak limiter on
// the sum. It allocates nothing after construction; the device backend runs Mix on the
// audio thread (under the device lock) and the benchmark runs it directly.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// A decoded effect: interleaved float samples (1 or 2 channels) at the mix rate.
struct AudioClip {
    std::vector<float> samples;
    int channels = 1;

    int Frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

/// Music the mixer pulls: fills frames of interleaved stereo and loops by itself.
class MusicStream {
public:
    virtual ~MusicStream() = default;
    /// Writes frames stereo frames to out (silence where it has nothing).
    virtual void Read(float* out, int frames) = 0;
};

class Mixer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kRate = 44100;
    /// The largest buffer Mix takes at once (bigger requests are mixed in pieces).
    static constexpr int kMaxBlock = 1024;

    Mixer();

    /// Starts clip (the sound numbered sound) and returns its voice. With maxVoices of the
    /// same sound already sounding, the oldest of them gives its slot; with every slot
    /// busy, the oldest voice of all does.
    VoiceId Start(const AudioClip* clip, SoundId sound, float volume, float pitch, bool loop,
                  int maxVoices);
    void Set(VoiceId voice, float volume, float pitch);
    void Stop(VoiceId voice);
    void StopAll();
    /// Stops every voice of sound (before its clip goes).
    void StopSound(SoundId sound);
    /// Voices of sound still sounding.
    int Sounding(SoundId sound) const;
    bool IsSounding(VoiceId voice) const;

    /// The music the mixer pulls from (null: none); not owned.
    void SetMusic(MusicStream* music) { _music = music; }
    void SetMusicVolume(float volume) { _musicVolume = volume; }
    /// Lowers the music to gain for seconds (ramped over a few ms each way).
    void Duck(float gain, float seconds);
    float MusicGain() const { return _duckGain; }

    /// Mixes frames stereo frames into out (interleaved, overwritten).
    void Mix(float* out, int frames);

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        SoundId sound = kNoSound;
        double position = 0;
        float volume = 1, pitch = 1;
        bool loop = false;
        std::uint32_t serial = 0;
        std::uint64_t started = 0;
    };
    void MixBlock(float* out, int frames);
    Voice* Find(VoiceId voice);

    std::array<Voice, kVoices> _voices{};
    std::uint32_t _serial = 0;
    std::uint64_t _starts = 0;
    MusicStream* _music = nullptr;
    std::vector<float> _musicBuffer;
    float _musicVolume = 1;
    float _duckGain = 1, _duckTarget = 1;
    std::int64_t _duckFramesLeft = 0;
    float _limiter = 1;
};

}  // namespace eng
