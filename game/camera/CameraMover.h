#pragma once
// The camera follower: keeps its own transform behind the player's walker while a
// race runs, snaps to it when a race starts or a walker is placed, and flies to the
// finish platform's camera pose when the player finishes. It follows one of the two
// sneakers (the standing one, or the one behind) and eases towards the new pose with
// frame-rate-scaled smoothing.
#include "engine/tween/Tween.h"
#include "game/camera/CameraData.h"
#include "game/config/EngineTypes.h"

namespace eng {
class Camera;
}
class SneakersParent;

class CameraMover final : public Component {
public:
    const char* TypeName() const override { return "CameraMover"; }
    static void Reflect(FieldList<CameraMover>& f);

    /// The first and the second camera profile.
    CameraData _currentCameraData;
    CameraData _backCameraData;
    /// True selects the first profile.
    bool IsFirst = true;
    /// When set, the remote setting is not read at creation.
    bool IsDebugBuild = false;

    /// The finish flight reached the finish pose.
    static inline Event<> FinishViewReached;

    static CameraMover* Instance() { return _instance.Get(); }
    /// Flips the profile and applies it.
    static void ChangeCameraConfig();

    /// Copies the selected profile into the working values; sets the camera's field of view.
    void InitData();
    /// The settings were applied: take the camera profile they name.
    void ConfigUpdated();
    /// Race start or walkers placed: snap to the target.
    void GameStarted();
    void GameStopped() {}
    /// The player finished: fly to its finish platform's camera pose.
    void GameFinished(SneakersParent* walker);
    /// Each frame: Move while a race runs.
    void MonoUpdate(float dt);
    /// Updates the look-at point and the target position from the player's walker.
    void CalcTargetVector();
    /// One smoothing step towards the target.
    void Move(float dt);
    /// Straight onto the target pose.
    void ForceMove();
    /// Each component made absolute.
    static void ABSVECTOR3(Vector3& v);

    /// The target position and the look-at point (world).
    Vector3 TargetPosition() const { return _tempVector; }
    Vector3 TopPosition() const { return _topPos; }
    /// The profile in use.
    const CameraData& SelectedData() const { return *_selectedData; }
    Vector3 Position() const { return GetTransform()->Position(); }
    bool IsFlyingToFinish() const { return _finishMovementTween.IsPlaying(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Quaternion LookTarget() const;

    float _durationToMoveFinishPosition = 1.0f;
    float _durationLockAt = 1.0f;
    eng::Ease _easeMoveToFinishPosition = eng::Ease::OutQuad;
    eng::Ease _easeRotation = eng::Ease::OutQuad;
    float _offsetY = 0, _offsetX = 0, _offsetZ = 0;
    float _damping = 0, _rotatableSpeed = 0;
    Vector3 _rotatableOffset{};
    float _offsetCustom = 0;
    const CameraData* _selectedData = &_currentCameraData;

    Ref<Transform> _transform;
    Ref<eng::Camera> _camera;
    Vector3 _tempVector{};
    Vector3 _topPos{};
    eng::Sequence _finishMovementTween;
    // From creation (the first five) or the first frame (the last two) to destruction.
    Subscription _gameStarted;
    Subscription _bootsSpawned;
    Subscription _gameStopped;
    Subscription _playerRespawned;
    Subscription _configUpdated;
    Subscription _monoUpdate;
    Subscription _gameFinished;

    static inline Ref<CameraMover> _instance;
};
