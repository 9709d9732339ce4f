#pragma once
// A platform a walker respawns on once it has reached it, plain or with a portal.
#include "game/world/CheckPointStatus.h"
#include "game/world/Platform.h"

class CheckPointPlatform final : public Platform {
public:
    const char* TypeName() const override { return "CheckPointPlatform"; }
    static void Reflect(FieldList<CheckPointPlatform>& f);

    /// A walker has reached this checkpoint in the current run.
    bool IsActive = false;

    CheckPointStatus GetCheckPointStatus() const { return _pointStatus; }
    /// The portal standing on this platform, for the Portal status.
    GameObject* Portal() const { return _portal.Get(); }
    /// World position of the respawn point (the platform's own position without one).
    Vector3 StartPosition() const;

    /// A trigger was entered by other: a sneaker's trigger activates the checkpoint during a race.
    void OnBootsEnter(const GameObject& other);
    /// Level restart: not reached any more.
    void LevelRestart() { IsActive = false; }

    void Awake() override;
    /// A trigger volume on the platform's own object.
    void OnTriggerEnter(eng::Collider& other) override;

private:
    CheckPointStatus _pointStatus = CheckPointStatus::Default;
    Ref<Transform> _startPosition;
    Ref<GameObject> _portal;
    Subscription _levelRestartCheckPoint;  // after the platform's own RestartEat
};
