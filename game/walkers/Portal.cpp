/*
 * Plays the two bursts of a portal on request; a burst whose particle system is not set is
 * skipped. The timing of a return is left to the callers.
 */
#include "game/walkers/Portal.h"

#include "game/world/CheckPointPlatform.h"

HOPLANE_REGISTER_COMPONENT(Portal)

void Portal::Reflect(FieldList<Portal>& f) {
    f.Field("SpawnTime", &Portal::SpawnTime)
        .Field("CheckPointPlatform", &Portal::CheckPointPlatform)
        .Field("_deadParticle", &Portal::_deadParticle)
        .Field("_spawnParticle", &Portal::_spawnParticle);
}

void Portal::SpawnParticle() {
    if (eng::ParticleSystem* p = _spawnParticle.Get()) p->Play();
}

void Portal::DeadParticle() {
    if (eng::ParticleSystem* p = _deadParticle.Get()) p->Play();
}
