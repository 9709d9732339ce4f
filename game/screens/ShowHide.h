#pragma once
// A UI group that fades in and out. Show and Hide are idempotent: asking for the state
// it is already in does nothing (and the callback is not called).
#include <functional>

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/config/EngineTypes.h"

class ShowHide final : public Component {
public:
    const char* TypeName() const override { return "ShowHide"; }
    static void Reflect(FieldList<ShowHide>& f) { f.Field("_fadeGroup", &ShowHide::_fadeGroup); }

    static constexpr float kTime = 0.2f;  // seconds, scale and fade together

    void Show(std::function<void()> onComplete = nullptr);
    void Hide(std::function<void()> onComplete = nullptr);
    void OnDestroy() override { _showHide.Kill(); }

    Ref<eng::UiGroup> _fadeGroup;
    bool IsShow = true;

private:
    void Play(float alpha, std::function<void()> onComplete, bool deactivate);
    eng::Sequence _showHide;
};
