#pragma once
// A portal on a checkpoint platform: a walker entering it vanishes and comes back at
// the platform's start point after SpawnTime seconds.
#include "engine/particles/ParticleSystem.h"
#include "game/config/EngineTypes.h"

class CheckPointPlatform;

class Portal final : public Component {
public:
    const char* TypeName() const override { return "Portal"; }
    static void Reflect(FieldList<Portal>& f);

    /// Seconds before a walker that entered comes back.
    float SpawnTime = 0.25f;
    /// The checkpoint platform this portal belongs to.
    Ref<::CheckPointPlatform> CheckPointPlatform;

    /// Plays the spawn burst.
    void SpawnParticle();
    /// Plays the vanish burst.
    void DeadParticle();

private:
    Ref<eng::ParticleSystem> _deadParticle;
    Ref<eng::ParticleSystem> _spawnParticle;
};
