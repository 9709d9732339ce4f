/*
 * Gives obstacles one shared route from a contact to a death, plus repairs for bad designer
 * values. EnteringSneaker turns a collider into a sneaker or null, and Loosen and the kill
 * functions accept that null. KillAtEndOfFrame waits and checks again before it calls Kill, which
 * picks the computer's or the player's death call. The Check functions change the value in place,
 * so a caller can use its field straight afterwards.
 */
#include "game/world/ObsticleRules.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"

namespace ObsticleRules {

Sneaker* EnteringSneaker(eng::Collider& other) {
    if (!GameController::IsGameStarted()) return nullptr;
    GameObject* go = other.GetGameObject();
    if (!go || !go->HasTag("BootsTrigger")) return nullptr;
    Transform* parent = other.GetTransform()->Parent();
    // The tagged volume sits on a child, so the Sneaker component is looked up on its parent.
    return parent ? parent->GetGameObject()->GetComponent<Sneaker>() : nullptr;
}

void Loosen(Sneaker* sneaker) {
    if (!sneaker) return;
    if (eng::RigidBody* body = sneaker->RigidBody.Get())
        body->SetConstraints(eng::kConstraintsNone);
}

void Kill(Sneaker* sneaker, bool push) {
    if (!sneaker) return;
    if (push)
        if (eng::RigidBody* body = sneaker->RigidBody.Get())
            body->AddForce(Vector3{0, 0, kPushImpulse}, eng::ForceMode::Impulse);
    // A sneaker without a walker takes the player's route here.
    const SneakersParent* walker = sneaker->MyParent.Get();
    if (walker && walker->IsAI)
        GameController::AiDead(sneaker, false, nullptr);
    else
        GameController::Dead(sneaker, false, nullptr);
}

Routine KillAtEndOfFrame(Ref<Sneaker> sneaker) {
    // Sneakers are pooled: by the end of the frame this one may serve another walker.
    const Ref<SneakersParent> walker = sneaker ? sneaker->MyParent : Ref<SneakersParent>();
    co_await EndOfFrame{};
    Sneaker* s = sneaker.Get();
    // If walker A's sneaker was pooled and handed to walker B within this frame, MyParent differs
    // and B is spared.
    if (!s || s->InPool || !walker || s->MyParent.Get() != walker.Get()) co_return;
    // The race may have ended in the frame of the contact (a walker crossed the finish):
    // nobody dies on an end screen.
    if (!GameController::IsGameStarted()) co_return;
    Kill(s, false);
}

void LogShortPause(const GameObject& obstacle) {
    Log::Info("Время пауры меньше времени шейка (" + obstacle.Name() + ")");
}

std::string NodePath(const GameObject& node) {
    std::string path = node.Name();
    // Names are put in front while climbing: Blade, then Saw/Blade, then Level/Saw/Blade.
    for (const Transform* t = node.GetTransform()->Parent(); t; t = t->Parent())
        path = t->GetGameObject()->Name() + "/" + path;
    return path;
}

namespace {
bool FiniteFloat(float v) {
    return std::isfinite(v);
}
std::string Where(const Component& owner, const char* field) {
    return std::string(owner.TypeName()) + " " + NodePath(*owner.GetGameObject()) + ": " + field;
}
}  // namespace

void CheckTime(const Component& owner, const char* field, float& value, float fallback) {
    // 0 passes; -0.5, infinity and NaN are replaced by the fallback.
    if (FiniteFloat(value) && value >= 0) return;
    Log::Error(Where(owner, field) + " must be a finite time of at least 0 s; " +
               std::to_string(fallback) + " kept");
    value = fallback;
}

void CheckVector(const Component& owner, const char* field, Vector3& value, Vector3 fallback) {
    // One bad component replaces the whole vector, its good ones included.
    if (FiniteFloat(value.x) && FiniteFloat(value.y) && FiniteFloat(value.z)) return;
    Log::Error(Where(owner, field) + " must be finite; the default kept");
    value = fallback;
}

}  // namespace ObsticleRules
