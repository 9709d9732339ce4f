/*
 * Runs the full-screen flash: one overlay object is switched on, its image tinted, and both put
 * back after a timed wait. The static calls go to whichever Effector woke last and do nothing when
 * there is none. They set the tint, then ShowEffect replaces any running flash with a new Flash
 * routine. That routine and the fade tween share the image's colour, so both are stopped together
 * before a new flash begins.
 */
#include "game/camera/Effector.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/walkers/Reviver.h"

HOPLANE_REGISTER_COMPONENT(Effector)

using eng::Tweens;

void Effector::Reflect(FieldList<Effector>& f) {
    f.Field("_boostEffectColor", &Effector::_boostEffectColor)
        .Field("_victoryEffectColor", &Effector::_victoryEffectColor)
        .Field("_defeatEfectColor", &Effector::_defeatEfectColor)
        .Field("_duration", &Effector::_duration)
        .Field("_fadeOut", &Effector::_fadeOut)
        .Field("_effect", &Effector::_effect)
        .Field("_material", &Effector::_material);
}

void Effector::Awake() {
    _instance = this;
    _walkerDying = Reviver::WalkerDying.Listen([this](SneakersParent*) {
        // Several Effectors may listen at once, but ShowDefeatEffect goes to the current instance.
        // Without this test each listener would restart that same flash for one death.
        if (_instance.Get() == this) ShowDefeatEffect();
    });
    if (!std::isfinite(_duration) || _duration < 0) {
        Log::Error("Effector (" + GetGameObject()->Name() + "): bad _duration, 0.4 s is used");
        _duration = 0.4f;
    }
    // Hiding an overlay that carries the flash would stop the flash with it.
    for (Transform* t = GetTransform(); t && _effect; t = t->Parent())
        if (t->GetGameObject() == _effect.Get()) {
            Log::Error("Effector (" + GetGameObject()->Name() +
                       "): the overlay must not carry the flash itself, no overlay is shown");
            _effect.Reset();
        }
    if (GameObject* overlay = _effect.Get()) overlay->SetActive(false);
}

void Effector::OnDestroy() {
    _fade.Kill();
    // A later Effector may have taken the place already, and its registration must survive this
    // one's end.
    if (_instance.Get() == this) _instance.Reset();
}

void Effector::ShowDefeatEffect(Action onComplete) {
    if (Effector* e = _instance.Get()) e->Show(e->_defeatEfectColor, std::move(onComplete));
}

void Effector::ShowFinishEffect(Action onComplete) {
    if (Effector* e = _instance.Get()) e->Show(e->_victoryEffectColor, std::move(onComplete));
}

void Effector::ShowBoostEffect(Action onComplete) {
    if (Effector* e = _instance.Get()) e->Show(e->_boostEffectColor, std::move(onComplete));
}

void Effector::Show(eng::Color color, Action onComplete) {
    if (eng::Image* tint = _material.Get()) tint->Color = color;
    ShowEffect(std::move(onComplete));
}

bool Effector::IsShowing() const {
    const GameObject* overlay = _effect.Get();
    return overlay && overlay->ActiveSelf();
}

void Effector::ShowEffect(Action onComplete) {
    StopRoutine(_flash);  // the earlier flash's completion action is dropped with it
    // A fade left running would go on writing its falling alpha into the new flash's tint.
    _fade.Kill();
    _flash = StartRoutine(Flash(std::move(onComplete)));
}

Routine Effector::Flash(Action onComplete) {
    if (GameObject* overlay = _effect.Get()) overlay->SetActive(true);
    // A duration of 0 passes Awake's check, so the fade is skipped for it here.
    if (eng::Image* tint = _material.Get(); tint && _fadeOut && _duration > 0) {
        Ref<eng::Image> ref(tint);
        _fade = Tweens::Float(tint->Color.a, 0.0f, _duration, [ref](float a) {
                    if (eng::Image* i = ref.Get()) i->Color.a = a;
                }).SetTarget(this);
    }
    co_await WaitSeconds{_duration};
    // The handle is cleared and the overlay hidden before the action runs, so an action that
    // starts another flash neither stops this routine from within nor has its overlay hidden.
    _flash = {};
    _fade.Kill();
    if (GameObject* overlay = _effect.Get()) overlay->SetActive(false);
    if (onComplete) onComplete();
}
