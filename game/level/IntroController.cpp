#include "game/level/IntroController.h"

#include "game/core/GameScene.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/QuillsetConfigLoader.h"
#include "game/level/QuillConfigLoader.h"

HOPLANE_REGISTER_COMPONENT(IntroController)

void IntroController::Reflect(FieldList<IntroController>& f) {
    f.Field("m_FadeImg", &IntroController::m_FadeImg);
}

void IntroController::Start() {
    eng::Tweens::SetCapacity(125, 40);
    QuillConfigLoader::Init();
    QuillConfigLoader::LoadDefaultValue();
    StartRoutine(IntroSequence());
    GameObject* loader = GameObject::Create(QuillsetConfigLoader::kObjectName);
    Scene::DontDestroyOnLoad(loader);
    loader->AddComponent<QuillsetConfigLoader>();
}

void IntroController::OnDestroy() {
    _fade.Kill();
}

bool IntroController::StartFade(float alpha) {
    _fade.Kill();
    eng::Image* image = m_FadeImg.Get();
    if (!image) return false;
    Ref<eng::Image> ref(image);
    _fade = eng::Tweens::To(
                [ref]() -> float {
                    const eng::Image* i = ref.Get();
                    return i ? i->Color.a : 0.0f;
                },
                [ref](float a) {
                    if (eng::Image* i = ref.Get()) i->Color.a = a;
                },
                alpha, kFadeDuration)
                .SetTarget(image);
    return _fade.IsValid();
}

Routine IntroController::PreloadGameScene() {
    // One template a frame while the splash holds still (a longer frame there shows
    // nothing); the intro's own timing is left as it is.
    for (int i = 0; GameScene::PreloadTemplate(i); ++i) co_await NextFrame{};
}

Routine IntroController::IntroSequence() {
    // Reveal the splash, hold it, cover it again. A fade is over once its tween is no
    // longer alive (completed tweens are killed); without an image the time is kept.
    if (StartFade(0.0f))
        while (_fade.IsValid()) co_await NextFrame{};
    else
        co_await WaitSeconds{kFadeDuration};
    StartRoutine(PreloadGameScene());  // alongside the hold
    co_await WaitSeconds{kHold};
    if (StartFade(1.0f))
        while (_fade.IsValid()) co_await NextFrame{};
    else
        co_await WaitSeconds{kFadeDuration};
    // The loader has normally reported by now; it is asked three times at most.
    for (int check = 0; check < kChecks; ++check) {
        if (QuillsetConfigLoader::IsLoad) break;
        co_await WaitSeconds{kCheckInterval};
    }
    Scene::LoadScene(kGameScene);
}
