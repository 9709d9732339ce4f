/*
 * Keeps the marker's flag and its object's active state in step through SetIsEnable.
 */
#include "game/walkers/Projector.h"

#include "game/walkers/ColliderChanger.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerAnimator.h"

HOPLANE_REGISTER_COMPONENT(Projector)

void Projector::Reflect(FieldList<Projector>& f) {
    f.Field("_sneaker", &Projector::_sneaker)
        .Field("_sneakerAnimator", &Projector::_sneakerAnimator)
        .Field("_pivot", &Projector::_pivot)
        .Field("_colliderChanger", &Projector::_colliderChanger)
        .Field("_isEnable", &Projector::_isEnable);
}

void Projector::SetIsEnable(bool value) {
    _isEnable = value;
    GetGameObject()->SetActive(value);
}

void Projector::Awake() {
    _transform = GetTransform();
    // Overrides whatever value the reflected _isEnable field was given, so the marker starts
    // hidden even if that was true.
    SetIsEnable(false);
}
