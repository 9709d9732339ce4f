#pragma once
// The race progress line: one marker for the player's walker and up to two for the
// computer walkers, each placed along the line by how far its walker is along its
// lane, and each dot in its walker's body colour. The player's share is reported as a percentage
// (the game page retires its tap hint with it).
#include <optional>

#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"

class SneakersParent;

class LevelProgressUI final : public Component {
public:
    const char* TypeName() const override { return "LevelProgressUI"; }
    static void Reflect(FieldList<LevelProgressUI>& f);

    /// The player's progress along the lane, percent (0..100), each time its marker moves.
    static inline Event<float> ProgressChanged;

    /// How far a walker is along its lane, 0..1: the index of the platform its step
    /// controller reports, over the lane's platform count (0 without a controller or road).
    static float Ratio(const SneakersParent* walker);
    /// As Ratio, or nothing while the walker stands on no platform of its lane (both
    /// sneakers in the air over a gap, as in a boost's hop together).
    static std::optional<float> RatioOnRoad(const SneakersParent* walker);
    /// The body colour a walker wears (its lane's colour for the body model in use).
    static Color BodyColor(const SneakersParent* walker);
    /// The last computed ratio.
    float Index() const { return _index; }

    /// Forgets the subscribers of ProgressChanged (tests).
    static void Reset() { ProgressChanged.Clear(); }

    void Awake() override;

    static constexpr float kFollowSpeed = 2.0f;  // per second: the lerp factor per frame is 2 dt

private:
    void MonoUpdate(float dt);
    void GameStarted();
    /// A marker's walker and the last place it was seen at on its lane.
    struct Mark {
        Ref<SneakersParent> walker;
        float ratio = 0;
    };

    /// Moves one marker toward (or, forced, onto) the place of walker.
    void Move(Mark& mark, SneakersParent* walker, eng::AnchoredRect* marker, eng::Image* dot,
              bool force, float dt);
    static SneakersParent* WalkerAt(bool ai, std::size_t i);

    Ref<eng::AnchoredRect> _endPosition;
    Ref<eng::AnchoredRect> _playerSmile;
    Ref<eng::AnchoredRect> _ai1Smile;
    Ref<eng::AnchoredRect> _ai2Smile;
    // The markers' dots, painted in their walkers' body colours (any may be absent).
    Ref<eng::Image> _playerDot, _ai1Dot, _ai2Dot;

    Vector2 _startLinePosition;  // the player marker's anchored position at creation
    Vector2 _endLinePosition;    // the end mark's anchored position at creation
    Vector2 _GCoptimaze;         // the player marker's rest position while no race runs
    float _index = 0;
    Mark _player, _ai1, _ai2;

    Subscription _monoUpdate;
    Subscription _gameStarted;
};
