#include "game/world/FinishPlatform.h"

#include "game/core/LevelGenerator.h"
#include "game/core/Road.h"

HOPLANE_REGISTER_COMPONENT(FinishPlatform)

void FinishPlatform::Reflect(FieldList<FinishPlatform>& f) {
    ReflectPlatform(f);
    f.Field("_finishPosition", &FinishPlatform::_finishPosition)
        .Field("_salut", &FinishPlatform::_salut)
        .Field("_finishCaremaTransform", &FinishPlatform::_finishCaremaTransform);
}

void FinishPlatform::Awake() {
    _transform = GetTransform();
    LevelGenerator::SetFinishPlatform(this);
}

void FinishPlatform::HideSalut() {
    if (GameObject* salut = _salut.Get()) salut->SetActive(false);
}
