/*
 * Adds the effect voices and the pulled music into one float stereo buffer, then limits the sum.
 * Start fills a slot of _voices and hands out an id, which Set, Stop and IsSounding turn back into
 * the slot through Find. Mix advances each voice's position, so a voice without a loop frees its
 * own slot at its end. The class takes no lock: a caller with an audio thread must keep the other
 * calls out while Mix runs.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The low 8 bits of a VoiceId hold the slot and the upper 24 the serial: serial 3 in slot 5 gives
// 3 * 256 + 5 = 773.
constexpr int kSlotBits = 8;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
// The duck's ramp: about 20 ms from full to ducked and back, so nothing clicks.
constexpr float kDuckStep = 1.0f / (0.02f * Mixer::kRate);
// The limiter's release towards unity gain, per frame (about 100 ms).
constexpr float kLimiterRelease = 1.0f / (0.1f * Mixer::kRate);
}  // namespace

Mixer::Mixer() : _musicBuffer(static_cast<std::size_t>(kMaxBlock) * 2) {}

// Null for an ended voice and for an id whose slot has since been restarted, as the serials then
// differ.
Mixer::Voice* Mixer::Find(VoiceId voice) {
    if (voice == 0) return nullptr;
    Voice& v = _voices[voice & kSlotMask];
    if (v.clip == nullptr || v.serial != (voice >> kSlotBits)) return nullptr;
    return &v;
}

VoiceId Mixer::Start(const AudioClip* clip, SoundId sound, float volume, float pitch, bool loop,
                     int maxVoices) {
    // Written as !(pitch > 0) so that NaN is refused too; an empty clip would give fmod a zero
    // length in MixBlock.
    if (clip == nullptr || clip->Frames() == 0 || !(pitch > 0) || !std::isfinite(pitch)) return 0;
    int free = -1, oldestOwn = -1, oldestAll = -1, own = 0;
    for (int i = 0; i < kVoices; ++i) {
        const Voice& v = _voices[i];
        if (v.clip == nullptr) {
            if (free < 0) free = i;
            continue;
        }
        if (oldestAll < 0 || v.started < _voices[oldestAll].started) oldestAll = i;
        if (v.sound == sound) {
            ++own;
            if (oldestOwn < 0 || v.started < _voices[oldestOwn].started) oldestOwn = i;
        }
    }
    int slot = free;
    // The limit goes before a free slot, so a sound at its limit replaces its own oldest voice;
    // maxVoices of 0 or less sets no limit.
    if (maxVoices > 0 && own >= maxVoices) slot = oldestOwn;
    if (slot < 0) slot = oldestAll;
    Voice& v = _voices[slot];
    _serial = (_serial + 1) & (0xffffffffu >> kSlotBits);
    // Serial 0 is skipped after the wrap, since with slot 0 it would make the id 0, which means no
    // voice.
    if (_serial == 0) _serial = 1;
    v = Voice{clip, sound,   0.0,      std::clamp(volume, 0.0f, 4.0f), std::min(pitch, 8.0f),
              loop, _serial, ++_starts};
    return (v.serial << kSlotBits) | static_cast<std::uint32_t>(slot);
}

// Each value is checked on its own: a bad one keeps the old setting while the other still applies.
void Mixer::Set(VoiceId voice, float volume, float pitch) {
    if (Voice* v = Find(voice)) {
        if (std::isfinite(volume)) v->volume = std::clamp(volume, 0.0f, 4.0f);
        if (pitch > 0 && std::isfinite(pitch)) v->pitch = std::min(pitch, 8.0f);
    }
}

void Mixer::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) v->clip = nullptr;
}

void Mixer::StopAll() {
    for (Voice& v : _voices) v.clip = nullptr;
}

void Mixer::StopSound(SoundId sound) {
    for (Voice& v : _voices)
        if (v.sound == sound) v.clip = nullptr;
}

int Mixer::Sounding(SoundId sound) const {
    int n = 0;
    for (const Voice& v : _voices) n += v.clip != nullptr && v.sound == sound;
    return n;
}

bool Mixer::IsSounding(VoiceId voice) const {
    return const_cast<Mixer*>(this)->Find(voice) != nullptr;
}

// Replaces a duck under way. The time includes the ramp down but not the ramp back: 0.5 s is 22050
// frames.
void Mixer::Duck(float gain, float seconds) {
    _duckTarget = std::clamp(gain, 0.0f, 1.0f);
    _duckFramesLeft = static_cast<std::int64_t>(std::max(0.0f, seconds) * kRate);
}

void Mixer::Mix(float* out, int frames) {
    while (frames > 0) {
        // _musicBuffer holds kMaxBlock stereo frames, so 2500 frames go as 1024, 1024 and 452.
        const int n = std::min(frames, kMaxBlock);
        MixBlock(out, n);
        out += n * 2;
        frames -= n;
    }
}

void Mixer::MixBlock(float* out, int frames) {
    std::fill(out, out + frames * 2, 0.0f);
    for (Voice& v : _voices) {
        if (v.clip == nullptr) continue;
        const float* s = v.clip->samples.data();
        const int length = v.clip->Frames();
        const bool stereo = v.clip->channels == 2;
        const double step = v.pitch;
        double pos = v.position;
        for (int i = 0; i < frames; ++i) {
            if (pos >= length) {
                if (!v.loop) {
                    v.clip = nullptr;
                    break;
                }
                // Keeps the fraction past the end so the loop stays in time: 4.5 in a clip of 4
                // frames becomes 0.5.
                pos = std::fmod(pos, static_cast<double>(length));
            }
            const int a = static_cast<int>(pos);
            // The last frame blends into the first in a loop, and into itself otherwise.
            const int b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
            const float t = static_cast<float>(pos - a);
            if (stereo) {
                out[2 * i] += v.volume * (s[2 * a] + (s[2 * b] - s[2 * a]) * t);
                out[2 * i + 1] += v.volume * (s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * t);
            } else {
                const float x = v.volume * (s[a] + (s[b] - s[a]) * t);
                out[2 * i] += x;
                out[2 * i + 1] += x;
            }
            pos += step;
        }
        v.position = pos;
    }
    if (_music != nullptr) {
        float* m = _musicBuffer.data();
        _music->Read(m, frames);
        for (int i = 0; i < frames; ++i) {
            const float target = _duckFramesLeft > 0 ? _duckTarget : 1.0f;
            if (_duckFramesLeft > 0) --_duckFramesLeft;
            if (_duckGain < target)
                _duckGain = std::min(target, _duckGain + kDuckStep);
            else if (_duckGain > target)
                _duckGain = std::max(target, _duckGain - kDuckStep);
            const float g = _musicVolume * _duckGain;
            out[2 * i] += g * m[2 * i];
            out[2 * i + 1] += g * m[2 * i + 1];
        }
    } else if (_duckFramesLeft > 0) {
        _duckFramesLeft = std::max<std::int64_t>(0, _duckFramesLeft - frames);
    }
    // The limiter: a peak over full scale lowers the gain at once; it comes back slowly.
    for (int i = 0; i < frames * 2; i += 2) {
        const float peak = std::max(std::fabs(out[i]), std::fabs(out[i + 1]));
        // Both channels share one gain, which keeps the stereo balance: a peak of 1.6 sets it to
        // 0.625.
        if (peak * _limiter > 1.0f) _limiter = 1.0f / peak;
        out[i] *= _limiter;
        out[i + 1] *= _limiter;
        _limiter = std::min(1.0f, _limiter + kLimiterRelease);
    }
}

}  // namespace eng
