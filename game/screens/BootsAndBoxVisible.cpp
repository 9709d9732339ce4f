/*
 * Shows the gift box or the selected sneakers in front of a separate preview camera. The static
 * Show and Hide calls act on the instance registered by Awake and do nothing without one.
 * ShowBoots rebuilds the models only when the selection has changed, and Update sizes and turns
 * the active objects while the camera is on.
 */
#include "game/screens/BootsAndBoxVisible.h"

#include <vector>

#include "engine/render/MeshRenderer.h"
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

}  // namespace

void BootsAndBoxVisible::Reflect(FieldList<BootsAndBoxVisible>& f) {
    f.Field("_box", &BootsAndBoxVisible::_box)
        .Field("_boots", &BootsAndBoxVisible::_boots)
        .Field("_camera", &BootsAndBoxVisible::_camera)
        .Field("_boxScaleSource", &BootsAndBoxVisible::_boxScaleSource)
        .Field("_bootsScaleSource", &BootsAndBoxVisible::_bootsScaleSource)
        .Field("_leftHolder", &BootsAndBoxVisible::_leftHolder)
        .Field("_rightHolder", &BootsAndBoxVisible::_rightHolder);
}

void BootsAndBoxVisible::Awake() {
    _instance = this;
    // The authored scales are kept as the base for Follow, which overwrites the objects' scale
    // later.
    if (GameObject* box = _box.Get()) _boxScale = box->GetTransform()->LocalScale();
    if (GameObject* boots = _boots.Get()) _bootsScale = boots->GetTransform()->LocalScale();
    SetActive(_camera.Get(), false);
}

void BootsAndBoxVisible::OnDestroy() {
    // Another instance may have registered since; only the current one may clear the slot.
    if (_instance.Get() == this) _instance.Reset();
}

void BootsAndBoxVisible::ShowBox() {
    BootsAndBoxVisible* v = _instance.Get();
    if (!v) return;
    SetActive(v->_camera.Get(), true);
    SetActive(v->_box.Get(), true);
    SetActive(v->_boots.Get(), false);
}

void BootsAndBoxVisible::ShowBoots() {
    BootsAndBoxVisible* v = _instance.Get();
    if (!v) return;
    // Built before the boots are switched on, so they appear with the current selection.
    v->BuildBoots();
    SetActive(v->_camera.Get(), true);
    SetActive(v->_box.Get(), false);
    SetActive(v->_boots.Get(), true);
}

void BootsAndBoxVisible::HideAll() {
    if (BootsAndBoxVisible* v = _instance.Get()) SetActive(v->_camera.Get(), false);
}

void BootsAndBoxVisible::BuildBoots() {
    const Reward* sneaker = RewardOf(PlayerData::SneakerSelected());
    const RewardKey skin = PlayerData::SkinSelected();
    const std::string model = sneaker ? sneaker->Mesh() : std::string();
    // Nothing is rebuilt for an unchanged pair. The start values, an empty model and SkinNone,
    // count as already shown too.
    if (model == _shownModel && skin == _shownSkin) return;
    // Recorded before loading, so a model that fails to load is not tried again until the
    // selection changes.
    _shownModel = model;
    _shownSkin = skin;
    const Reward* skinReward = skin == RewardKey::SkinNone ? nullptr : RewardOf(skin);
    for (Transform* holder : {_leftHolder.Get(), _rightHolder.Get()}) {
        if (!holder) continue;
        // The children are copied to a separate list because the loop destroys them as it goes.
        const std::vector<Transform*> old = holder->Children();
        for (Transform* child : old) {
            // Hidden first, so the old model does not show beside the new one even if it is
            // removed later.
            child->GetGameObject()->SetActive(false);
            Scene::Destroy(child->GetGameObject());
        }
        std::shared_ptr<const Template> tmpl = model.empty() ? nullptr : Templates::Load(model);
        GameObject* go = tmpl ? Templates::Instantiate(tmpl, holder) : nullptr;
        // Without a skin the new model keeps the materials it came with.
        if (!go || !skinReward) continue;
        // A skin shows as its colour on the upper: the look it gives the walker's lines.
        std::vector<eng::MeshRenderer*> renderers;
        go->GetComponentsInChildren(renderers, true);
        for (eng::MeshRenderer* r : renderers) {
            const std::shared_ptr<eng::Material>& shared = r->SharedMaterial();
            // The sole is recognised by its shared material's name and skipped before GetMaterial
            // is called for it.
            if (shared && shared->Name == kSole) continue;
            if (const std::shared_ptr<eng::Material>& own = r->GetMaterial())
                own->SetColor(skinReward->LineColor());
        }
    }
}

void BootsAndBoxVisible::Follow(GameObject* go, const eng::RectTransform* source,
                                Vector3 baseScale) {
    if (!go || !source || !go->ActiveSelf()) return;
    const Vector3 s = source->GetTransform()->LocalScale();
    // Multiplies from the saved base, not the current scale, so repeated frames do not compound: a
    // base of 2 with a group at 0.5 gives 1 every frame.
    go->GetTransform()->SetLocalScale({baseScale.x * s.x, baseScale.y * s.y, baseScale.z * s.z});
}

void BootsAndBoxVisible::Update() {
    const GameObject* camera = _camera.Get();
    // With the camera off nothing is seen, so sizing and turning pause.
    if (!camera || !camera->ActiveSelf()) return;
    Follow(_box.Get(), _boxScaleSource.Get(), _boxScale);
    Follow(_boots.Get(), _bootsScaleSource.Get(), _bootsScale);
    // The preview turns slowly, so the model shows its sides.
    for (GameObject* go : {_box.Get(), _boots.Get()})
        if (go && go->ActiveSelf()) {
            // Scaled by frame time to keep the speed even: at 40 degrees per second a 0.02 s frame
            // adds 0.8 degrees, a full turn in 9 s.
            Transform* t = go->GetTransform();
            t->SetLocalRotation(t->LocalRotation() *
                                Quaternion::Euler(0, kTurnSpeed * Time::DeltaTime(), 0));
        }
}
