#pragma once
// The backdrop switch: a bonus level hides the default backdrop and plays its
// particle system instead; any other level brings the default backdrop back.
#include "engine/particles/ParticleSystem.h"
#include "game/config/EngineTypes.h"

class BonusLevelVisualEffects final : public Component {
public:
    const char* TypeName() const override { return "BonusLevelVisualEffects"; }
    static void Reflect(FieldList<BonusLevelVisualEffects>& f) {
        f.Field("_defaultBack", &BonusLevelVisualEffects::_defaultBack)
            .Field("_particleSystem", &BonusLevelVisualEffects::_particleSystem);
    }

    void Awake() override;

    /// Applies the backdrop of a level just spawned.
    void BonusLevelSpawned(bool isBonus);

private:
    Ref<GameObject> _defaultBack;
    Ref<eng::ParticleSystem> _particleSystem;
    Subscription _bonusLevelSpawned;  // from creation to destruction
};
