/*
 * Turns the number of held keys into lit and unlit slots. A count change reaches
 * CountKeysIndicator, which gives each slot a state by its index; the slot's SetState drops
 * repeats and calls the subclass hook, which swaps a sprite or tints an image. Slots and row keep
 * their running tween and kill it before starting another, so a quick second change takes over
 * from the first.
 */
#include "game/screens/KeyIndicator.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Sprite.h"
#include "game/core/UiTweens.h"
#include "game/progression/ChestRoomController.h"

HOPLANE_REGISTER_COMPONENT(SmallKeyIndicator)
HOPLANE_REGISTER_COMPONENT(BigKeyIndicator)
HOPLANE_REGISTER_COMPONENT(CountKeysIndicator)

using eng::Ease;
using eng::Tweens;

void KeyIndicator::SetState(KeyState state) {
    // _keyState starts as Enable, so a first Enable draws nothing and raises no event; the slot
    // keeps the look its image began with.
    if (state == _keyState) return;
    // Stored before the hook and the event, so a listener that asks GetKeyState gets the new
    // state.
    _keyState = state;
    if (state == KeyState::Enable)
        EnableState();
    else
        DisableState();
    KeyStateChanged.Raise(state);
}

void SmallKeyIndicator::Reflect(FieldList<SmallKeyIndicator>& f) {
    ReflectKey(f);
    f.Field("_duration", &SmallKeyIndicator::_duration)
        .Field("_disableSprite", &SmallKeyIndicator::_disableSprite)
        .Field("_enableSprite", &SmallKeyIndicator::_enableSprite);
}

void SmallKeyIndicator::Show(const std::string& sprite) {
    _shake.Kill();
    eng::Image* image = _image.Get();
    if (!image) return;
    if (!IsAnimated) {
        image->SetSprite(sprite);
        return;
    }
    Ref<eng::Image> ref(image);
    Transform* t = image->GetTransform();
    // The sprite changes at scale 0, where the swap can't be seen. With 0.05 seconds for each half
    // the blink takes 0.1, and a blink that was cut short starts from the scale it had reached.
    _shake = Tweens::NewSequence()
                 .Append(Tweens::Scale(t, 0.0f, _duration))
                 .AppendCallback([ref, sprite] {
                     if (eng::Image* i = ref.Get()) i->SetSprite(sprite);
                 })
                 .Append(Tweens::Scale(t, 1.0f, _duration))
                 .SetTarget(image);
}

void BigKeyIndicator::Reflect(FieldList<BigKeyIndicator>& f) {
    ReflectKey(f);
    f.Field("_duration", &BigKeyIndicator::_duration)
        .Field("_disableColor", &BigKeyIndicator::_disableColor)
        .Field("_enableColor", &BigKeyIndicator::_enableColor);
}

void BigKeyIndicator::Tint(eng::Color color) {
    // Needed for the direct path as well: a running tween would go on overwriting the colour set
    // below.
    _tween.Kill();
    eng::Image* image = _image.Get();
    if (!image) return;
    if (IsAnimated)
        _tween = chestroom::ImageColor(image, color, _duration);
    else
        image->Color = color;
}

void CountKeysIndicator::Reflect(FieldList<CountKeysIndicator>& f) {
    f.Field("_fadeGroup", &CountKeysIndicator::_fadeGroup)
        .Field("_indicators", &CountKeysIndicator::_indicators);
}

void CountKeysIndicator::Awake() {
    _countKeysChanged =
        ChestRoomController::CountKeysChanged.Listen(this, &CountKeysIndicator::CountKeysChanged);
    // What is held now shows at once; every later change animates.
    SetIsAnimationState(false);
    // The event tells only of changes, so the first count is fetched and passed in by hand.
    CountKeysChanged(ChestRoomController::CountKeys());
    SetIsAnimationState(true);
}

void CountKeysIndicator::SetIsAnimationState(bool animated) {
    for (const Ref<KeyIndicator>& ref : _indicators)
        if (KeyIndicator* k = ref.Get()) k->IsAnimated = animated;
}

// With three slots and a count of 2, indexes 0 and 1 light and 2 goes dark. Going from 1 to 2
// animates index 1 alone, as SetState ignores the others. A count above the number of slots lights
// them all, and an empty slot still uses up its index.
void CountKeysIndicator::CountKeysChanged(int count) {
    for (std::size_t i = 0; i < _indicators.size(); ++i)
        if (KeyIndicator* k = _indicators[i].Get())
            k->SetState(static_cast<int>(i) < count ? KeyState::Enable : KeyState::Disable);
}

// Fade and scale start together from the present values, so the row is opaque after 0.2 seconds
// and settles at 0.3. OutBack carries the scale past 1 before it comes to rest.
void CountKeysIndicator::AppearAnimated() {
    _appearAnimationSequrnce.Kill();
    _appearAnimationSequrnce = Tweens::NewSequence()
                                   .Append(uitween::FadeGroup(_fadeGroup.Get(), 1.0f, kFadeTime))
                                   .Join(Tweens::Scale(GetTransform(), 1.0f, kAppearScaleTime)
                                             .SetEase(Ease::OutBack, kOvershoot))
                                   .SetTarget(this);
}

void CountKeysIndicator::Hide(bool animated, std::function<void()> onComplete) {
    _appearAnimationSequrnce.Kill();
    // Sets the same end values as the animated path, alpha 0 and scale 0.8, so AppearAnimated
    // starts alike after either; onComplete then runs before Hide returns.
    if (!animated) {
        if (eng::UiGroup* g = _fadeGroup.Get()) g->Alpha = 0;
        GetTransform()->SetLocalScale(Vector3::One() * kHiddenScale);
        if (onComplete) onComplete();
        return;
    }
    _appearAnimationSequrnce = Tweens::NewSequence()
                                   .Append(uitween::FadeGroup(_fadeGroup.Get(), 0.0f, kFadeTime))
                                   .Join(Tweens::Scale(GetTransform(), kHiddenScale, kHideScaleTime)
                                             .SetEase(Ease::InBack, kOvershoot))
                                   .AppendCallback([onComplete = std::move(onComplete)] {
                                       if (onComplete) onComplete();
                                   })
                                   .SetTarget(this);
}
