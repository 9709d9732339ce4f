/*
 * Keeps a table of named sounds and the name of the current music, and passes playback on to one
 * replaceable backend that is never null. A sound's id is its index in the table, so ids survive a
 * change of backend and end with Reset. Unknown or unloaded sounds are dropped and non-finite
 * numbers replaced before the backend sees them. Because the table, the music name and the pause
 * flag live outside the backend, SetBackend can set up a new one from them.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {

// Reports loads and music starts as successful, so ids and the music name are kept and can be
// handed to a later backend. Play returns 0, the value Audio treats as no voice.
class NullAudio final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool Plays() const override { return false; }
    bool LoadSound(SoundId, std::string_view, const std::string&) override { return true; }
    VoiceId Play(SoundId, float, float, bool, int) override { return 0; }
    void SetVoice(VoiceId, float, float) override {}
    void Stop(VoiceId) override {}
    void StopAll() override {}
    bool PlayMusic(std::string_view, const std::string&, float) override { return true; }
    void StopMusic() override {}
    void SetMusicVolume(float) override {}
    void DuckMusic(float, float) override {}
    void SetPaused(bool) override {}
};

std::unique_ptr<AudioBackend>& Current() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudio>();
    return backend;
}

std::string SoundPath(std::string_view name) {
    return Assets::Root() + "/sounds/" + std::string(name) + ".ogg";
}

// Callers that clamp do this first, because std::clamp must not be given a NaN.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

#ifdef __EMSCRIPTEN__
// SDL keeps its Web Audio context on Module.SDL2; a page starts it suspended until a
// gesture, and a hidden page should not keep it running.
void WebAudioContext(bool run) {
    // Runs as JavaScript in the page, with run passed in as $0. Without an SDL audio context it
    // does nothing.
    EM_ASM(
        {
            var sdl = Module['SDL2'];
            if (!sdl || !sdl.audioContext) return;
            if ($0) {
                if (sdl.audioContext.state != 'running') sdl.audioContext.resume();
            } else if (sdl.audioContext.state == 'running') {
                sdl.audioContext.suspend();
            }
        },
        run ? 1 : 0);
}
#endif

}  // namespace

// --- recording backend -------------------------------------------------------------

bool RecordingAudio::LoadSound(SoundId id, std::string_view name, const std::string&) {
    if (id < 0) return false;
    // Ids index the list directly, so it grows to fit: id 3 on an empty list makes four entries,
    // the first three with empty names.
    if (names.size() <= static_cast<std::size_t>(id))
        names.resize(static_cast<std::size_t>(id) + 1);
    names[static_cast<std::size_t>(id)] = std::string(name);
    return true;
}

VoiceId RecordingAudio::Play(SoundId id, float volume, float pitch, bool loop, int) {
    PlayedSound p;
    p.frame = Time::FrameCount();
    if (id >= 0 && static_cast<std::size_t>(id) < names.size())
        p.name = names[static_cast<std::size_t>(id)];
    p.volume = volume;
    p.pitch = pitch;
    p.loop = loop;
    played.push_back(std::move(p));
    // Counted up before returning, so the first voice is 1 and 0 stays free to mean no voice.
    return ++voices;
}

void RecordingAudio::Stop(VoiceId) {
    ++stops;
}

bool RecordingAudio::PlayMusic(std::string_view name, const std::string&, float volume) {
    music = std::string(name);
    PlayedSound p;
    p.frame = Time::FrameCount();
    p.name = music;
    p.volume = volume;
    p.loop = true;
    p.music = true;
    played.push_back(std::move(p));
    return true;
}

void RecordingAudio::DuckMusic(float, float) {
    ++ducks;
}

std::vector<PlayedSound> RecordingAudio::Of(std::string_view name) const {
    std::vector<PlayedSound> out;
    for (const PlayedSound& p : played)
        if (p.name == name) out.push_back(p);
    return out;
}

// --- Audio ---------------------------------------------------------------------------

AudioBackend& Audio::Backend() {
    return *Current();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<NullAudio>();
    // The old backend is silenced before the assignment below destroys it.
    Current()->StopAll();
    Current()->StopMusic();
    Current() = std::move(backend);
    // The sounds loaded so far are loaded again, so a change of device loses none.
    for (std::size_t i = 0; i < _sounds.size(); ++i) {
        // Cleared so that EnsureLoaded asks the new backend, under the same id. A sound the old
        // backend could not load gets another try here.
        _sounds[i].loaded = false;
        EnsureLoaded(_sounds[i], static_cast<SoundId>(i));
    }
    // The new backend learns of the pause before any music is started on it.
    if (_paused) Current()->SetPaused(true);
    if (!_music.empty()) {
        // _music must be empty first, or PlayMusic would see the same name and return at once. The
        // track starts over at the default volume of 1.
        const std::string music = std::exchange(_music, std::string());
        PlayMusic(music);
    }
}

void Audio::UseNullBackend() {
    SetBackend(std::make_unique<NullAudio>());
}

RecordingAudio& Audio::UseRecordingBackend() {
    auto recorder = std::make_unique<RecordingAudio>();
    // Taken before the move. The recorder itself stays where it is when its pointer moves, so the
    // reference holds until the backend is next replaced or Reset.
    RecordingAudio& r = *recorder;
    SetBackend(std::move(recorder));
    return r;
}

bool Audio::EnsureLoaded(Entry& e, SoundId id) {
    // A failed load leaves the flag false; the next try comes with SetBackend, since Load returns
    // early for a name it knows.
    if (!e.loaded) e.loaded = Current()->LoadSound(id, e.name, SoundPath(e.name));
    return e.loaded;
}

SoundId Audio::Load(std::string_view name, int maxVoices) {
    for (std::size_t i = 0; i < _sounds.size(); ++i)
        if (_sounds[i].name == name) {
            // The latest limit wins: loading "Crystal" with 4 and then with 2 gives the same id
            // and a limit of 2. A limit of 0 or less becomes 1.
            _sounds[i].maxVoices = std::max(1, maxVoices);
            return static_cast<SoundId>(i);
        }
    // The name becomes part of a file path, so it is checked before it is stored.
    if (!Assets::CheckName(name)) {
        Log::Error("Sound name not allowed: \"" + std::string(name) + "\"");
        return kNoSound;
    }
    _sounds.push_back(Entry{std::string(name), std::max(1, maxVoices), false});
    const SoundId id = static_cast<SoundId>(_sounds.size() - 1);
    EnsureLoaded(_sounds.back(), id);
    // The id is returned even when loading failed; Play then gives 0 for it.
    return id;
}

VoiceId Audio::Play(SoundId id, float volume, float pitch) {
    if (id < 0 || static_cast<std::size_t>(id) >= _sounds.size()) return 0;
    Entry& e = _sounds[static_cast<std::size_t>(id)];
    if (!e.loaded) return 0;
    return Current()->Play(id, Finite(volume, 1), Finite(pitch, 1), false, e.maxVoices);
}

VoiceId Audio::PlayLoop(SoundId id, float volume, float pitch) {
    if (id < 0 || static_cast<std::size_t>(id) >= _sounds.size()) return 0;
    Entry& e = _sounds[static_cast<std::size_t>(id)];
    if (!e.loaded) return 0;
    return Current()->Play(id, Finite(volume, 1), Finite(pitch, 1), true, e.maxVoices);
}

void Audio::SetVoice(VoiceId voice, float volume, float pitch) {
    // Play gives 0 when it starts nothing, so callers can pass its result here unchecked.
    if (voice != 0) Current()->SetVoice(voice, Finite(volume, 1), Finite(pitch, 1));
}

void Audio::Stop(VoiceId voice) {
    if (voice != 0) Current()->Stop(voice);
}

void Audio::StopAll() {
    Current()->StopAll();
}

void Audio::PlayMusic(std::string_view name, float volume) {
    // A different volume for the same track is ignored too.
    if (name == _music) return;
    if (!Assets::CheckName(name)) {
        Log::Error("Music name not allowed: \"" + std::string(name) + "\"");
        return;
    }
    // Only a backend that plays reads the file (a race start allocates nothing headless).
    const std::string path = Current()->Plays() ? SoundPath(name) : std::string();
    // If the backend refuses the track the name is cleared, so asking for it again makes a new
    // attempt instead of returning above.
    if (Current()->PlayMusic(name, path, Finite(volume, 1)))
        _music = std::string(name);
    else
        _music.clear();
}

void Audio::StopMusic() {
    if (_music.empty()) return;
    Current()->StopMusic();
    _music.clear();
}

void Audio::SetMusicVolume(float volume) {
    Current()->SetMusicVolume(std::clamp(Finite(volume, 1), 0.0f, 1.0f));
}

void Audio::DuckMusic(float gain, float seconds) {
    // A gain of 1.5 becomes 1 and 90 seconds become 60; a NaN length becomes 0.
    Current()->DuckMusic(std::clamp(Finite(gain, 1), 0.0f, 1.0f),
                         std::clamp(Finite(seconds, 0), 0.0f, 60.0f));
}

void Audio::PauseAll() {
    // Pauses do not nest: after two calls here, one ResumeAll lets the sound go on.
    if (_paused) return;
    _paused = true;
    Current()->SetPaused(true);
#ifdef __EMSCRIPTEN__
    WebAudioContext(false);
#endif
}

void Audio::ResumeAll() {
    if (!_paused) return;
    _paused = false;
    Current()->SetPaused(false);
#ifdef __EMSCRIPTEN__
    WebAudioContext(true);
#endif
}

void Audio::UserGesture() {
#ifdef __EMSCRIPTEN__
    // A touch during a pause leaves the context suspended; ResumeAll starts it later.
    if (!_paused) WebAudioContext(true);
#endif
}

void Audio::Reset() {
    Current()->StopAll();
    Current()->StopMusic();
    // Ids handed out earlier now give 0 from Play, until new loads take the same indices.
    _sounds.clear();
    _music.clear();
    _paused = false;
    // Assigned directly, because SetBackend is for carrying sounds, music and pause over, and here
    // all three have been dropped.
    Current() = std::make_unique<NullAudio>();
}

}  // namespace eng
