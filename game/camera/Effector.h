#pragma once
// The screen flash: a full-screen overlay tinted in the colour of the occasion (a
// death, the victory, a boost), shown for _duration seconds and hidden again. A new
// flash while one shows restarts the time with the new colour and drops the first
// one's completion action. The overlay is a UI image under the screens, so the HUD
// stays readable and the overlay takes no pointer hits.
#include <functional>

#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

namespace eng {
class Image;
}

class Effector final : public Component {
public:
    const char* TypeName() const override { return "Effector"; }
    static void Reflect(FieldList<Effector>& f);

    using Action = std::function<void()>;

    /// A walker died other than through a portal (the flash in the scene hears each
    /// such death as it begins).
    static void ShowDefeatEffect(Action onComplete = {});
    /// The player finished.
    static void ShowFinishEffect(Action onComplete = {});
    /// A boost (no race event shows it).
    static void ShowBoostEffect(Action onComplete = {});

    /// Runs a flash in the colour already on the overlay; onComplete when it hides.
    void ShowEffect(Action onComplete);

    /// The flash in the scene, or null.
    static Effector* Instance() { return _instance.Get(); }
    /// Whether the overlay shows now.
    bool IsShowing() const;
    GameObject* Overlay() const { return _effect.Get(); }

    void Awake() override;
    void OnDestroy() override;

    eng::Color _boostEffectColor{1.0f, 0.85f, 0.2f, 0.35f};
    eng::Color _victoryEffectColor{1.0f, 1.0f, 1.0f, 0.5f};
    eng::Color _defeatEfectColor{1.0f, 0.1f, 0.1f, 0.45f};
    float _duration = 0.4f;  // seconds the overlay stays
    /// The tint fades from the colour's alpha to nothing over _duration (a flash, not
    /// a curtain); off: it holds the colour until it hides.
    bool _fadeOut = true;

private:
    void Show(eng::Color color, Action onComplete);
    Routine Flash(Action onComplete);

    Ref<GameObject> _effect;    // the overlay object
    Ref<eng::Image> _material;  // the overlay's image: its colour is the tint
    RoutineHandle _flash;
    eng::Tween _fade;
    Subscription _walkerDying;  // the defeat flash

    static inline Ref<Effector> _instance;
};
