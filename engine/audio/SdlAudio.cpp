// The sound device: SDL's audio callback runs the Mixer; effects are decoded once with
// stb_vorbis when loaded, the music is decoded from its file's bytes as it plays.
#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
// web/audio-deps.js: keeps what SDL's Web Audio backend calls in the link.
extern "C" void hoplane_web_audio_deps();
#endif

namespace eng {

namespace {

// 16 MiB; the limit also keeps the sizes within the int that stb_vorbis takes.
constexpr std::streamsize kMaxSoundBytes = 16 << 20;

// Opens at the end so that tellg gives the size, then rewinds to read. An empty, oversized or
// partly read file counts as a failure.
bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamsize size = in.tellg();
    if (size <= 0 || size > kMaxSoundBytes) return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

/// Music decoded as it plays, from the whole file held in memory; loops at its end.
class VorbisMusic final : public MusicStream {
public:
    // Closed here, before the members go, because the decoder reads from _bytes.
    ~VorbisMusic() override {
        if (_vorbis) stb_vorbis_close(_vorbis);
    }
    // Read may be called only after this returned true, since it uses _vorbis unchecked. A file at
    // another rate than the mixer's is refused because nothing here resamples it.
    bool Open(const std::string& path) {
        if (!ReadFile(path, _bytes)) return false;
        int error = 0;
        // The decoder keeps pointing into _bytes and does not copy them, so the vector must not
        // change while _vorbis is open.
        _vorbis =
            stb_vorbis_open_memory(_bytes.data(), static_cast<int>(_bytes.size()), &error, nullptr);
        if (!_vorbis) return false;
        const stb_vorbis_info info = stb_vorbis_get_info(_vorbis);
        _channels = info.channels;
        return info.sample_rate == Mixer::kRate && (_channels == 1 || _channels == 2);
    }
    void Read(float* out, int frames) override {
        int done = 0;
        int emptyReads = 0;
        while (done < frames) {
            // The size passed is in floats, but the result is in frames. A mono file fills only
            // the left channel, so the left sample is copied to the right below.
            const int got = stb_vorbis_get_samples_float_interleaved(_vorbis, 2, out + 2 * done,
                                                                     2 * (frames - done));
            if (got > 0 && _channels == 1)
                for (int i = done; i < done + got; ++i) out[2 * i + 1] = out[2 * i];
            done += got;
            if (got == 0) {
                // The end: round again (a file that gives nothing twice is silence).
                if (++emptyReads > 1 || !stb_vorbis_seek_start(_vorbis)) break;
            }
        }
        // Whatever could not be decoded becomes silence, as the mixer adds the whole buffer.
        for (int i = 2 * done; i < 2 * frames; ++i) out[i] = 0;
    }

private:
    std::vector<unsigned char> _bytes;
    stb_vorbis* _vorbis = nullptr;
    int _channels = 0;
};

// Joins the game's calls to the audio thread. Callback runs under SDL's device lock, so each
// method that touches _mixer, or frees a clip or stream it may point to, takes that lock first.
// File reading and decoding of effects stay outside it, so the callback does not wait for them.
class SdlAudio final : public AudioBackend {
public:
    // Must succeed before the other calls, which use _device. On failure _device stays 0 and the
    // subsystem is already released, so the destructor does nothing.
    bool Open() {
#ifdef __EMSCRIPTEN__
        hoplane_web_audio_deps();
#endif
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("No sound: ") + SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = Mixer::kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;  // 23 ms
        want.callback = &SdlAudio::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts to what the device takes: the mixer always runs at 44.1 kHz stereo.
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (_device == 0) {
            Log::Info(std::string("No sound device: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL opens a device paused; the callback starts to run from here.
        SDL_PauseAudioDevice(_device, 0);
        Log::Info(std::string("Sound: ") + SDL_GetCurrentAudioDriver());
        return true;
    }
    // Closing the device ends the callback before the mixer, clips and music are destroyed.
    ~SdlAudio() override {
        if (_device != 0) {
            SDL_CloseAudioDevice(_device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    const char* Name() const override {
        return "SDL";
    }
    bool Plays() const override {
        return true;
    }

    bool LoadSound(SoundId id, std::string_view name, const std::string& path) override {
        std::vector<unsigned char> bytes;
        short* pcm = nullptr;
        // frames starts at -1 so that an unreadable file takes the same error path as a failed
        // decode; pcm is then null, which free accepts.
        int channels = 0, rate = 0, frames = -1;
        if (ReadFile(path, bytes))
            frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                              &channels, &rate, &pcm);
        if (frames <= 0 || rate != Mixer::kRate || (channels != 1 && channels != 2)) {
            std::free(pcm);
            Log::Error("Cannot load the sound \"" + std::string(name) + "\" (" + path + ")");
            return false;
        }
        auto clip = std::make_unique<AudioClip>();
        clip->channels = channels;
        clip->samples.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
        // Scales 16-bit samples to -1 up to just under 1: 16384 becomes 0.5.
        for (std::size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = pcm[i] / 32768.0f;
        std::free(pcm);
        SDL_LockAudioDevice(_device);
        _mixer.StopSound(id);  // no voice keeps a clip that goes
        if (_clips.size() <= static_cast<std::size_t>(id))
            _clips.resize(static_cast<std::size_t>(id) + 1);
        // A clip loaded earlier under this id is freed here, still under the lock, after its
        // voices were stopped.
        _clips[static_cast<std::size_t>(id)] = std::move(clip);
        SDL_UnlockAudioDevice(_device);
        return true;
    }

    // An id that never loaded gives 0: it is either past the table or has a null clip, which Start
    // refuses.
    VoiceId Play(SoundId id, float volume, float pitch, bool loop, int maxVoices) override {
        if (id < 0 || static_cast<std::size_t>(id) >= _clips.size()) return 0;
        SDL_LockAudioDevice(_device);
        const VoiceId v = _mixer.Start(_clips[static_cast<std::size_t>(id)].get(), id, volume,
                                       pitch, loop, maxVoices);
        SDL_UnlockAudioDevice(_device);
        return v;
    }
    void SetVoice(VoiceId voice, float volume, float pitch) override {
        SDL_LockAudioDevice(_device);
        _mixer.Set(voice, volume, pitch);
        SDL_UnlockAudioDevice(_device);
    }
    void Stop(VoiceId voice) override {
        SDL_LockAudioDevice(_device);
        _mixer.Stop(voice);
        SDL_UnlockAudioDevice(_device);
    }
    void StopAll() override {
        SDL_LockAudioDevice(_device);
        _mixer.StopAll();
        SDL_UnlockAudioDevice(_device);
    }

    // The new stream is opened before the lock is taken, so a file that fails leaves the current
    // music playing.
    bool PlayMusic(std::string_view name, const std::string& path, float volume) override {
        auto music = std::make_unique<VorbisMusic>();
        if (!music->Open(path)) {
            Log::Error("Cannot play the music \"" + std::string(name) + "\" (" + path + ")");
            return false;
        }
        SDL_LockAudioDevice(_device);
        _mixer.SetMusic(music.get());
        _mixer.SetMusicVolume(volume);
        // The mixer already points at the new stream, so the old one can move into the local music
        // and be closed on return.
        std::swap(_music, music);
        SDL_UnlockAudioDevice(_device);
        return true;  // the old stream goes here, outside the lock
    }
    void StopMusic() override {
        // Declared before the lock so that it outlives it: the stream is closed after the unlock,
        // when the mixer no longer points to it.
        std::unique_ptr<VorbisMusic> old;
        SDL_LockAudioDevice(_device);
        _mixer.SetMusic(nullptr);
        std::swap(old, _music);
        SDL_UnlockAudioDevice(_device);
    }
    void SetMusicVolume(float volume) override {
        SDL_LockAudioDevice(_device);
        _mixer.SetMusicVolume(volume);
        SDL_UnlockAudioDevice(_device);
    }
    void DuckMusic(float gain, float seconds) override {
        SDL_LockAudioDevice(_device);
        _mixer.Duck(gain, seconds);
        SDL_UnlockAudioDevice(_device);
    }
    // A paused device does not call Callback, so voice positions, music and the time left of a
    // duck all stand still.
    void SetPaused(bool paused) override {
        SDL_PauseAudioDevice(_device, paused ? 1 : 0);
    }

private:
    // SDL counts in bytes and a stereo float frame has 8, so 8192 bytes are 1024 frames.
    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* a = static_cast<SdlAudio*>(self);
        a->_mixer.Mix(reinterpret_cast<float*>(stream),
                      bytes / static_cast<int>(2 * sizeof(float)));
    }

    SDL_AudioDeviceID _device = 0;
    Mixer _mixer;
    // Indexed by SoundId. Voices hold raw clip pointers, and the unique_ptr keeps each clip at its
    // address when the table grows.
    std::vector<std::unique_ptr<AudioClip>> _clips;
    std::unique_ptr<VorbisMusic> _music;
};

}  // namespace

// The backend is replaced only once the device is open; on failure the current one stays.
bool Audio::OpenDevice() {
    auto device = std::make_unique<SdlAudio>();
    if (!device->Open()) return false;
    SetBackend(std::move(device));
    return true;
}

}  // namespace eng
