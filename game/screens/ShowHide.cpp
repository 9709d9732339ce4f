/*
 * Fades a UI group in or out and reports when done. Show and Hide flip IsShow at once, before the
 * animation, and both hand over to Play, whose single sequence replaces the one running. IsShow
 * starts true, so a first Show does nothing until Hide has been called.
 */
#include "game/screens/ShowHide.h"

#include <memory>

HOPLANE_REGISTER_COMPONENT(ShowHide)

using eng::Tweens;

void ShowHide::Show(std::function<void()> onComplete) {
    if (IsShow) return;
    IsShow = true;
    if (eng::UiGroup* group = _fadeGroup.Get()) {
        group->GetGameObject()->SetActive(true);
        group->Alpha = 0;
    }
    Play(1.0f, std::move(onComplete), false);
}

void ShowHide::Hide(std::function<void()> onComplete) {
    if (!IsShow) return;
    IsShow = false;
    Play(0.0f, std::move(onComplete), true);
}

void ShowHide::Play(float alpha, std::function<void()> onComplete, bool deactivate) {
    // Otherwise a Hide still running could switch the group off after a later Show.
    _showHide.Kill();
    eng::UiGroup* group = _fadeGroup.Get();
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    Ref<eng::UiGroup> ref(group);
    _showHide = Tweens::NewSequence();
    if (group) {
        _showHide.Append(Tweens::Scale(group->GetTransform(), Vector3::One(), kTime))
            .Join(Tweens::To(
                      [ref] {
                          eng::UiGroup* g = ref.Get();
                          return g ? g->Alpha : 0.0f;
                      },
                      [ref](float a) {
                          if (eng::UiGroup* g = ref.Get()) g->Alpha = a;
                      },
                      alpha, kTime)
                      .SetTarget(group));
    } else {
        // With no group the callback still comes after the usual 0.2 s.
        _showHide.AppendInterval(kTime);
    }
    _showHide
        .OnComplete([ref, done, deactivate] {
            // The group is switched off before the callback, which may therefore call Show again
            // without being undone.
            if (eng::UiGroup* g = ref.Get(); g && deactivate) g->GetGameObject()->SetActive(false);
            if (*done) (*done)();
        })
        .SetTarget(this);
}
