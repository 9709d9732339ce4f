#pragma once
// The game's sound: effects loaded by name from assets/sounds/<name>.ogg (decoded once
// when the backend plays them), played by number with a volume, a pitch and a voice
// limit; one music track streamed in a loop and ducked under stingers.
//
//   const eng::SoundId ding = eng::Audio::Load("Crystal", 4);  // at most 4 at once
//   eng::Audio::Play(ding, 0.8f, 1.12f);
//   eng::Audio::PlayMusic("MusicRace");
//
// Headless runs and tests start on the null backend (nothing read, nothing heard);
// OpenDevice switches to the sound device, UseRecordingBackend to a recorder. Playing
// allocates nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

/// What the recording backend saw: a sound started (or music begun) at a frame.
struct PlayedSound {
    std::int64_t frame = 0;  // Time::FrameCount() when it started
    std::string name;
    float volume = 1, pitch = 1;
    bool loop = false;
    bool music = false;
};

/// Keeps every start, stop and music change; plays nothing and reads no file.
class RecordingAudio final : public AudioBackend {
public:
    const char* Name() const override { return "recording"; }
    bool Plays() const override { return false; }
    bool LoadSound(SoundId id, std::string_view name, const std::string& path) override;
    VoiceId Play(SoundId id, float volume, float pitch, bool loop, int maxVoices) override;
    void SetVoice(VoiceId, float, float) override {}
    void Stop(VoiceId voice) override;
    void StopAll() override { ++stops; }
    bool PlayMusic(std::string_view name, const std::string& path, float volume) override;
    void StopMusic() override { music.clear(); }
    void SetMusicVolume(float) override {}
    void DuckMusic(float gain, float seconds) override;
    void SetPaused(bool p) override { paused = p; }

    /// The starts of one sound (by name), in order.
    std::vector<PlayedSound> Of(std::string_view name) const;

    std::vector<PlayedSound> played;
    std::vector<std::string> names;  // by sound id
    std::string music;               // the music playing ("" for none)
    int ducks = 0, stops = 0;
    bool paused = false;
    std::uint32_t voices = 0;
};

class Audio {
public:
    /// The backend in use (never null).
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static void UseNullBackend();
    /// Switches to a new recorder and returns it (owned by Audio until replaced).
    static RecordingAudio& UseRecordingBackend();
    /// Opens the sound device (SDL audio, 44.1 kHz stereo); false with one information
    /// line when there is none, and the null backend stays.
    static bool OpenDevice();

    /// The sound named name, loaded on first ask (the same number afterwards); at most
    /// maxVoices of it sound at once. An unsafe name gives kNoSound with an error line.
    static SoundId Load(std::string_view name, int maxVoices = 4);
    /// Starts a loaded sound; 0 (and nothing heard) for kNoSound.
    static VoiceId Play(SoundId id, float volume = 1, float pitch = 1);
    static VoiceId PlayLoop(SoundId id, float volume = 1, float pitch = 1);
    static void SetVoice(VoiceId voice, float volume, float pitch);
    static void Stop(VoiceId voice);
    static void StopAll();

    /// Streams assets/sounds/<name>.ogg in a loop; the same music again goes on as it is.
    static void PlayMusic(std::string_view name, float volume = 1);
    static void StopMusic();
    static void SetMusicVolume(float volume);
    static const std::string& Music() { return _music; }
    /// Lowers the music to gain for seconds (under a stinger), then brings it back.
    static void DuckMusic(float gain, float seconds);

    /// Holds everything where it is (a paused game, a hidden page) and lets it go on.
    /// The browser's audio context is suspended and resumed with it.
    static void PauseAll();
    static void ResumeAll();
    static bool IsPaused() { return _paused; }
    /// A user's touch or click: browsers start sound only after one (on the desktop this
    /// does nothing).
    static void UserGesture();

    /// Forgets every loaded sound and the music; the null backend again.
    static void Reset();

private:
    struct Entry {
        std::string name;
        int maxVoices = 4;
        bool loaded = false;  // handed to the backend
    };
    static bool EnsureLoaded(Entry& e, SoundId id);

    static inline std::vector<Entry> _sounds;
    static inline std::string _music;
    static inline bool _paused = false;
};

}  // namespace eng
