/*
 * Carries a shoe from platform to platform. MonoFixedUpdate looks for the platform below and
 * stores it in MyPlatform, and MonoUpdate turns the shoe to match that platform's stand point.
 * Jump and ForceStep each replace _activeMove with a sequence that runs a body tween together with
 * the animator's squash: Jump aims one platform past the controller's OldPlatform(), ForceStep
 * drops to the height of MyPlatform. BoostEnable slides the transform outside _activeMove, so
 * killing that move does not end the slide.
 */
#include "game/walkers/SneakerMover.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/config/MovementConfig.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/BaseMovementController.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerAnimator.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/LayerHelper.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"

using eng::Ease;
using eng::Sequence;
using eng::Tween;
using eng::Tweens;

HOPLANE_REGISTER_COMPONENT(SneakerMover)

namespace {
// The landing animation starts this long into a step or a drop, whatever its length.
constexpr float kStepLandingAt = 0.28f;  // seconds
constexpr float kDropLandingAt = 0.08f;  // seconds
constexpr float kRotateTime = 0.2f;      // seconds of one rotation-follow tween
}  // namespace

void SneakerMover::Reflect(FieldList<SneakerMover>& f) {
    f.Field("Sneaker", &SneakerMover::Sneaker);
}

void SneakerMover::Awake() {
    _monoFixedUpdate =
        ApplicationObserver::MonoFixedUpdate.Listen(this, &SneakerMover::MonoFixedUpdate);
    _monoUpdate = ApplicationObserver::MonoUpdate.Listen(this, &SneakerMover::MonoUpdate);
    _levelRestart = LevelGenerator::LevelRestart.Listen(this, &SneakerMover::LevelRestart);
    // Read once, so a later change of the setting does not reach a mover that already exists.
    _aISpeedSlower = MovementConfig::AiSpeedSlowed();
    IsJumping = false;
}

void SneakerMover::OnDestroy() {
    _activeMove.Kill();
    _rotator.Kill();
    IsJumping = false;
}

bool SneakerMover::IsAI() const {
    const ::Sneaker* s = Sneaker.Get();
    const SneakersParent* walker = s ? s->MyParent.Get() : nullptr;
    return walker && walker->IsAI;
}

// A shoe that is not the walker's _leftSneaker counts as right, and so does one without a walker;
// StandPoint then picks RightBoots.
bool SneakerMover::IsLeft() const {
    const ::Sneaker* s = Sneaker.Get();
    const SneakersParent* walker = s ? s->MyParent.Get() : nullptr;
    return walker && walker->_leftSneaker.Get() == s;
}

// Added to a duration, so a larger value makes a computer walker slower.
float SneakerMover::GetAiSpeedSlower() const {
    return IsAI() ? _aISpeedSlower : 0.0f;
}

Transform* SneakerMover::StandPoint(const Platform* platform) const {
    if (!platform) return nullptr;
    return IsLeft() ? platform->LeftBoots.Get() : platform->RightBoots.Get();
}

// Without a stand point the answer is the shoe's own position, which turns a move towards it into
// a move on the spot.
Vector3 SneakerMover::CalcPosWithPlatform(const Platform* platform) const {
    const Transform* stand = StandPoint(platform);
    return stand ? stand->Position() : GetTransform()->Position();
}

// Over a gap MyPlatform is null and the road's first platform stands in for it.
Vector3 SneakerMover::ForceStepPos() const {
    const Platform* platform = MyPlatform.Get();
    const Road* road = MyRoad.Get();
    if (!platform && road && !road->Platforms.empty()) platform = road->Platforms.front().Get();
    return CalcPosWithPlatform(platform);
}

// On a road of five platforms, a leading platform at index 2 gives index 3; one at index 4 gives
// index 4 again, as 5 is past the end.
Vector3 SneakerMover::CalcNextStepPosition() const {
    const ::Sneaker* s = Sneaker.Get();
    const SneakersParent* walker = s ? s->MyParent.Get() : nullptr;
    const BaseMovementController* controller =
        walker ? walker->baseMovementController.get() : nullptr;
    const Platform* leading = controller ? controller->OldPlatform() : nullptr;
    const Road* road = MyRoad.Get();
    if (!road) return GetTransform()->Position();
    const auto& platforms = road->Platforms;
    // With no leading platform yet, the walker is taken to be on index 0, so the first step goes
    // to index 1.
    if (!leading)
        return platforms.size() > 1 ? CalcPosWithPlatform(platforms[1].Get())
                                    : GetTransform()->Position();
    const int at = road->IndexOf(leading);
    // Must come before the cast: -1 would turn into the largest size_t, i + 1 would wrap to 0, and
    // the shoe would jump to the first platform.
    if (at < 0) return GetTransform()->Position();  // not in the road: an arc on the spot
    // Beyond the last platform the step lands on the finish again.
    const auto i = static_cast<std::size_t>(at);
    const Platform* target =
        i + 1 < platforms.size() ? platforms[i + 1].Get() : platforms.back().Get();
    return CalcPosWithPlatform(target);
}

// The running move is killed even when the shoe is stopped and no new one follows. The target is
// worked out once, here; a later change of the leading platform does not bend the arc.
void SneakerMover::Jump() {
    _activeMove.Kill();
    if (IsStopped) return;
    ::Sneaker* s = Sneaker.Get();
    eng::RigidBody* body = s ? s->RigidBody.Get() : nullptr;
    if (!body) return;
    const float time = MovementConfig::JumpAnimationTime() + GetAiSpeedSlower();
    SneakerAnimator* animator = s->SneakerAnimator.Get();
    const Ref<SneakerMover> self(this);
    // Taken now because the shoe may lose its walker before the arc ends; IsAI() would then be
    // false and Step would be raised for a computer walker.
    const bool isAI = IsAI();
    Tween jump = Tweens::BodyJump(body, CalcNextStepPosition(), 1.0f, 1, time)
                     .SetEase(Ease::Linear)
                     .OnComplete([self, isAI] {
                         SneakerMover* mover = self.Get();
                         if (!mover) return;
                         if (!isAI) Step.Raise();
                         // Cleared before the event, so a JumpComplete handler finds the shoe
                         // landed.
                         mover->IsJumping = false;
                         mover->JumpComplete.Raise(mover);
                     });
    Sequence move = Tweens::NewSequence().SetEase(Ease::Linear).Append(jump);
    if (animator) {
        if (Sequence takeOff = animator->StartJump()) move.Join(takeOff);
        // JumpComplete hangs on the arc, not on the sequence, so it does not wait for this
        // animation, which with the animator's defaults runs from 0.28 s to about 0.43 s.
        if (Sequence landing = animator->Stopped()) move.Insert(kStepLandingAt, landing);
    }
    // IsJumping turns true when the sequence starts, so it can still be false just after Jump()
    // returns.
    move.SetTarget(this).OnStart([self] {
        if (SneakerMover* mover = self.Get()) mover->IsJumping = true;
    });
    _activeMove = move;
}

// If the shoe is stopped or has no body, onComplete is neither stored nor called. IsJumping is not
// set here, only cleared on landing, which also covers a jump that this drop cuts off.
void SneakerMover::ForceStep(eng::TweenCallback onComplete) {
    _activeMove.Kill();
    if (IsStopped) return;
    ::Sneaker* s = Sneaker.Get();
    eng::RigidBody* body = s ? s->RigidBody.Get() : nullptr;
    if (!body) return;
    SneakerAnimator* animator = s->SneakerAnimator.Get();
    const Ref<SneakerMover> self(this);
    const bool isAI = IsAI();
    // Kept here rather than in the tween's callback, whose inline room it would overflow.
    _forceStepComplete = std::move(onComplete);
    // Only the height is driven, and unlike a jump the drop gets no extra time for a computer
    // walker.
    Tween drop = Tweens::BodyMoveY(body, ForceStepPos().y, MovementConfig::ForceDownAnimationTime())
                     .SetEase(Ease::Linear)
                     .OnComplete([self, isAI] {
                         SneakerMover* mover = self.Get();
                         if (!mover) return;
                         if (!isAI) Step.Raise();
                         mover->IsJumping = false;
                         // Moved out and the slot emptied before the call, so that done may itself
                         // start a ForceStep without its new callback being wiped.
                         eng::TweenCallback done = std::move(mover->_forceStepComplete);
                         mover->_forceStepComplete = nullptr;
                         if (done) done();
                     });
    Sequence move = Tweens::NewSequence();
    Sequence down = animator ? animator->ForceDownMove() : Sequence{};
    if (down) {
        move.Append(down).Join(drop);
    } else {
        move.Append(drop);
    }
    if (animator)
        if (Sequence landing = animator->Stopped()) move.Insert(kDropLandingAt, landing);
    move.SetTarget(this);
    _activeMove = move;
}

void SneakerMover::BoostEnable(eng::TweenCallback onComplete) {
    const ::Sneaker* s = Sneaker.Get();
    const SneakersParent* walker = s ? s->MyParent.Get() : nullptr;
    const BaseMovementController* controller =
        walker ? walker->baseMovementController.get() : nullptr;
    Platform* leading = controller ? controller->OldPlatform() : nullptr;
    // Also true when both are null; onComplete then runs at once, inside this call. If only
    // leading is null, the slide goes nowhere but onComplete still waits for its full time.
    if (leading == MyPlatform.Get()) {
        if (onComplete) onComplete();
        return;
    }
    // Not the active move: a following step or Stop leaves the slide running.
    Tweens::Move(Ref<Transform>(GetTransform()), CalcPosWithPlatform(leading),
                 MovementConfig::BoostEnableAnimationTime() + GetAiSpeedSlower())
        .OnComplete(std::move(onComplete));
}

void SneakerMover::BoostDisable() {
    const ::Sneaker* s = Sneaker.Get();
    const SneakersParent* walker = s ? s->MyParent.Get() : nullptr;
    const BaseMovementController* controller =
        walker ? walker->baseMovementController.get() : nullptr;
    // Holds until the next MonoFixedUpdate, which overwrites it with what the rays find.
    MyPlatform = controller ? controller->OldPlatform() : nullptr;
}

Platform* SneakerMover::IsPlatformDetected(Vector3 position) {
    eng::RaycastHit hit;
    // Starting 0.5 above the point with length 5, the ray reaches 4.5 below it. The raised start
    // still finds a platform whose top is slightly above the given point.
    if (!eng::Physics::Raycast(position + Vector3{0, 0.5f, 0}, Vector3::Down(), 5.0f,
                               static_cast<std::uint32_t>(LayerHelper::GetPlatformLayer()), hit))
        return nullptr;
    const Transform* t = hit.GetTransform();
    return t ? t->GetGameObject()->GetComponent<Platform>() : nullptr;
}

// Tries the centre first, then half the collider's width to either side along world x, so a shoe
// hanging over an edge still has a platform. A width of 0.4 probes x, x + 0.2 and x - 0.2. Without
// a ColliderChanger all three rays coincide.
Platform* SneakerMover::CheckPlatform(Vector3 position) const {
    const ::Sneaker* s = Sneaker.Get();
    const ColliderChanger* changer = s ? s->ColliderChanger.Get() : nullptr;
    const float half = 0.5f * (changer ? changer->ColliderSize().x : 0.0f);
    if (Platform* p = IsPlatformDetected(position)) return p;
    if (Platform* p = IsPlatformDetected(position + Vector3{half, 0, 0})) return p;
    return IsPlatformDetected(position - Vector3{half, 0, 0});
}

void SneakerMover::MonoFixedUpdate(float dt) {
    (void)dt;
    MyPlatform = CheckPlatform(GetTransform()->Position());
}

void SneakerMover::MonoUpdate(float dt) {
    (void)dt;
    const ::Sneaker* s = Sneaker.Get();
    if (!s || !s->MyParent || !MyPlatform) return;
    const Transform* stand = StandPoint(MyPlatform.Get());
    if (!stand) return;
    const Quaternion q = stand->Rotation();
    Transform* own = GetTransform();
    if (own->Rotation() == q) return;
    // A tween first moves on the frame after it is made: one restarted every frame would
    // never turn the sneaker. A new one starts only when the stand point's rotation changes.
    if (_rotator && _rotatorTarget == q) return;
    _rotator.Kill();
    _rotatorTarget = q;
    _rotator = Tweens::Rotate(Ref<Transform>(own), q.EulerAngles(), kRotateTime);
}

// Takes the shoe to be back on the road's first platform, or on none if the road is missing or
// empty. IsJumping is cleared by hand because the callback that does so belongs to the completion
// of the move killed here.
void SneakerMover::LevelRestart() {
    const Road* road = MyRoad.Get();
    MyPlatform = road && !road->Platforms.empty() ? road->Platforms.front().Get() : nullptr;
    _activeMove.Kill();
    IsJumping = false;
}
