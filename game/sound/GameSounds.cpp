/*
 * Turns events raised by the race, the walkers and the screens into audio calls. Init reads the
 * two switches, loads the effects if they are on and then subscribes; from there the listeners run
 * the file, most of them ending in Play, which drops the cue while effects are off. Sounds placed
 * in the world go through PlayNear and the big moments through Stinger, and both hand over to
 * Play. Music is separate: WantMusic remembers the track, so SetEnabled can start it later. The
 * state is static and shared by the listeners, and Reset returns it to silence until the next
 * Init.
 */
#include "game/sound/GameSounds.h"

#include <array>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "game/camera/CameraMover.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/GameController.h"
#include "game/core/PlayerSettings.h"
#include "game/core/RacePause.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"

using Cue = GameSounds::Cue;

namespace {

// The name and the voice limit are used once, at load; the volume is multiplied in at each Play.
struct CueInfo {
    const char* name;
    int voices;    // at most this many at once
    float volume;  // its place in the mix
};

// Indexed by Cue, so the rows must stand in the enum's order: two swapped rows still compile but
// play each other's sound. A missing row leaves a null name at the end.
constexpr std::array<CueInfo, static_cast<std::size_t>(Cue::Count)> kCues{{
    {"StepLeft", 2, 0.7f},
    {"StepRight", 2, 0.7f},
    {"Apple", 3, 0.9f},
    {"AppleTenth", 1, 1.0f},
    {"BoostStart", 1, 1.0f},
    {"BoostLoop", 1, 1.0f},
    {"Shit", 2, 1.0f},
    {"Crystal", 4, 0.9f},
    {"Gem", 4, 0.8f},
    {"Key", 1, 1.0f},
    {"Checkpoint", 1, 1.0f},
    {"Portal", 1, 1.0f},
    {"ObstacleWarning", 2, 0.7f},
    {"CannonShot", 2, 0.8f},
    {"CannonLanding", 2, 0.8f},
    {"PlatformCrack", 3, 0.8f},
    {"PlatformCollapse", 2, 0.8f},
    {"Death", 1, 1.0f},
    {"Respawn", 1, 1.0f},
    {"RivalFinish", 2, 0.8f},
    {"Finish", 1, 1.0f},
    {"Victory", 1, 1.0f},
    {"Defeat", 1, 1.0f},
    {"CountTick", 2, 0.6f},
    {"ShopTick", 2, 0.7f},
    {"ShopPrize", 1, 1.0f},
    {"ChestOpen", 2, 1.0f},
    {"Button", 2, 0.8f},
}};

// One family of notes: a run of gems climbs the major pentatonic scale.
constexpr std::array<float, 6> kScale{1.0f, 1.122462f, 1.259921f, 1.498307f, 1.681793f, 2.0f};

// A count-up ticks at most this often (frames).
constexpr std::int64_t kTickFrames = 4;

// Under a stinger the music drops to this for its length.
constexpr float kDuckGain = 0.3f;
constexpr float kDuckSeconds = 1.8f;

// Filled by hand because a plain {} would give zeroed ids, which need not equal kNoSound. The ids
// stay kNoSound until LoadEffects runs.
std::array<eng::SoundId, static_cast<std::size_t>(Cue::Count)> g_ids = [] {
    std::array<eng::SoundId, static_cast<std::size_t>(Cue::Count)> ids{};
    ids.fill(eng::kNoSound);
    return ids;
}();

// Built on the first call, so it does not depend on the order in which static objects are set up.
std::vector<eng::Subscription>& Listening() {
    static std::vector<eng::Subscription> tokens;
    return tokens;
}

// The first living walker not driven by the AI, or null when there is none. It is looked up on
// each use rather than kept, so callers must check the result.
SneakersParent* PlayerWalker() {
    for (const Ref<SneakersParent>& w : GameController::PlayerSneakerParents())
        if (SneakersParent* p = w.Get(); p && !p->IsAI) return p;
    return nullptr;
}

bool IsPlayer(const SneakersParent* w) {
    return w != nullptr && !w->IsAI;
}

}  // namespace

// The cue must be below Cue::Count, which is the table's size and not a row.
const char* GameSounds::NameOf(Cue cue) {
    return kCues[static_cast<std::size_t>(cue)].name;
}

void GameSounds::Play(Cue cue, float volume, float pitch) {
    if (!_effects) return;
    const auto i = static_cast<std::size_t>(cue);
    eng::Audio::Play(g_ids[i], volume * kCues[i].volume, pitch);
}

// Without a player or a left sneaker there is no distance to measure, and the cue is dropped.
void GameSounds::PlayNear(Cue cue, eng::Vector3 where, float volume) {
    if (!_effects) return;
    const SneakersParent* player = PlayerWalker();
    const Sneaker* s = player ? player->_leftSneaker.Get() : nullptr;
    if (!s) return;
    const float d = (where - s->GetTransform()->Position()).Magnitude();
    // Written as a negation so that a NaN distance is refused as well.
    if (!(d < kHearing)) return;
    // Full near the player, fading out to the edge of hearing.
    const float near = 1.0f - d / kHearing;
    // Squaring makes the fade steeper: at 6 of 12 units near is 0.5 and the volume 0.25, which
    // Play scales by the cue's own 0.7 for ObstacleWarning to 0.175.
    Play(cue, volume * near * near);
}

void GameSounds::Stinger(Cue cue) {
    if (_music) eng::Audio::DuckMusic(kDuckGain, kDuckSeconds);
    Play(cue);
}

void GameSounds::LoadEffects() {
    // Init and every settings change with effects on may come here; only the first call decodes.
    if (_loaded) return;
    for (std::size_t i = 0; i < kCues.size(); ++i)
        g_ids[i] = eng::Audio::Load(kCues[i].name, kCues[i].voices);
    _loaded = true;
}

// Keeps the pointer, not a copy, so the name must outlive the service, as the two constants do. It
// is stored even with music off, for SetEnabled to pick up.
void GameSounds::WantMusic(const char* name) {
    _wantedMusic = name;
    if (_music && name) eng::Audio::PlayMusic(name);
}

// Also called with no loop running, when the handle is 0. Clearing _boosting returns the steps to
// their normal pitch.
void GameSounds::StopBoostLoop() {
    eng::Audio::Stop(_boostLoop);
    _boostLoop = 0;
    _boosting = false;
}

void GameSounds::OnStep() {
    const Cue cue = _nextStepLeft ? Cue::StepLeft : Cue::StepRight;
    _nextStepLeft = !_nextStepLeft;
    Play(cue, 1.0f, _boosting ? kBoostStepPitch : 1.0f);
}

void GameSounds::OnBoostChanged(bool) {
    // Every walker's booster says so; the player's state decides.
    const SneakersParent* player = PlayerWalker();
    const BoosterController* b = player ? player->MyBoosterController.get() : nullptr;
    const bool on = b && b->IsBoostEnable();
    // Acts on the player's changes only: a rival's boost event finds the same state as before and
    // must not restart the loop.
    if (on == _boosting) return;
    if (!on) {
        StopBoostLoop();
        return;
    }
    // Set even with effects off, since it records the boost and not the sound.
    _boosting = true;
    Play(Cue::AppleTenth);
    Play(Cue::BoostStart);
    if (_effects) {
        const auto i = static_cast<std::size_t>(Cue::BoostLoop);
        _boostLoop = eng::Audio::PlayLoop(g_ids[i], kCues[i].volume);
    }
}

void GameSounds::OnGemsCounted(int count) {
    const int before = _gems;
    _gems = count;
    if (count <= before) return;
    // In a race the notes go by the total and wrap after five: count 3 plays 1.259921, count 6 is
    // back at 1.0. The octave, the sixth entry, is left to landing gems.
    if (GameController::IsGameStarted())
        Play(Cue::Crystal, 1.0f, kScale[static_cast<std::size_t>((count - 1) % 5)]);
    else if (eng::Time::FrameCount() - _lastTick >= kTickFrames) {
        // A screen counting the crystals up: a tick every few frames, not a buzz.
        _lastTick = eng::Time::FrameCount();
        Play(Cue::CountTick);
    }
}

void GameSounds::Init() {
    std::vector<eng::Subscription>& on = Listening();
    // Drops the listeners of an earlier Init, so that running it twice does not play each cue
    // twice.
    on.clear();
    _nextStepLeft = true;
    _boosting = false;
    _boostLoop = 0;
    _won = false;
    // Starts from the present total, so crystals already held are not heard as a gain.
    _gems = CrystalPickaper::CountGemsPickaped();
    _gemRun = 0;
    // Lets a tick through even on frame 0: 0 - (-4) = 4 reaches kTickFrames.
    _lastTick = -kTickFrames;
    _listening = true;
    // The player's switches, as the settings read them at start, then as they change.
    _effects = PlayerSettings::SoundOn();
    _music = PlayerSettings::MusicOn();
    if (_effects) LoadEffects();
    on.push_back(PlayerSettings::SettingsChanged.Listen(
        [](const SoundSettings& s) { SetEnabled(s.SoundOn, s.MusicOn); }));
    // A paused race stops every sound with it and resumes them where they were.
    on.push_back(RacePause::PauseChanged.Listen([](bool paused) {
        if (paused)
            eng::Audio::PauseAll();
        else
            eng::Audio::ResumeAll();
    }));

    on.push_back(SneakerMover::Step.Listen([] { OnStep(); }));
    on.push_back(CollisionController::Picked.Listen([](SneakersParent* w, Eat eat) {
        if (!IsPlayer(w)) return;
        if (eat == Eat::Apple) Play(Cue::Apple);
        if (eat == Eat::Shit) Play(Cue::Shit);
        if (eat == Eat::Key) Play(Cue::Key);
    }));
    on.push_back(BoosterController::GlobalBoostEnable.Listen([](bool v) { OnBoostChanged(v); }));
    on.push_back(CrystalPickaper::CountGemPickupedChanged.Listen([](int n) { OnGemsCounted(n); }));
    on.push_back(Reviver::WalkerDied.Listen([](SneakersParent* w) {
        if (!IsPlayer(w)) return;
        StopBoostLoop();
        Play(Cue::Death);
    }));
    on.push_back(Reviver::WalkerPortaled.Listen([](SneakersParent* w) {
        if (!IsPlayer(w)) return;
        StopBoostLoop();
        Play(Cue::Portal);
    }));
    on.push_back(Reviver::PlayerRespawned.Listen([](SneakersParent*) { Play(Cue::Respawn); }));
    on.push_back(FinishController::GameFinished.Listen([](SneakersParent*) {
        StopBoostLoop();
        // Victory waits for the camera: this flag is used up by the FinishViewReached listener, so
        // one finish gives one Victory.
        _won = true;
        Stinger(Cue::Finish);
    }));
    on.push_back(FinishController::AIFinished.Listen([](SneakersParent*) {
        Play(Cue::RivalFinish);
        // The first rival home ends the race: the player has lost.
        if (GameController::IsGameStarted()) {
            StopBoostLoop();
            Stinger(Cue::Defeat);
        }
    }));
    on.push_back(CameraMover::FinishViewReached.Listen([] {
        if (!_won) return;
        _won = false;
        Stinger(Cue::Victory);
    }));
    on.push_back(GameController::GameStarted.Listen([] {
        _nextStepLeft = true;
        WantMusic(kRaceMusic);
    }));
    on.push_back(GameController::GameStopped.Listen([] {
        StopBoostLoop();
        WantMusic(kScreensMusic);
    }));

    on.push_back(FeedbackEvents::ObstacleShook.Listen(
        [](eng::Vector3 p) { PlayNear(Cue::ObstacleWarning, p); }));
    on.push_back(
        FeedbackEvents::CannonFired.Listen([](eng::Vector3 p) { PlayNear(Cue::CannonShot, p); }));
    on.push_back(FeedbackEvents::CannonBallLanded.Listen(
        [](eng::Vector3 p) { PlayNear(Cue::CannonLanding, p); }));
    on.push_back(FeedbackEvents::PlatformCracked.Listen(
        [](eng::Vector3 p) { PlayNear(Cue::PlatformCrack, p); }));
    on.push_back(FeedbackEvents::PlatformCollapsed.Listen(
        [](eng::Vector3 p) { PlayNear(Cue::PlatformCollapse, p); }));
    on.push_back(FeedbackEvents::CheckpointReached.Listen([](eng::Vector3 p) {
        // Only the player's own checkpoint: a rival's is a lane away.
        const SneakersParent* player = PlayerWalker();
        const Sneaker* s = player ? player->_leftSneaker.Get() : nullptr;
        if (s && (p - s->GetTransform()->Position()).Magnitude() < 3.0f) Play(Cue::Checkpoint);
    }));
    on.push_back(FeedbackEvents::ButtonPressed.Listen([] { Play(Cue::Button); }));
    // The note is played before the run moves on. Three gems landing with 2, 1 and 0 still flying
    // play entries 0, 1 and 2, and the last sets the run back to 0; a seventh in one run wraps to
    // the first note.
    on.push_back(FeedbackEvents::GemLanded.Listen([](int stillFlying) {
        Play(Cue::Gem, 1.0f, kScale[static_cast<std::size_t>(_gemRun % 6)]);
        _gemRun = stillFlying > 0 ? _gemRun + 1 : 0;
    }));
    on.push_back(FeedbackEvents::ShopDrawTicked.Listen([] { Play(Cue::ShopTick); }));
    on.push_back(FeedbackEvents::ShopPrizeShown.Listen([] { Stinger(Cue::ShopPrize); }));
    on.push_back(FeedbackEvents::ChestOpened.Listen([] { Play(Cue::ChestOpen); }));

    // Asks for the current state because the race may have started before these listeners existed.
    WantMusic(GameController::IsGameStarted() ? kRaceMusic : kScreensMusic);
}

void GameSounds::SetEnabled(bool effects, bool music) {
    // Must run while _effects still holds the old value, which is how the switch-off is noticed.
    if (!effects && _effects) {
        StopBoostLoop();
        eng::Audio::StopAll();
    }
    _effects = effects;
    // Before Init nothing is loaded here; Init does it from the settings.
    if (_effects && _listening) LoadEffects();
    // Only a real change touches the music, so switching effects does not restart the track.
    if (music != _music) {
        _music = music;
        if (!_music)
            eng::Audio::StopMusic();
        else if (_wantedMusic)
            eng::Audio::PlayMusic(_wantedMusic);
    }
}

// The listeners go first, so no event can start a sound during the rest. _loaded and the ids are
// cleared together with the audio, which makes the next Init load the effects again.
void GameSounds::Reset() {
    Listening().clear();
    StopBoostLoop();
    eng::Audio::Reset();
    _effects = true;
    _music = true;
    _loaded = false;
    _listening = false;
    _won = false;
    _gems = 0;
    _gemRun = 0;
    _wantedMusic = nullptr;
    g_ids.fill(eng::kNoSound);
}
