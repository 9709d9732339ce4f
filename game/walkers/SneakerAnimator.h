#pragma once
// The squash-and-stretch animations of a sneaker's visible child: take-off, landing
// and drop. Each call builds a new sequence (in-quad over its whole timeline) for the
// caller to play or nest; only the animation child moves, never the physical body.
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

class Sneaker;

class SneakerAnimator final : public Component {
public:
    const char* TypeName() const override { return "SneakerAnimator"; }
    static void Reflect(FieldList<SneakerAnimator>& f);

    /// The animation child's own transform (cached at creation).
    Ref<Transform> AnimationTransform;

    /// Take-off: squash, back to 1 while tilting back, stretch. jump runs now.
    eng::Sequence StartJump(eng::TweenCallback jump = nullptr,
                            eng::TweenCallback onComplete = nullptr);
    /// Drop: back to scale 1 and rotation 0 (then move), stretch down.
    eng::Sequence ForceDownMove(eng::TweenCallback move = nullptr,
                                eng::TweenCallback onComplete = nullptr);
    /// Landing: squash while turning back to 0, back to scale 1 (then stop).
    eng::Sequence Stopped(eng::TweenCallback stop = nullptr,
                          eng::TweenCallback onComplete = nullptr);
    /// Taken from the pool: scale 1, world rotation zero.
    void OnGetInPool();
    /// The race stopped: the running sequence is killed and the child eased back.
    void GameStopped();

    void Awake() override;
    void OnDestroy() override;

private:
    Ref<::Sneaker> _sneaker;
    eng::Sequence _sequence;
    Subscription _gameStopped;  // GameStopped, from creation to destruction

    Vector3 _flattenScale{1.2f, 0.6f, 1.2f};
    float _flattenScaleTime = 0.0125f;        // seconds
    float _defaultScaleTime = 0.0125f;        // seconds
    Vector3 _localRotationBack{0, 0, -10};    // degrees
    float _timeToLocalRotationBack = 0.025f;  // seconds
    Vector3 _startJumpScale{1, 1.5f, 1};
    float _startJumpScaleTime = 0.00625f;   // seconds
    float _timeToDefaultScale = 0.05f;      // seconds
    float _timeToDefaultRotation = 0.001f;  // seconds
    Vector3 _forceDownScale{0.8f, 1.6f, 0.8f};
    float _timeToForceDownScale = 0.1f;  // seconds
    Vector3 _flattenScaleStopped{1.4f, 0.7f, 1.4f};
    float _timeToFlattenScaleStopped = 0.05f;       // seconds
    float _timeToDefaultRotationStopped = 0.0001f;  // seconds
    float _timeToDefaultScaleStopped = 0.1f;        // seconds
};
