#pragma once
// A bot that plays as a person holding the phone: it presses the screens' tap area and
// buttons where they are drawn, through the engine's pointer (Input), and holds the
// screen during a race, letting go when the walker stands still under the press.
// Call BeforeFrame() before every frame.
//
// Three ways to race: the hold bot presses the whole race and never lets go; the ideal
// bot reads what lies ahead as the human-like one does, but at once and without fail: it
// lets go exactly while a killer or a gap lies ahead and presses again the frame the way
// is clear; the human-like bot sees such a change only after a reaction delay (150 to
// 300 ms, drawn from its own seeded generator at every change it notices), now and then
// misses a danger, loses patience after a while of waiting, and once in a while lets go
// for nothing.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "game/config/RewardKey.h"

#include "game/config/EngineTypes.h"

namespace eng {
class GameObject;
}
class BasePage;
class ButtonScript;
class Level;
class Pendulum;
class RotatableCiller;
class SlidingObsticle;

class ShopPage;
class UnlockRandom;

/// One random unlock the bot bought in the shop.
struct ShopDraw {
    int level = 0;   // the level waiting to be raced
    int cost = 0;    // crystals, the draw's price
    int before = 0;  // the balance before the press
    int after = 0;   // the balance once the draw was paid
    RewardKey prize = RewardKey::Crystals;
    bool unlocked = false;  // the prize is owned once the draw ended
};

/// How the bot races.
enum class BotProfile { Ideal, Human, Hold };
/// "ideal", "human" or "hold"; nothing for other names.
std::optional<BotProfile> ParseBotProfile(std::string_view name);
const char* BotProfileName(BotProfile profile);

class ScreenBot {
public:
    /// walk: hold the screen during races (false: only answer the screens); seed: the
    /// human-like bot's reactions and misjudgements.
    explicit ScreenBot(bool walk = true, BotProfile profile = BotProfile::Ideal,
                       std::uint32_t seed = 1)
        : _walk(walk), _profile(profile), _rng(seed) {}

    /// Whether to hold the screen during races (false: the race is let go, a rival wins).
    void SetWalk(bool walk) { _walk = walk; }
    /// How to race from now on.
    void SetProfile(BotProfile profile) { _profile = profile; }

    /// Decides this frame's pointer and reports it to the engine's input.
    void BeforeFrame();
    /// During the race, lets go for the next frames frames before holding again.
    void HoldOff(int frames) { _holdOff = frames; }

    /// Presses that started a race on the game screen's tap area.
    int StartTaps() const { return _startTaps; }
    /// Buttons clicked on the other screens.
    int ButtonClicks() const { return _buttonClicks; }
    /// Chests opened in the chest room.
    int ChestsOpened() const { return _chestsOpened; }
    /// Revive offers met (every other one is taken, starting with the first).
    int ReviveOffers() const { return _reviveOffers; }
    /// A shop draw bought and not ended yet.
    bool Drawing() const;
    /// The shop draws made so far, in order.
    const std::vector<ShopDraw>& Draws() const { return _draws; }

    static constexpr int kStallFrames = 30;  // standing still this long under a press: press anew
    static constexpr int kRetryFrames = 20;  // a start press that started nothing is let go
    static constexpr int kReadFrames = 60;   // frames an end screen is looked at before its button
    // The human-like bot.
    static constexpr int kReactMinFrames = 9;             // 150 ms
    static constexpr int kReactMaxFrames = 18;            // 300 ms
    static constexpr float kMissChance = 0.12f;           // a danger it notices but does not act on
    static constexpr int kPatienceFrames = 150;           // waiting this long, it presses anyway
    static constexpr float kHesitateChance = 1.0f / 240;  // per clear frame: lets go for nothing
    static constexpr int kHesitateMinFrames = 12, kHesitateMaxFrames = 36;  // 200 to 600 ms
    static constexpr float kLookAhead = 3.5f;  // units ahead a gap is looked for

    /// What the ideal and the human-like bots see this frame: a killer or a gap ahead of
    /// the player's walker (false while one is already over it: stepping on is safer).
    /// ownCracks: a crack under its own leading sneaker counts; probes: the killers the
    /// computer walkers' probes see count.
    static bool DangerAhead(bool ownCracks = true, bool probes = true);
    /// The ideal bot's view: a gap ahead as DangerAhead() sees it (a crack its own leading
    /// sneaker made is no gap), and a spike bed, pusher, rotor or pendulum ahead whose
    /// rest ends before the walker would be past it (it knows their beats: no probes).
    bool IdealDangerAhead();
    // The ideal bot's reckoning of the time to be past a trap: a margin and a walk.
    static constexpr float kPassMargin = 0.25f;  // seconds
    static constexpr float kWalkSpeed = 6.0f;    // units a second
    // Units ahead of the leading sneaker a trap is reckoned with: a let-go ends the step
    // under way, about two units, so a walker waits a step off the trap's reach.
    static constexpr float kTrapLookAhead = 6.0f;
    static constexpr float kFrameSeconds = 1.0f / 60;

private:
    /// The shop: a draw where one is affordable (turning pages to it), then the way out.
    void InShop(ShopPage& shop);
    /// Whether a draw can be bought on some page of the shop now.
    static bool ShopHasDraw();
    /// Presses (or keeps holding) at the centre of target, if a press there reaches it.
    bool PressOn(const eng::GameObject* target);
    /// The chest room: every key on a closed chest, then next (or the no-thanks).
    void ChestRoom(class ChestRoomPage* room);
    void Release();
    /// The race press of the human-like bot: whether it wants the screen held now.
    bool HumanWantsPress();
    /// The button the bot presses on an end screen (null: none).
    ButtonScript* ButtonToPress(BasePage* page);

    bool _walk;
    BotProfile _profile;
    std::mt19937 _rng;
    struct Seen {
        std::int64_t due;  // frame the bot acts on it
        bool danger;
    };
    std::deque<Seen> _seen;  // changes noticed, not yet acted on
    // The traps of the level in play, found once per level.
    Ref<Level> _trapsOf;
    std::vector<Ref<SlidingObsticle>> _sliding;
    std::vector<Ref<RotatableCiller>> _rotors;
    std::vector<Ref<Pendulum>> _pendulums;
    const void* _goingPast = nullptr;  // the trap the ideal bot set off past in its rest
    bool _lastDanger = false;          // what the walker's surroundings show now
    bool _actDanger = false;           // what the bot acts on
    bool _missed = false;              // the danger acted on is one it misjudged as harmless
    int _waiting = 0;                  // frames let go for a danger
    int _hesitating = 0;               // frames left of a needless let-go
    std::int64_t _raceFrame = 0;
    bool _held = false;
    bool _clicking = false;  // a button press to let go on the next frame
    int _standing = 0;
    int _heldFrames = 0;
    int _holdOff = 0;  // race frames to stay let go
    int _looking = 0;  // frames the current end screen has been shown
    eng::Vector2 _at;
    int _startTaps = 0;
    int _buttonClicks = 0;
    int _chestsOpened = 0;
    Ref<BasePage> _lastPage;
    int _reviveOffers = 0;
    bool _takeRevive = true;
    std::vector<ShopDraw> _draws;
    bool _shopVisited = false;  // this waiting screen's visit to the shop is over
    int _drawsThisVisit = 0;
    eng::Ref<UnlockRandom> _drawing;  // the draw bought last, until it ends
    const void* _reading = nullptr;   // the end screen's button looked at, and for how long
    int _readFrames = 0;
};
