#pragma once
// Carries out what the step controller orders for one sneaker: a step (an arc onto
// its stand point one platform beyond the leading sneaker), a drop (straight down
// when a press ends in mid-step) and the boost slide. Each physics step it finds the
// platform under the sneaker with three short downward raycasts; each frame it turns
// the sneaker toward the rotation of its stand point on that platform.
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

class Sneaker;
class Platform;
class Road;

class SneakerMover final : public Component {
public:
    const char* TypeName() const override { return "SneakerMover"; }
    static void Reflect(FieldList<SneakerMover>& f);

    /// A step or drop of a player's sneaker has landed (camera shake).
    static inline Event<> Step;
    /// A step (not a drop) of this sneaker has landed.
    Event<SneakerMover*> JumpComplete;

    /// The sneaker this mover moves.
    Ref<::Sneaker> Sneaker;
    /// The platform under the sneaker, or none; rewritten every physics step.
    Ref<Platform> MyPlatform;
    /// The road of the sneaker's walker.
    Ref<Road> MyRoad;
    /// In mid-step.
    bool IsJumping = false;

    /// Not in mid-step.
    bool IsCanMove() const { return !IsJumping; }
    /// Extra seconds for a computer walker's steps and slides (0 for the player's).
    float GetAiSpeedSlower() const;
    /// The stand point on MyPlatform, or on the road's first platform without one.
    Vector3 ForceStepPos() const;

    /// One step to the next platform (cancels the running move first).
    void Jump();
    /// Drops onto the current platform; onComplete (may be empty) when it lands.
    void ForceStep(eng::TweenCallback onComplete);
    /// Slides onto the stand point of the leading platform; onComplete when in place.
    void BoostEnable(eng::TweenCallback onComplete);
    /// Takes the leading platform as its own until the next physics step.
    void BoostDisable();
    /// Cancels the running step or drop where it is.
    void Stop() { _activeMove.Kill(); }
    /// In the pool: steps and drops only cancel the running move.
    void SetForceStop(bool value) { IsStopped = value; }

    /// The stand point of the next step (world).
    Vector3 CalcNextStepPosition() const;
    /// This sneaker's stand point on platform (world).
    Vector3 CalcPosWithPlatform(const Platform* platform) const;
    /// The platform under a world position: centre, then half the collider ahead, behind.
    Platform* CheckPlatform(Vector3 position) const;
    /// One downward raycast against the platform layer from 0.5 above position.
    static Platform* IsPlatformDetected(Vector3 position);

    void MonoUpdate(float dt);
    void MonoFixedUpdate(float dt);
    void LevelRestart();

    /// The running step or drop (tests).
    const eng::Sequence& ActiveMove() const { return _activeMove; }

    void Awake() override;
    void OnDestroy() override;

private:
    Transform* StandPoint(const Platform* platform) const;
    bool IsLeft() const;
    bool IsAI() const;

    bool IsStopped = false;
    eng::Sequence _activeMove;
    float _aISpeedSlower = 0.0f;  // seconds
    eng::Tween _rotator;
    Quaternion _rotatorTarget;              // the stand point's rotation _rotator turns to
    eng::TweenCallback _forceStepComplete;  // the running drop's onComplete
    // From creation to destruction.
    Subscription _monoFixedUpdate;
    Subscription _monoUpdate;
    Subscription _levelRestart;
};
