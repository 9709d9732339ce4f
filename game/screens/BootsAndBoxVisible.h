#pragma once
// The 3D preview of the end screens: the gift box (finish screen) or the won sneakers
// (reward screen), seen by their own camera, which draws over the race. The preview
// objects take their size from a UI group of the page that shows them, so the page's
// tweens of that group grow and shrink the 3D model with it.
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/core/EngineTypes.h"
#include "game/progression/RewardKey.h"

class BootsAndBoxVisible final : public Component {
public:
    const char* TypeName() const override { return "BootsAndBoxVisible"; }
    static void Reflect(FieldList<BootsAndBoxVisible>& f);

    static constexpr float kTurnSpeed = 40;  // degrees per second, the preview turning

    /// The box, seen by the preview camera.
    static void ShowBox();
    /// The selected sneakers in the selected skin's look, seen by the preview camera.
    static void ShowBoots();
    /// The preview camera off (the preview objects keep their state).
    static void HideAll();

    static BootsAndBoxVisible* Instance() { return _instance.Get(); }
    /// The sneaker model and skin the boots preview shows now (empty before ShowBoots).
    const std::string& ShownModel() const { return _shownModel; }
    RewardKey ShownSkin() const { return _shownSkin; }
    GameObject* Box() const { return _box.Get(); }
    GameObject* Boots() const { return _boots.Get(); }
    GameObject* PreviewCamera() const { return _camera.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildBoots();
    static void Follow(GameObject* go, const eng::RectTransform* source, Vector3 baseScale);

    Ref<GameObject> _box;
    Ref<GameObject> _boots;
    Ref<GameObject> _camera;
    // The page groups whose scale the preview objects follow (either may be absent).
    Ref<eng::RectTransform> _boxScaleSource;
    Ref<eng::RectTransform> _bootsScaleSource;
    Ref<Transform> _leftHolder, _rightHolder;  // where the two sneakers of the preview sit

    Vector3 _boxScale = Vector3::One(), _bootsScale = Vector3::One();
    std::string _shownModel;
    RewardKey _shownSkin = RewardKey::SkinNone;

    static inline Ref<BootsAndBoxVisible> _instance;
};
