#pragma once
// The intro scene, the first scene of the program: it applies the game's settings,
// starts the settings loader, reveals the splash by fading the full-screen fade image
// out, holds it, fades it back in and then loads the game scene "Main" once the
// loader has reported (or after three checks, whatever the loader did). While the splash
// holds it parses the game scene's templates, one a frame.
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

namespace eng {
class Image;
}

class IntroController final : public Component {
public:
    const char* TypeName() const override { return "IntroController"; }
    static void Reflect(FieldList<IntroController>& f);

    static constexpr const char* kGameScene = "Main";
    static constexpr float kFadeDuration = 0.5f;   // seconds, each way
    static constexpr float kHold = 0.9f;           // seconds between the fades
    static constexpr float kCheckInterval = 0.5f;  // seconds between the loader checks
    static constexpr int kChecks = 3;

    /// The full-screen image whose alpha is faded (opaque covers the splash).
    Ref<eng::Image> m_FadeImg;

    void Start() override;
    void OnDestroy() override;

private:
    Routine IntroSequence();
    /// Parses the game scene's templates, one a frame (started when the hold starts).
    Routine PreloadGameScene();
    /// Starts fading the image's alpha; false when there is no image to fade.
    bool StartFade(float alpha);

    eng::Tween _fade;
};
