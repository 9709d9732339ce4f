#pragma once
// The 3D preview of the sneakers and the gift box: the box (finish screen), the won
// sneakers (reward screen) or the worn ones (shop), seen by their own camera. On the end
// screens the camera draws over the race, under the page, and the preview objects take
// their size from a UI group of the page, so the page's tweens of that group grow and
// shrink the 3D model with it. In the shop the sneakers stand on a stage, a rectangle of
// the page: the camera draws over the page inside it, following it as the panel slides,
// and the preview changes with the selection. The box and the sneakers spin by their
// own rotators (BoxRotator, SneakerRotator).
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/AnchoredRect.h"
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"

class BootsAndBoxVisible final : public Component {
public:
    const char* TypeName() const override { return "BootsAndBoxVisible"; }
    static void Reflect(FieldList<BootsAndBoxVisible>& f);

    /// The box, seen by the preview camera.
    static void ShowBox();
    /// The selected sneakers in the selected skin's look, seen by the preview camera; with a
    /// stage, inside it and over its page. The look follows the selection while shown.
    static void ShowBoots(eng::AnchoredRect* stage = nullptr);
    /// The preview camera off (the preview objects keep their state), and off any stage.
    static void HideAll();

    static BootsAndBoxVisible* Instance() { return _instance.Get(); }
    /// The sneaker model and skin the boots preview shows now (empty before ShowBoots).
    const std::string& ShownModel() const { return _shownModel; }
    RewardKey ShownSkin() const { return _shownSkin; }
    GameObject* Box() const { return _box.Get(); }
    GameObject* Boots() const { return _boots.Get(); }
    GameObject* PreviewCamera() const { return _camera.Get(); }
    /// The stage the sneakers stand on now (null: the whole screen, under the page).
    const eng::AnchoredRect* Stage() const { return _stage.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildBoots();
    bool BootsShown() const;
    void OnSelectionChanged(RewardKey);
    // The camera over the page inside the stage, or back to its own place.
    void UseStage(eng::AnchoredRect* stage);
    void PlaceOnStage();
    static void Follow(GameObject* go, const eng::AnchoredRect* source, Vector3 baseScale);

    Ref<GameObject> _box;
    Ref<GameObject> _boots;
    Ref<GameObject> _camera;
    // The page groups whose scale the preview objects follow (either may be absent).
    Ref<eng::AnchoredRect> _boxScaleSource;
    Ref<eng::AnchoredRect> _bootsScaleSource;
    Ref<Transform> _leftHolder, _rightHolder;  // where the two sneakers of the preview sit

    Ref<eng::AnchoredRect> _stage;
    // Degrees: the tallest pair stays whole on a stage through its turn (the camera aims
    // a little below the pair, which stands in the stage's upper half).
    float _stageFieldOfView = 14;

    // The camera as authored, for the end screens.
    float _fieldOfView = 30;
    Vector2 _viewportPosition{0, 0}, _viewportSize{1, 1};
    int _overCanvases = eng::Camera::kUnderCanvases;  // the camera's own place among the canvases

    Vector3 _boxScale = Vector3::One(), _bootsScale = Vector3::One();
    std::string _shownModel;
    RewardKey _shownSkin = RewardKey::SkinNone;
    Subscription _sneakerChanged, _skinChanged, _screenDrawn;

    static inline Ref<BootsAndBoxVisible> _instance;
};
