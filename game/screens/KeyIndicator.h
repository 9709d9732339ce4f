#pragma once
// The chest room's keys row: one slot per key, lit for the keys held.
//
// KeyIndicator is one slot; SmallKeyIndicator swaps its sprite (shrinking out and popping
// back), BigKeyIndicator recolours its image. CountKeysIndicator lights the slots for the
// count the chest room reports, at once when it is made and animated after that, and
// fades and pops the whole row in and out.
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"

namespace chestroom {

/// The image's colour to color in duration seconds (default ease), bound to the image.
inline eng::Tween ImageColor(eng::Image* image, eng::Color color, float duration) {
    if (!image) return {};
    Ref<eng::Image> ref(image);
    return eng::Tweens::To(
               [ref] {
                   const eng::Image* i = ref.Get();
                   return i ? i->Color : eng::Color{};
               },
               [ref](eng::Color c) {
                   if (eng::Image* i = ref.Get()) i->Color = c;
               },
               color, duration)
        .SetTarget(image);
}

}  // namespace chestroom

enum class KeyState { Disable = 0, Enable = 1 };

class KeyIndicator : public Component {
public:
    /// Raised with the new state when it changes.
    Event<KeyState> KeyStateChanged;
    /// Animate state changes (false: apply them at once).
    bool IsAnimated = true;

    /// Stores a new state and shows it; the same state again changes nothing.
    void SetState(KeyState state);
    KeyState GetKeyState() const { return _keyState; }

protected:
    template <class T>
    static void ReflectKey(FieldList<T>& f) {
        f.template Field<Ref<eng::Image>>("_image", &KeyIndicator::_image);
    }
    virtual void DisableState() = 0;
    virtual void EnableState() = 0;

    Ref<eng::Image> _image;
    KeyState _keyState = KeyState::Enable;
};

class SmallKeyIndicator final : public KeyIndicator {
public:
    const char* TypeName() const override { return "SmallKeyIndicator"; }
    static void Reflect(FieldList<SmallKeyIndicator>& f);
    void OnDestroy() override { _shake.Kill(); }

    float _duration = 0.05f;  // seconds, each half of the blink
    std::string _disableSprite = "Ring";
    std::string _enableSprite = "Circle";

protected:
    void DisableState() override { Show(_disableSprite); }
    void EnableState() override { Show(_enableSprite); }

private:
    void Show(const std::string& sprite);
    eng::Sequence _shake;
};

class BigKeyIndicator final : public KeyIndicator {
public:
    const char* TypeName() const override { return "BigKeyIndicator"; }
    static void Reflect(FieldList<BigKeyIndicator>& f);
    void OnDestroy() override { _tween.Kill(); }

    float _duration = 0.5f;  // seconds
    eng::Color _disableColor{0.65f, 0.69f, 0.75f, 1};
    eng::Color _enableColor{1, 0.78f, 0.1f, 1};

protected:
    void DisableState() override { Tint(_disableColor); }
    void EnableState() override { Tint(_enableColor); }

private:
    void Tint(eng::Color color);
    eng::Tween _tween;
};

class CountKeysIndicator final : public Component {
public:
    const char* TypeName() const override { return "CountKeysIndicator"; }
    static void Reflect(FieldList<CountKeysIndicator>& f);

    static constexpr float kFadeTime = 0.2f;         // seconds
    static constexpr float kAppearScaleTime = 0.3f;  // seconds
    static constexpr float kHideScaleTime = 0.2f;    // seconds
    static constexpr float kHiddenScale = 0.8f;
    static constexpr float kOvershoot = 10.0f;

    /// Whether every slot animates its changes.
    void SetIsAnimationState(bool animated);
    /// Fades and pops the row in.
    void AppearAnimated();
    /// Fades and shrinks the row out (or at once), then onComplete; the row stays active.
    void Hide(bool animated, std::function<void()> onComplete = nullptr);
    const std::vector<Ref<KeyIndicator>>& Indicators() const { return _indicators; }

    void Awake() override;
    void OnDestroy() override { _appearAnimationSequrnce.Kill(); }

    Ref<eng::UiGroup> _fadeGroup;
    std::vector<Ref<KeyIndicator>> _indicators;  // left to right

private:
    void CountKeysChanged(int count);

    eng::Sequence _appearAnimationSequrnce;
    Subscription _countKeysChanged;
};
