/*
 * Forwards trigger contacts from child volumes to the TriggerEnter of the obstacle each one
 * references, where the decision about the contact is made; with an empty reference the contact is
 * dropped.
 */
#include "game/world/ObsticleChildren.h"

#include "game/world/RotatableCiller.h"
#include "game/world/Spikes.h"

HOPLANE_REGISTER_COMPONENT(SpikesChildren)
HOPLANE_REGISTER_COMPONENT(ChildTrigerEnterCiller)

void SpikesChildren::Reflect(FieldList<SpikesChildren>& f) {
    f.Field("_spikes", &SpikesChildren::_spikes);
}

void SpikesChildren::OnTriggerEnter(eng::Collider& other) {
    if (Spikes* spikes = _spikes.Get()) spikes->TriggerEnter(other);
}

void ChildTrigerEnterCiller::Reflect(FieldList<ChildTrigerEnterCiller>& f) {
    f.Field("_rotatableCiller", &ChildTrigerEnterCiller::_rotatableCiller);
}

void ChildTrigerEnterCiller::OnTriggerEnter(eng::Collider& other) {
    if (RotatableCiller* killer = _rotatableCiller.Get()) killer->TriggerEnter(other);
}
