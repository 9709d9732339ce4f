#include "game/camera/DeathTumble.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/ModelEnum.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/SneakersParent.h"

HOPLANE_REGISTER_COMPONENT(DeathTumble)

namespace {

// A copy of a body model ("GooseBody", "BoyBody"), parked, painted with a material of its
// own so the dead walker's colour can be put on it. The parts above `neck` (the model's
// own height where its head sits on it) hang limp.
void MakeSlot(DeathTumble::Slot& s, const char* model, Vector3 neck, Transform* parent) {
    auto tmpl = Templates::Load(model);
    if (!tmpl) return;
    GameObject* body = Templates::Instantiate(tmpl, parent);
    if (!body) return;
    body->SetActive(false);
    s.body = body;
    auto base = eng::Materials::Get(model);
    s.paint = base ? base->Copy() : nullptr;
    std::vector<eng::MeshRenderer*> renderers;
    body->GetComponentsInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers)
        if (s.paint && r->SharedMaterial() && r->SharedMaterial()->Name == model)
            r->SetSharedMaterial(s.paint);
    s.neck = neck;
    for (Transform* part : body->GetTransform()->Children())
        if (part->LocalPosition().y > neck.y)
            s.head.push_back({Ref<Transform>(part), part->LocalPosition(), part->LocalRotation()});
}

// The body model's node under a walker's body object ("Body/Model"), or null.
Transform* ModelOf(GameObject* bodyRoot) {
    if (!bodyRoot || !bodyRoot->ActiveSelf()) return nullptr;
    return bodyRoot->GetTransform()->Find("Body/Model");
}

}  // namespace

void DeathTumble::Awake() {
    // At the top of the scene: under the camera they would move with it between frames.
    for (Slot& s : _goose) MakeSlot(s, "GooseBody", {0.26f, 0.32f, 0}, nullptr);
    for (Slot& s : _boy) MakeSlot(s, "BoyBody", {0, 0.3f, 0}, nullptr);
    _died = Reviver::WalkerDied.Listen(this, &DeathTumble::WalkerDied);
    _monoUpdate = ApplicationObserver::MonoUpdate.Listen(this, &DeathTumble::MonoUpdate);
    _gameStopped = GameController::GameStopped.Listen(this, &DeathTumble::HideAll);
    _restart = LevelGenerator::LevelRestart.Listen(this, &DeathTumble::HideAll);
}

void DeathTumble::OnDestroy() {
    for (auto* set : {&_goose, &_boy})
        for (Slot& s : *set)
            if (GameObject* b = s.body.Get()) Scene::Destroy(b);
    _died.Reset();
    _monoUpdate.Reset();
    _gameStopped.Reset();
    _restart.Reset();
}

int DeathTumble::Active() const {
    int n = 0;
    for (const auto* set : {&_goose, &_boy})
        for (const Slot& s : *set) n += s.time >= 0;
    return n;
}

void DeathTumble::WalkerDied(SneakersParent* walker) {
    if (!walker) return;
    const bool goose = SneakersParent::Model == ModelEnum::Gouse;
    const bool boy = SneakersParent::Model == ModelEnum::Boy;
    if (!goose && !boy) return;  // a rope walker has no body to throw
    const Transform* model = ModelOf(goose ? walker->GouseGO() : walker->BoyGO());
    if (!model) return;
    auto& set = goose ? _goose : _boy;
    auto free = std::find_if(set.begin(), set.end(), [](const Slot& s) { return s.time < 0; });
    if (free == set.end() || !free->body.Get()) return;  // all in the air: the burst alone
    Slot& s = *free;
    const auto& own = goose ? walker->GouseMaterial() : walker->BoyMaterial();
    if (s.paint && own) {
        s.paint->SetColor(own->GetColor());
        s.paint->SetColor("_Intensity", own->GetColor("_Intensity"));
    }
    s.start = model->Position();
    s.rotation = model->Rotation();
    s.scale = model->LossyScale();
    // Knocked back the way it came, a little to its own side of the lane.
    s.velocity = kKnock;
    s.velocity.z = s.start.z >= walker->GetTransform()->Position().z ? 0.6f : -0.6f;
    s.time = 0;
    Place(s);
    s.body->SetActive(true);
}

void DeathTumble::MonoUpdate(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    for (auto* set : {&_goose, &_boy})
        for (Slot& s : *set) {
            if (s.time < 0) continue;
            s.time += dt;
            if (s.time >= kDuration || !s.body.Get()) {
                s.time = -1;
                if (GameObject* b = s.body.Get()) b->SetActive(false);
                continue;
            }
            Place(s);
        }
}

void DeathTumble::Place(Slot& s) {
    GameObject* b = s.body.Get();
    if (!b) return;
    const float t = s.time;
    Transform* tr = b->GetTransform();
    tr->SetPosition(s.start + s.velocity * t + Vector3{0, -0.5f * kGravity * t * t, 0});
    tr->SetRotation(Quaternion::Euler(kSpin * t) * s.rotation);
    // Limp: it squashes and stretches as it turns, then shrinks away.
    const float wobble = 1.0f + 0.12f * std::sin(t * 22.0f);
    const float left = std::clamp((kDuration - t) / kShrink, 0.0f, 1.0f);
    const float k = left * left;
    tr->SetLocalScale(Vector3{s.scale.x * wobble, s.scale.y / wobble, s.scale.z} * k);
    // The head flops on the neck, forth and back and to the sides, and goes still.
    const float fade = 1.0f - t / kDuration;
    const Quaternion flop = Quaternion::Euler(
        {0.5f * kFlop * std::sin(t * 11.0f) * fade, 0, kFlop * std::sin(t * 16.0f) * fade});
    for (const Limp& l : s.head)
        if (Transform* part = l.part.Get()) {
            part->SetLocalPosition(s.neck + flop * (l.position - s.neck));
            part->SetLocalRotation(flop * l.rotation);
        }
}

void DeathTumble::HideAll() {
    for (auto* set : {&_goose, &_boy})
        for (Slot& s : *set) {
            s.time = -1;
            if (GameObject* b = s.body.Get()) b->SetActive(false);
        }
}
