/*
 * Runs the 3D preview through one static instance that Awake sets, so the show and hide calls do
 * nothing before that. Awake also records the authored camera values and object scales, which
 * UseStage and Update later start from. ShowBox and ShowBoots choose which object is active and
 * where the camera draws. The sneaker models are rebuilt when the selected model or skin differs
 * from the last one built. The ScreenDrawn event keeps the camera on its stage, while Update keeps
 * the scales in step with the page.
 */
#include "game/screens/BootsAndBoxVisible.h"

#include <cmath>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/core/PlayerData.h"
#include "game/progression/RewardManager.h"

HOPLANE_REGISTER_COMPONENT(BootsAndBoxVisible)

namespace {

const char* const kSole = "SneakerSole";  // the sole keeps its colour under every skin

// The catalogue entry, or null without the not-found line.
const Reward* RewardOf(RewardKey key) {
    return RewardManager::Rewards().count(key) ? RewardManager::GetReward(key) : nullptr;
}

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

eng::Camera* CameraOf(const GameObject* go) {
    return go ? go->GetComponent<eng::Camera>() : nullptr;
}

}  // namespace

void BootsAndBoxVisible::Reflect(FieldList<BootsAndBoxVisible>& f) {
    f.Field("_box", &BootsAndBoxVisible::_box)
        .Field("_boots", &BootsAndBoxVisible::_boots)
        .Field("_camera", &BootsAndBoxVisible::_camera)
        .Field("_boxScaleSource", &BootsAndBoxVisible::_boxScaleSource)
        .Field("_bootsScaleSource", &BootsAndBoxVisible::_bootsScaleSource)
        .Field("_leftHolder", &BootsAndBoxVisible::_leftHolder)
        .Field("_rightHolder", &BootsAndBoxVisible::_rightHolder)
        .Field("_stageFieldOfView", &BootsAndBoxVisible::_stageFieldOfView);
}

void BootsAndBoxVisible::Awake() {
    _instance = this;
    if (GameObject* box = _box.Get()) _boxScale = box->GetTransform()->LocalScale();
    if (GameObject* boots = _boots.Get()) _bootsScale = boots->GetTransform()->LocalScale();
    if (const eng::Camera* cam = CameraOf(_camera.Get())) {
        _fieldOfView = cam->FieldOfView;
        _viewportPosition = cam->ViewportPosition;
        _viewportSize = cam->ViewportSize;
        _overCanvases = cam->OverCanvasesBelow;
    }
    // NaN is tested apart because both range comparisons are false for it and would let it
    // through.
    if (!std::isfinite(_stageFieldOfView) || _stageFieldOfView < 1 || _stageFieldOfView > 120) {
        Log::Error("BootsAndBoxVisible: _stageFieldOfView must be 1 to 120 degrees; 14 is used");
        _stageFieldOfView = 14;
    }
    SetActive(_camera.Get(), false);
    _sneakerChanged =
        PlayerData::SneakerSelectedChanged.Listen(this, &BootsAndBoxVisible::OnSelectionChanged);
    _skinChanged =
        PlayerData::SkinSelectedChanged.Listen(this, &BootsAndBoxVisible::OnSelectionChanged);
    _screenDrawn = eng::Renderer::ScreenDrawn.Listen(this, &BootsAndBoxVisible::PlaceOnStage);
}

void BootsAndBoxVisible::OnDestroy() {
    _sneakerChanged.Reset();
    _skinChanged.Reset();
    _screenDrawn.Reset();
    // A newer preview may have taken the static reference in its own Awake, so it is cleared only
    // while it still points here.
    if (_instance.Get() == this) _instance.Reset();
}

void BootsAndBoxVisible::ShowBox() {
    BootsAndBoxVisible* v = _instance.Get();
    if (!v) return;
    v->UseStage(nullptr);
    SetActive(v->_camera.Get(), true);
    SetActive(v->_box.Get(), true);
    SetActive(v->_boots.Get(), false);
}

// BuildBoots runs on each call because OnSelectionChanged skips changes made while the sneakers
// were hidden; an unchanged selection returns early there.
void BootsAndBoxVisible::ShowBoots(eng::AnchoredRect* stage) {
    BootsAndBoxVisible* v = _instance.Get();
    if (!v) return;
    v->BuildBoots();
    v->UseStage(stage);
    SetActive(v->_camera.Get(), true);
    SetActive(v->_box.Get(), false);
    SetActive(v->_boots.Get(), true);
}

void BootsAndBoxVisible::HideAll() {
    BootsAndBoxVisible* v = _instance.Get();
    if (!v) return;
    SetActive(v->_camera.Get(), false);
    v->UseStage(nullptr);
}

// Both flags are needed: HideAll switches off the camera but leaves the sneakers active.
bool BootsAndBoxVisible::BootsShown() const {
    const GameObject* camera = _camera.Get();
    const GameObject* boots = _boots.Get();
    return camera && camera->ActiveSelf() && boots && boots->ActiveSelf();
}

void BootsAndBoxVisible::OnSelectionChanged(RewardKey) {
    // Wearing another sneaker or skin while the sneakers show (the shop's tiles and draws).
    if (BootsShown()) BuildBoots();
}

void BootsAndBoxVisible::UseStage(eng::AnchoredRect* stage) {
    _stage = stage;
    eng::Camera* cam = CameraOf(_camera.Get());
    if (!cam) return;
    cam->OverCanvasesBelow = stage ? eng::Camera::kOverEveryCanvas : _overCanvases;
    cam->FieldOfView = stage ? _stageFieldOfView : _fieldOfView;
    // The authored viewport is put back first even for a stage, since PlaceOnStage leaves the
    // camera alone while the stage has no size yet. A later ScreenDrawn then places it.
    cam->ViewportPosition = _viewportPosition;
    cam->ViewportSize = _viewportSize;
    if (stage) PlaceOnStage();
}

// Converts the stage's pixel corners to fractions of the screen. On a 1000 by 2000 screen, corners
// (100, 400) and (900, 1200) give position (0.1, 0.2) and size (0.8, 0.4). It runs on each
// ScreenDrawn and returns at once when there is no stage.
void BootsAndBoxVisible::PlaceOnStage() {
    const eng::AnchoredRect* stage = _stage.Get();
    eng::Camera* cam = CameraOf(_camera.Get());
    if (!stage || !cam || eng::Screen::Width() <= 0 || eng::Screen::Height() <= 0) return;
    Vector2 c[4];
    stage->GetScreenCorners(c);
    const float w = static_cast<float>(eng::Screen::Width());
    const float h = static_cast<float>(eng::Screen::Height());
    // Corners 0 and 2 are the bottom-left and top-right, in pixels from the bottom-left.
    const Vector2 size{(c[2].x - c[0].x) / w, (c[2].y - c[0].y) / h};
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones.
    if (!(size.x > 0 && size.y > 0)) return;  // not laid out yet
    cam->ViewportPosition = {c[0].x / w, c[0].y / h};
    cam->ViewportSize = size;
}

void BootsAndBoxVisible::BuildBoots() {
    const Reward* sneaker = RewardOf(PlayerData::SneakerSelected());
    const RewardKey skin = PlayerData::SkinSelected();
    const std::string model = sneaker ? sneaker->Mesh() : std::string();
    // The remembered pair starts as an empty model with SkinNone, so a first call with nothing
    // selected also returns here and leaves the holders as they are.
    if (model == _shownModel && skin == _shownSkin) return;
    _shownModel = model;
    _shownSkin = skin;
    const Reward* skinReward = skin == RewardKey::SkinNone ? nullptr : RewardOf(skin);
    for (Transform* holder : {_leftHolder.Get(), _rightHolder.Get()}) {
        if (!holder) continue;
        // The list is copied so that the loop does not depend on the holder's own list while its
        // children are being destroyed.
        const std::vector<Transform*> old = holder->Children();
        for (Transform* child : old) {
            // Switched off before it is destroyed, so the old model cannot show beside the new one
            // if its object outlives this call.
            child->GetGameObject()->SetActive(false);
            Scene::Destroy(child->GetGameObject());
        }
        std::shared_ptr<const Template> tmpl = model.empty() ? nullptr : Templates::Load(model);
        GameObject* go = tmpl ? Templates::Instantiate(tmpl, holder) : nullptr;
        // Without a skin the new model keeps the materials it came with; without a model the
        // holder stays empty.
        if (!go || !skinReward) continue;
        // A skin shows as its colour on the upper: the look it gives the walker's lines.
        std::vector<eng::MeshRenderer*> renderers;
        go->GetComponentsInChildren(renderers, true);
        for (eng::MeshRenderer* r : renderers) {
            const std::shared_ptr<eng::Material>& shared = r->SharedMaterial();
            // The name is checked on the shared material, so GetMaterial is called just for the
            // parts that take the skin's colour.
            if (shared && shared->Name == kSole) continue;
            if (const std::shared_ptr<eng::Material>& own = r->GetMaterial())
                own->SetColor(skinReward->LineColor());
        }
    }
}

void BootsAndBoxVisible::Follow(GameObject* go, const eng::AnchoredRect* source,
                                Vector3 baseScale) {
    if (!go || !source || !go->ActiveSelf()) return;
    const Vector3 s = source->GetTransform()->LocalScale();
    go->GetTransform()->SetLocalScale({baseScale.x * s.x, baseScale.y * s.y, baseScale.z * s.z});
}

void BootsAndBoxVisible::Update() {
    const GameObject* camera = _camera.Get();
    if (!camera || !camera->ActiveSelf()) return;
    Follow(_box.Get(), _boxScaleSource.Get(), _boxScale);
    const eng::AnchoredRect* stage = _stage.Get();
    // On a stage the stage's own scale takes the place of the page group's.
    Follow(_boots.Get(), stage ? stage : _bootsScaleSource.Get(), _bootsScale);
}
