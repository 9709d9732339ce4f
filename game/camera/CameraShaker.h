#pragma once
// The camera's jolts: shakes and punches of its own local position in answer to the
// race's events (a player step, a boost starting, the player's death, the race lost,
// the player finishing). It sits on an object below the camera follower, so the jolt
// adds to the follower's motion. At most one jolt runs: a new event cuts the running
// one short and starts from the rest position.
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

class SneakersParent;

class CameraShaker final : public Component {
public:
    const char* TypeName() const override { return "CameraShaker"; }
    static void Reflect(FieldList<CameraShaker>& f);

    void Awake() override;
    void OnDestroy() override;

    /// The race is lost: a computer walker finished first.
    void PlayerDead();
    /// Any walker's boost switched; shakes only when it switched on.
    void GlobalBoostEnable(bool isEnable);
    /// A player sneaker landed: a punch, the stronger one under the player's boost.
    void Step();
    /// The player's walker finished.
    void GameFinished(SneakersParent* walker);
    /// The player's walker died other than through a portal.
    void PlayerDeadShake();

    /// The running jolt (invalid when none runs).
    const eng::Tween& ActiveTween() const { return _activeTween; }
    /// The local position the jolts start from and end at.
    Vector3 RestPosition() const { return _restPosition; }

    // Durations in seconds, strengths in world units per local axis, vibrato in
    // direction changes per second, randomness in degrees (0..180), elasticity 0..1.
    float _durationDead = 0;
    Vector3 _strenghtDead{};
    int _vibroDead = 10;
    float _randomnesDead = 90;
    bool _snappingDead = false;
    bool _fadeOutDead = true;

    float _durationBoost = 0;
    Vector3 _strenghtBoost{};
    int _vibroBoost = 10;
    float _randomnesBoost = 90;
    bool _snappingBoost = false;
    bool _fadeOutBoost = true;

    float _durationStep = 0;
    Vector3 _strenghtStep{};
    int _vibroStep = 10;
    float _elasticityStep = 1;

    float _durationStepBoost = 0;
    Vector3 _strenghtStepBoost{};
    int _vibroStepBoost = 10;
    float _elasticityStepBoost = 1;

    float _durationFinish = 0;
    Vector3 _strenghtFinish{};
    int _vibroFinish = 10;
    float _randomnesFinish = 90;
    bool _snappingFinish = false;
    bool _fadeOutFinish = true;

    float _durationPlayedDead = 0;
    Vector3 _strenghtPlayeDead{};
    int _vibroPlayeDead = 10;
    float _randomnesPlayeDead = 90;
    bool _snappingPlayeDead = false;
    bool _fadeOutPlayeDead = true;

private:
    void CheckRows();
    void KillActive();
    void Shake(float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
               bool fadeOut);
    void Punch(float duration, Vector3 strength, int vibrato, float elasticity);

    Ref<Transform> _transform;
    Vector3 _restPosition{};
    eng::Tween _activeTween;

    Subscription _playerDead;
    Subscription _globalBoostEnable;
    Subscription _step;
    Subscription _gameFinished;
    Subscription _playerDeadShake;
};
