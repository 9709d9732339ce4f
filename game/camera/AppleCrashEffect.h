#pragma once
// Apples bursting apart: each apple flies out to three times its resting offset while
// shrinking, then grows back. It plays each time it leaves the pool and never gives
// itself back; whoever parks it stops the burst where it is.
#include <vector>

#include "engine/tween/Tweens.h"
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class AppleCrashEffect final : public Component,
                               public IPoolable,
                               public IGetInPool,
                               public IReturnToPool {
public:
    const char* TypeName() const override { return "AppleCrashEffect"; }
    static void Reflect(FieldList<AppleCrashEffect>& f) {
        f.Field("apples", &AppleCrashEffect::apples);
    }

    static constexpr float kGrowTime = 2.0f;       // seconds, own scale to one
    static constexpr float kSpread = 3.0f;         // times the resting offset
    static constexpr float kFlyTime = 0.4f;        // seconds, in-out-back
    static constexpr float kFlyScale = 0.6f;       // apple scale while flying out
    static constexpr float kPauseTime = 0.1f;      // seconds
    static constexpr float kScaleBackTime = 0.3f;  // seconds

    /// The apples (at least one), placed around the effect's centre.
    std::vector<Ref<GameObject>> apples;

    void Awake() override;
    /// Puts every apple back at rest and plays the burst again.
    void OnGetInPool() override;
    /// Stops the burst: nothing keeps moving the parked apples.
    void OnReturnToPool() override { KillTweens(); }
    void OnDestroy() override;

private:
    void StartEffect();
    void KillTweens();

    std::vector<Ref<Transform>> _applesTransforms;
    std::vector<Vector3> _applesStartPositions;
    Vector3 _effectStartScale{1, 1, 1};
    std::vector<eng::Sequence> _sequences;
    std::vector<eng::Tween> _scaleBacks;
    eng::Tween _grow;
};
