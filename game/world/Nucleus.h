#pragma once
// A cannonball, a pooled object: it flies a path with a trail behind it, and where it
// lands a burst plays and its blast object is on until the end of that frame, when the
// ball gives itself back to the pool.
#include "engine/core/SmallFunction.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"
#include "game/world/FireData.h"

class Nucleus final : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "Nucleus"; }
    static void Reflect(FieldList<Nucleus>& f);

    /// What a landing calls back (the cannon's next reload).
    using LandingAction = eng::SmallFunction<void(), 32>;

    /// Flies the ball along data's path; onLanded runs when it lands.
    void Fire(const FireData& data, LandingAction onLanded);
    /// Stops the ball and gives it back to the pool.
    void Dead();

    void OnGetInPool() override;
    void OnReturnToPool() override;

    bool IsFlying() const { return _fireTween.IsValid(); }
    GameObject* DeadChecker() const { return _deadChecker.Get(); }
    eng::TrailRenderer* Trail() const { return _trail.Get(); }

private:
    void Landed();
    Routine ReleaseAtEndOfFrame();

    Ref<GameObject> _deadChecker;  // the blast, on only in the landing frame
    Ref<eng::TrailRenderer> _trail;

    eng::Tween _fireTween;
    LandingAction _onLanded;
    RoutineHandle _release;
};
