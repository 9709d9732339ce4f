/*
 * Keeps a list of live edibles for each kind and, at each physics step, gives them a common pose:
 * apples and shits take the bounce scale, crystals and keys a rotation. Init hooks the step to the
 * hub, and until then registered edibles are only stored. All state is static, so the lists last
 * until the removers or Reset empty them.
 */
#include "game/walkers/VisibleController.h"

#include "engine/render/Camera.h"
#include "game/core/ApplicationObserver.h"
#include "game/walkers/Apple.h"
#include "game/walkers/AppleChanger.h"
#include "game/walkers/Crystal.h"
#include "game/walkers/EdibleAnimators.h"
#include "game/walkers/Key.h"
#include "game/walkers/Shit.h"

namespace {

template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    if (!item) return;
    // Remove stops at its first match, so an item stored twice would go on being animated after
    // its removal.
    for (const Ref<T>& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == item) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// The edibles copy the shared animators' pose. A write moves the edible's trigger in the
// physics world, so a pose that did not change is not written.
void SetScale(Transform* t, Vector3 s) {
    const Vector3 now = t->LocalScale();
    if (now.x != s.x || now.y != s.y || now.z != s.z) t->SetLocalScale(s);
}

// The comparison is exact per component: q and -q turn an object the same way but count as
// different, so that change is written.
void SetRotation(Transform* t, Quaternion q) {
    const Quaternion now = t->LocalRotation();
    if (now.x != q.x || now.y != q.y || now.z != q.z || now.w != q.w) t->SetLocalRotation(q);
}

}  // namespace

void VisibleController::AddedApple(Apple* apple) {
    Add(_apples, apple);
}
void VisibleController::RemoveApple(Apple* apple) {
    Remove(_apples, apple);
}
void VisibleController::AddedShit(Shit* shit) {
    Add(_shits, shit);
}
void VisibleController::RemoveShit(Shit* shit) {
    Remove(_shits, shit);
}
void VisibleController::AddCrystal(Crystal* crystal) {
    Add(_crystals, crystal);
}
void VisibleController::RemoveCrystal(Crystal* crystal) {
    Remove(_crystals, crystal);
}
void VisibleController::AddedKey(Key* key) {
    Add(_keys, key);
}
void VisibleController::RemoveKey(Key* key) {
    Remove(_keys, key);
}

void VisibleController::Init() {
    if (eng::Camera* camera = eng::Camera::Main()) _mainCamera = camera->GetTransform();
    // Removing first keeps a repeated Init from hooking the step twice.
    ApplicationObserver::MonoFixedUpdate.Remove(&VisibleController::MonoFixedUpdate);
    ApplicationObserver::MonoFixedUpdate.Add(&VisibleController::MonoFixedUpdate);
}

void VisibleController::MonoFixedUpdate(float dt) {
    (void)dt;
    _eatBounce = EatBouncer::GetScale();
    _crystalRotator = CrystalRotator::GetRotation();
    _keyRotator = KeyRotator::GetRotation();
    for (const Ref<Apple>& ref : _apples) {
        Apple* apple = ref.Get();
        // A dead ref is skipped, not erased, so ApplesCount still includes it. The lists must not
        // grow or shrink inside these loops, as that would invalidate their iterators.
        if (!apple) continue;
        const AppleChanger* holder = apple->AppleChanger.Get();
        if (holder && holder->WaitDestroy) continue;  // left to its eating animation
        SetScale(apple->GetTransform(), _eatBounce);
    }
    for (const Ref<Shit>& ref : _shits)
        if (Shit* shit = ref.Get(); shit && !shit->WaitDestroy)
            SetScale(shit->GetTransform(), _eatBounce);
    for (const Ref<Crystal>& ref : _crystals)
        if (Crystal* crystal = ref.Get()) SetRotation(crystal->GetTransform(), _crystalRotator);
    for (const Ref<Key>& ref : _keys)
        if (Key* key = ref.Get()) SetRotation(key->GetTransform(), _keyRotator);
}

// The hub hook stays in place: later steps walk empty lists until something registers again.
void VisibleController::Reset() {
    _apples.clear();
    _shits.clear();
    _crystals.clear();
    _keys.clear();
    _mainCamera.Reset();
    _eatBounce = Vector3::One();
    _crystalRotator = Quaternion::Identity();
    _keyRotator = Quaternion::Identity();
}
