/*
 * Answers the level generator's event by switching two scene objects in opposite directions, and
 * works with either of them unset.
 */
#include "game/camera/BonusLevelVisualEffects.h"

#include "game/core/LevelGenerator.h"

HOPLANE_REGISTER_COMPONENT(BonusLevelVisualEffects)

void BonusLevelVisualEffects::Awake() {
    _bonusLevelSpawned = LevelGenerator::IsBonusLevelSpawnedEvent.Listen(
        this, &BonusLevelVisualEffects::BonusLevelSpawned);
}

void BonusLevelVisualEffects::BonusLevelSpawned(bool isBonus) {
    GameObject* back = _defaultBack.Get();
    eng::ParticleSystem* ps = _particleSystem.Get();
    if (isBonus) {
        if (back) back->SetActive(false);
        if (ps) {
            ps->GetGameObject()->SetActive(true);
            ps->Play();
        }
    } else {
        if (back) back->SetActive(true);
        if (ps) {
            // Cleared while still active, so particles left from this bonus level are gone before
            // the next one plays.
            ps->Clear();
            ps->GetGameObject()->SetActive(false);
        }
    }
}
