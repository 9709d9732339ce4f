// The sound mix: one device buffer (1024 frames, 23 ms at 44.1 kHz) of 16 voices at
// their own pitches, eight of them looping, over streamed music; what the audio thread
// does each callback. Heap allocations per buffer are reported (they must be 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocCounter.h"
#include "engine/audio/Mixer.h"

namespace {

using eng::AudioClip;
using eng::Mixer;

AudioClip Tone(float hz, float seconds) {
    AudioClip c;
    c.samples.resize(static_cast<std::size_t>(seconds * Mixer::kRate));
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = 0.2f * std::sin(6.2831853f * hz * static_cast<float>(i) / Mixer::kRate);
    return c;
}

class Hum final : public eng::MusicStream {
public:
    void Read(float* out, int frames) override {
        for (int i = 0; i < frames; ++i) {
            const float v = 0.1f * std::sin(_phase);
            _phase += 0.0313f;
            if (_phase > 6.2831853f) _phase -= 6.2831853f;
            out[2 * i] = v;
            out[2 * i + 1] = v;
        }
    }

private:
    float _phase = 0;
};

void BM_AudioMix16Voices(benchmark::State& state) {
    constexpr int kFrames = 1024;
    Mixer mixer;
    std::vector<AudioClip> clips;
    for (int i = 0; i < 16; ++i) clips.push_back(Tone(220.0f + 40.0f * i, 0.5f));
    Hum music;
    mixer.SetMusic(&music);
    auto start = [&](int i) {
        mixer.Start(&clips[static_cast<std::size_t>(i)], i, 0.5f, 0.8f + 0.05f * i, i % 2 == 0, 1);
    };
    for (int i = 0; i < 16; ++i) start(i);
    std::vector<float> out(2 * kFrames);
    const std::uint64_t allocs = bench::Allocations();
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        // Keep 16 voices sounding: the ones that ended start again.
        for (int i = 1; i < 16; i += 2)
            if (mixer.Sounding(i) == 0) start(i);
        benchmark::DoNotOptimize(out.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_buffer"] = static_cast<double>(bench::Allocations() - allocs) / n;
    state.counters["buffer_ms"] = 1000.0 * kFrames / Mixer::kRate;
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_AudioMix16Voices)->Unit(benchmark::kMicrosecond);

}  // namespace
