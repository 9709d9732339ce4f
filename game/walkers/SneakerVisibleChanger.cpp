/*
 * Dresses one sneaker from a growing list of built models, switching on the one the reward's mesh
 * names. Model changes go through ShowModel, which looks the name up, calls Build when it is
 * missing, hides the rest and reapplies the stored emission colour. Shop selections arrive through
 * a PlayerData event from Awake until OnDestroy and count only for a sneaker whose walker is not
 * AI. _current is an index into _models, so entries are appended and stay in place.
 */
#include "game/walkers/SneakerVisibleChanger.h"

#include <filesystem>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/PlayerData.h"
#include "game/progression/RewardManager.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"

HOPLANE_REGISTER_COMPONENT(SneakerVisibleChanger)

namespace {
const char* const kMainTex = "_MainTex";
const char* const kIntensity = "_Intensity";
const char* const kUpper = "Upper";
const std::vector<std::shared_ptr<eng::Material>> kNoMaterials;
}  // namespace

void SneakerVisibleChanger::Reflect(FieldList<SneakerVisibleChanger>& f) {
    f.Field("_meshFilter", &SneakerVisibleChanger::_meshFilter)
        .Field("_sneaker", &SneakerVisibleChanger::_sneaker);
}

void SneakerVisibleChanger::Awake() {
    if (!_meshFilter) _meshFilter = GetTransform();
    // Models already in the template count as built (their own material copies made now).
    if (Transform* holder = _meshFilter.Get())
        for (Transform* child : holder->Children()) {
            Model m;
            m.name = child->GetGameObject()->Name();
            m.object = child->GetGameObject();
            std::vector<eng::MeshRenderer*> renderers;
            child->GetGameObject()->GetComponentsInChildren(renderers, true);
            for (eng::MeshRenderer* r : renderers) m.materials.push_back(r->GetMaterial());
            _models.push_back(std::move(m));
        }
    // The first active model counts as the worn one; with none active _current stays -1 and
    // CurrentMaterials gives an empty list.
    for (std::size_t i = 0; i < _models.size(); ++i)
        if (_models[i].object && _models[i].object->ActiveSelf()) {
            _current = static_cast<int>(i);
            _currentModel = _models[i].name;
            break;
        }
    _sneakerSelectedChanged = PlayerData::SneakerSelectedChanged.Listen(
        this, &SneakerVisibleChanger::SelectedSneakerChanged);
    IsSubscribe = true;
    SelectedSneakerChanged(PlayerData::SneakerSelected());
}

void SneakerVisibleChanger::Start() {
    FirstFrameApply();
}

void SneakerVisibleChanger::OnDestroy() {
    _sneakerSelectedChanged.Reset();
    IsSubscribe = false;
}

void SneakerVisibleChanger::FirstFrameApply() {
    const ::Sneaker* s = _sneaker.Get();
    const SneakersParent* walker = s ? s->MyParent.Get() : nullptr;
    if (!s || (walker && !walker->IsAI)) SelectedSneakerChanged(PlayerData::SneakerSelected());
}

void SneakerVisibleChanger::SelectedSneakerChanged(RewardKey key) {
    const Reward* reward =
        RewardManager::Rewards().count(key) ? RewardManager::GetReward(key) : nullptr;
    if (!reward || reward->RewardType() != RewardType::Sneaker) return;
    const ::Sneaker* s = _sneaker.Get();
    const SneakersParent* walker = s ? s->MyParent.Get() : nullptr;
    if (!walker || walker->IsAI) return;
    ShowModel(*reward);
}

// The first call changes nothing for a sneaker without a walker or with an AI one, so the second
// dresses it without looking at the walker.
void SneakerVisibleChanger::OnGetInPool() {
    FirstFrameApply();
    ApplyUnconditionally(PlayerData::SneakerSelected());
}

void SneakerVisibleChanger::ApplyUnconditionally(RewardKey key) {
    if (!RewardManager::Rewards().count(key)) return;
    if (const Reward* reward = RewardManager::GetReward(key)) ShowModel(*reward);
}

// The new model goes to the end of _models, and ShowModel relies on that for its index. The
// returned pointer holds only until the next push_back, which may move the entries. Null means no
// holder, an empty name or a template that gave no object.
SneakerVisibleChanger::Model* SneakerVisibleChanger::Build(const std::string& name) {
    Transform* holder = _meshFilter.Get();
    if (!holder || name.empty()) return nullptr;
    std::shared_ptr<const Template> tmpl = Templates::Load(name);
    if (!tmpl) return nullptr;
    GameObject* go = Templates::Instantiate(tmpl, holder);
    if (!go) return nullptr;
    go->GetTransform()->SetLocalPosition(Vector3::Zero());
    go->GetTransform()->SetLocalRotation(Quaternion::Identity());
    Model m;
    m.name = name;
    m.object = go;
    std::vector<eng::MeshRenderer*> renderers;
    go->GetComponentsInChildren(renderers, true);
    // The emission tints the upper (the renderer named "Upper") and whatever shares its
    // material; a model without an upper is tinted whole. One copy per shared material.
    std::shared_ptr<eng::Material> upper;
    for (eng::MeshRenderer* r : renderers)
        if (r->GetGameObject()->Name() == kUpper) upper = r->SharedMaterial();
    std::vector<std::shared_ptr<eng::Material>> originals;
    for (eng::MeshRenderer* r : renderers) {
        const std::shared_ptr<eng::Material> original = r->SharedMaterial();
        if (upper && original != upper) continue;
        // originals and m.materials grow together, so one index serves both. With no upper and
        // renderers using A, B, A, the third finds A at index 0 and shares the first copy.
        std::size_t i = 0;
        while (i < originals.size() && originals[i] != original) ++i;
        if (i == originals.size()) {
            originals.push_back(original);
            m.materials.push_back(original ? original->Copy() : std::make_shared<eng::Material>());
        }
        r->SetSharedMaterial(m.materials[i]);
    }
    _models.push_back(std::move(m));
    return &_models.back();
}

bool SneakerVisibleChanger::ShowModel(const Reward& reward) {
    const std::string& name = reward.Mesh();
    int index = -1;
    // An entry whose object is gone does not match, so its name is built again.
    for (std::size_t i = 0; i < _models.size(); ++i)
        if (_models[i].name == name && _models[i].object) index = static_cast<int>(i);
    if (index < 0) {
        // Building comes before any switching, so a failed build leaves the worn model as it was.
        // With two entries in the list the new one gets index 2.
        if (!Build(name)) return false;
        index = static_cast<int>(_models.size()) - 1;
    }
    for (std::size_t i = 0; i < _models.size(); ++i)
        if (GameObject* go = _models[i].object.Get()) go->SetActive(static_cast<int>(i) == index);
    // Must be set before SetIntensity below, which reaches the new model's materials through
    // _current.
    _current = index;
    _currentModel = name;
    // A texture is applied only when one ships; the shipped models carry their colours.
    // The texture cache checks the name before the disk and remembers a refusal.
    if (!reward.Texture().empty())
        if (std::shared_ptr<eng::Texture> tex = eng::Texture::Load(reward.Texture(), true))
            for (const auto& m : _models[index].materials) m->SetTexture(kMainTex, tex);
    SetIntensity(_intensity);
    return true;
}

const std::vector<std::shared_ptr<eng::Material>>& SneakerVisibleChanger::CurrentMaterials() const {
    // The reference points into _models or to the shared empty list. A later Build can move the
    // entries, so fetch it again after ShowModel.
    if (_current < 0 || _current >= static_cast<int>(_models.size())) return kNoMaterials;
    return _models[_current].materials;
}

void SneakerVisibleChanger::SetIntensity(Color color) {
    // Stored even when no model is worn; ShowModel writes it to the next one.
    _intensity = color;
    for (const auto& m : CurrentMaterials())
        if (m) m->SetColor(kIntensity, color);
}
