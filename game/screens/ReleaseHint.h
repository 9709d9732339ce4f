#pragma once
// The "LET GO!" lesson. Holding the screen through a hazard is how a walker dies, and
// letting go at the right moment is the game's one skill: on a lane with a hazard (a
// killer or a crumbling platform), a lifting hand and "LET GO!" show while the player's
// walker nears it holding, until the player has let go near a hazard and then stepped
// past it. That is remembered in the progress store: the lesson comes back race after
// race until it is learnt, and never after.
#include <cstddef>
#include <vector>

#include "engine/ui/AnchoredRect.h"
#include "game/config/EngineTypes.h"

class Road;
class SneakersParent;

/// What the lesson decides, frame by frame, from where the walker is and whether the
/// screen is held. Knows nothing of the scene, so it can be tested on numbers.
class ReleaseLesson {
public:
    /// A hazard is near from this many world units before it (about two platforms)
    static constexpr float kNear = 4.5f;
    /// and passed once the walker's front is this far beyond it.
    static constexpr float kPassed = 1.2f;

    /// The hazards' world x along the lane, any order. Starts the lane afresh.
    void SetHazards(std::vector<float> xs);
    bool HasHazards() const { return !_hazards.empty(); }

    /// One frame: the walker's front x and whether the screen is held. Returns true
    /// when the prompt shows. Once learnt it never shows again.
    bool Update(float frontX, bool holding);

    bool Learnt() const { return _learnt; }
    void SetLearnt(bool learnt) { _learnt = learnt; }
    /// The walker was placed anew (a respawn): what the dead one did no longer counts.
    void WalkerPlaced() { _released = false; }

private:
    std::vector<float> _hazards;  // sorted
    std::size_t _next = 0;        // the first hazard not yet passed
    bool _released = false;       // let go near _next since the walker came to it
    bool _learnt = false;
};

class ReleaseHint final : public Component {
public:
    const char* TypeName() const override { return "ReleaseHint"; }
    static void Reflect(FieldList<ReleaseHint>& f);

    /// The store's key: 1 once the player has let go before a hazard and passed it.
    static constexpr const char* KeyReleaseLearnt = "ReleaseLearnt";

    static constexpr float kHandLift = 70.0f;   // pixels the hand rises off the screen
    static constexpr float kHandPeriod = 0.9f;  // seconds, one lift and drop

    /// The hazards' x along a lane: its killers (objects tagged "Killer" under the
    /// lane), its cannons' landing crosses and its crumbling platforms.
    static std::vector<float> HazardsOf(const Road* road);

    void Awake() override;
    void OnDestroy() override;

    const ReleaseLesson& Lesson() const { return _lesson; }
    bool IsShown() const { return _shown; }

private:
    void GameStarted();
    void Clicked(bool pressed);
    void Show(bool show);
    void Animate(float dt);

    Ref<eng::AnchoredRect> _root;  // shown and hidden
    Ref<eng::AnchoredRect> _hand;  // lifts off
    Ref<eng::AnchoredRect> _ring;  // where the finger was: shows while the hand is up
    Vector2 _handStart{};

    ReleaseLesson _lesson;
    Ref<Road> _road;              // the lane the hazards were read from
    Ref<SneakersParent> _walker;  // the player's walker last seen
    float _phase = 0;
    bool _shown = false;
    Subscription _gameStarted, _gameStopped, _clicked;
};
