#pragma once
// The 3D victory and defeat texts, drawn by a camera of their own over the race: the
// game page hides them, the finish and defeat pages show one.
#include "game/config/EngineTypes.h"

class UITextController final : public Component {
public:
    const char* TypeName() const override { return "UITextController"; }
    static void Reflect(FieldList<UITextController>& f);

    /// Both texts and their camera off.
    static void GamePageOpen();
    /// The camera and the victory text on, the defeat text off.
    static void VictoryPageOpen();
    /// The camera and the defeat text on, the victory text off.
    static void DefeatPageOpen();

    static UITextController* Instance() { return _instance.Get(); }
    /// Forgets the instance (tests).
    static void Reset() { _instance.Reset(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static void Show(bool camera, bool defeat, bool victory);

    Ref<GameObject> _defeat;
    Ref<GameObject> _victory;
    Ref<GameObject> _camera;

    static inline Ref<UITextController> _instance;
};
