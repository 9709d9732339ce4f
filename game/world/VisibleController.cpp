/*
 * Copies the poses of three shared animators onto the registered edibles that lie within reach of
 * a camera or a sneaker. An edible leaving the pool gets a record in the registry of its kind and
 * an entry in the unplaced list; the next physics step files that entry under a cell or among the
 * movers. The step then gathers spans of x, merges them and visits only the cells and movers they
 * touch. Record and entry point at each other by index, so whatever moves one must correct the
 * other. All state is static, and Init has to subscribe the handlers before anything arrives.
 */
#include "game/world/VisibleController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/core/ApplicationObserver.h"
#include "game/world/Apple.h"
#include "game/world/AppleChanger.h"
#include "game/world/Crystal.h"
#include "game/world/EdibleAnimators.h"
#include "game/world/Key.h"
#include "game/world/Shit.h"

namespace {

// The edibles copy the shared animators' pose. A write moves the edible's trigger in the
// physics world, so a pose that did not change is not written.
void SetScale(Transform* t, Vector3 s) {
    // The compare is exact, so the smallest change is written, and a NaN component, which never
    // equals itself, is written every time.
    const Vector3 now = t->LocalScale();
    if (now.x != s.x || now.y != s.y || now.z != s.z) t->SetLocalScale(s);
}

void SetRotation(Transform* t, Quaternion q) {
    const Quaternion now = t->LocalRotation();
    if (now.x != q.x || now.y != q.y || now.z != q.z || now.w != q.w) t->SetLocalRotation(q);
}

// Stretches of x in reach this step, merged. A level has a few walkers of two sneakers.
struct Span {
    float lo, hi;
};
// Cameras may take at most half of these, which leaves at least 16 for sneakers.
constexpr std::size_t kMaxSpans = 32;

}  // namespace

// ---------------------------------------------------------------- registries

namespace {
// No registry grows this long, so an empty place also fails the bounds test in IndexIn.
constexpr std::uint32_t kNotListed = 0xffffffffu;

// Where each registered edible of a kind sits in its registry, by handle slot, so that
// a level's hundreds of edibles register and leave in constant time each. An entry is
// only a hint: it counts when the registry holds that very handle there.
template <class T>
std::vector<std::uint32_t>& PlacesOf() {
    // There is one table for each edible type. Places are not cleared when an edible leaves or on
    // Reset, so they must be read through IndexIn, which rejects the stale ones.
    static std::vector<std::uint32_t> places;
    return places;
}

template <class List, class T>
std::size_t IndexIn(const List& list, const T* item) {
    const eng::ObjectHandle h = static_cast<const eng::Object*>(item)->Handle();
    const std::vector<std::uint32_t>& places = PlacesOf<T>();
    if (h.index >= places.size()) return kNotListed;
    const std::uint32_t i = places[h.index];
    if (i >= list.size()) return kNotListed;
    const eng::ObjectHandle there = list[i].edible.Handle();
    // Slot and generation must both match: a slot can be reused by a later object, and a stale
    // place can point at another edible that was moved there.
    return there.index == h.index && there.generation == h.generation ? i : kNotListed;
}
}  // namespace

// A cell number must already lie within _cells. The two special values are the lowest ints and are
// tested first, because subtracting _cellBase from them could overflow. The reference is good only
// until _cells grows.
std::vector<VisibleController::Entry>& VisibleController::Holder(int cell) {
    if (cell == kUnplaced) return _unplaced;
    if (cell == kMover) return _movers;
    return _cells[static_cast<std::size_t>(cell - _cellBase)];
}

// Returned by reference so that Detach and File can rewrite the record; the entry's index must be
// valid in its registry.
int& VisibleController::CellOf(const Entry& e) {
    const auto i = static_cast<std::size_t>(e.index);
    switch (e.kind) {
        case Kind::Apple:
            return _apples[i].cell;
        case Kind::Shit:
            return _shits[i].cell;
        case Kind::Crystal:
            return _crystals[i].cell;
        default:
            return _keys[i].cell;
    }
}

int& VisibleController::SlotOf(const Entry& e) {
    const auto i = static_cast<std::size_t>(e.index);
    switch (e.kind) {
        case Kind::Apple:
            return _apples[i].slot;
        case Kind::Shit:
            return _shits[i].slot;
        case Kind::Crystal:
            return _crystals[i].slot;
        default:
            return _keys[i].slot;
    }
}

// Null when the edible no longer resolves. CellFor then makes the entry a mover, and the step
// passes over it.
Transform* VisibleController::TransformOf(const Entry& e) {
    const auto i = static_cast<std::size_t>(e.index);
    const Component* c = nullptr;
    switch (e.kind) {
        case Kind::Apple:
            c = _apples[i].edible.Get();
            break;
        case Kind::Shit:
            c = _shits[i].edible.Get();
            break;
        case Kind::Crystal:
            c = _crystals[i].edible.Get();
            break;
        default:
            c = _keys[i].edible.Get();
            break;
    }
    return c ? c->GetTransform() : nullptr;
}

// Takes the entry out of what holds it; the last entry there takes its slot.
void VisibleController::Detach(const Entry& e) {
    const int slot = SlotOf(e);
    std::vector<Entry>& holder = Holder(CellOf(e));
    // With four entries and slot 1 leaving, entry 3 moves to slot 1 and its record is told so. If
    // the leaving entry is itself the last, the copy is onto itself and nobody is renumbered. The
    // detached record keeps its old cell and slot, so the caller must file it again or drop it.
    holder[static_cast<std::size_t>(slot)] = holder.back();
    holder.pop_back();
    if (static_cast<std::size_t>(slot) < holder.size())
        SlotOf(holder[static_cast<std::size_t>(slot)]) = slot;
}

// The entry must not be held anywhere else. The cells cover one unbroken range: filing 5 into none
// gives base 5 and one cell, then 3 adds two in front and sets base 3, then 8 grows the range to
// six cells.
void VisibleController::File(const Entry& e, int cell) {
    if (cell != kUnplaced && cell != kMover) {
        if (_cells.empty()) _cellBase = cell;
        if (cell < _cellBase) {
            // Room in front: every filed entry keeps its cell number.
            _cells.insert(_cells.begin(), static_cast<std::size_t>(_cellBase - cell), {});
            _cellBase = cell;
        }
        if (static_cast<std::size_t>(cell - _cellBase) >= _cells.size())
            _cells.resize(static_cast<std::size_t>(cell - _cellBase) + 1);
    }
    // Looked up only after the cells have grown, since growing may move them and leave an earlier
    // reference dangling.
    std::vector<Entry>& holder = Holder(cell);
    CellOf(e) = cell;
    SlotOf(e) = static_cast<int>(holder.size());
    holder.push_back(e);
}

template <class T>
void VisibleController::Register(std::vector<Registered<T>>& list, Kind kind, T* item) {
    if (!item) return;
    if (IndexIn(list, item) != kNotListed) return;
    const eng::ObjectHandle h = static_cast<const eng::Object*>(item)->Handle();
    std::vector<std::uint32_t>& places = PlacesOf<T>();
    // At least doubling keeps resizes rare as slot numbers rise: slot 100 with 64 places gives
    // 128. New places start as not listed.
    if (h.index >= places.size())
        places.resize(std::max<std::size_t>(h.index + 1, places.size() * 2), kNotListed);
    // Equal to the index the record gets from the push below, so it has to be read before the list
    // grows.
    places[h.index] = static_cast<std::uint32_t>(list.size());
    list.push_back({Ref<T>(item), kUnplaced, -1});
    // Filed by its position at the next step: the slot places it after taking it.
    File({kind, static_cast<int>(list.size() - 1)}, kUnplaced);
}

template <class T>
void VisibleController::Unregister(std::vector<Registered<T>>& list, T* item) {
    if (!item) return;
    const std::size_t i = IndexIn(list, item);
    if (i == kNotListed) return;
    const Kind kind = std::is_same_v<T, Apple>     ? Kind::Apple
                      : std::is_same_v<T, Shit>    ? Kind::Shit
                      : std::is_same_v<T, Crystal> ? Kind::Crystal
                                                   : Kind::Key;
    // Done while the registry is still intact: Detach reads this record's cell and slot, and may
    // correct the record of the entry that fills the hole.
    Detach({kind, static_cast<int>(i)});
    const std::size_t last = list.size() - 1;
    // With five records and index 1 leaving, record 4 moves to 1. Its entry and its place must
    // both change from 4 to 1, or the step would animate the wrong record and IndexIn would no
    // longer find the edible.
    if (i != last) {
        list[i] = std::move(list[last]);
        // The moved edible's entry follows it to its new index.
        Holder(list[i].cell)[static_cast<std::size_t>(list[i].slot)].index = static_cast<int>(i);
        const eng::ObjectHandle moved = list[i].edible.Handle();
        if (moved.index < PlacesOf<T>().size())
            PlacesOf<T>()[moved.index] = static_cast<std::uint32_t>(i);
    }
    list.pop_back();
}

// HearEdibles attaches these eight handlers. A repeated add or an unmatched removal changes
// nothing, because Register skips a listed edible and Unregister an unlisted one.
void VisibleController::AddedApple(Apple* apple) {
    Register(_apples, Kind::Apple, apple);
}
void VisibleController::RemoveApple(Apple* apple) {
    Unregister(_apples, apple);
}
void VisibleController::AddedShit(Shit* shit) {
    Register(_shits, Kind::Shit, shit);
}
void VisibleController::RemoveShit(Shit* shit) {
    Unregister(_shits, shit);
}
void VisibleController::AddCrystal(Crystal* crystal) {
    Register(_crystals, Kind::Crystal, crystal);
}
void VisibleController::RemoveCrystal(Crystal* crystal) {
    Unregister(_crystals, crystal);
}
void VisibleController::AddedKey(Key* key) {
    Register(_keys, Kind::Key, key);
}
void VisibleController::RemoveKey(Key* key) {
    Unregister(_keys, key);
}

// ---------------------------------------------------------------- filing

// The cell of an edible placed under the eat container (it stays where its slot put it);
// anything else may ride a moving platform or a lift and is a mover.
int VisibleController::CellFor(Transform* t, bool* mover) {
    *mover = true;
    // The mover flag is already true here, so each early return below leaves it right.
    const Transform* eat = ApplicationObserver::EatContainer();
    if (!t || !eat) return kMover;
    bool under = false;
    for (const Transform* p = t->Parent(); p && !under; p = p->Parent()) under = p == eat;
    const float x = t->Position().x;
    // Written as a negation so that a NaN position also becomes a mover. The limit keeps the cell
    // number within about 250,000 either way, which an int holds.
    if (!under || !(std::fabs(x) < kFiledRange)) return kMover;
    // Floor, not truncation: -1 goes to cell -1 and 1 to cell 0, where truncating would put both
    // in cell 0.
    const int cell = static_cast<int>(std::floor(x / kCellWidth));
    // A level spread wider than the cells allow (hostile data) files the stragglers as movers.
    if (!_cells.empty()) {
        // The range the cells would cover with this one added. With cells 0 to 99 filed, cell 4095
        // still fits, while 4096 would need 4097 cells and is refused.
        const int lo = std::min(cell, _cellBase);
        const int hi = std::max(cell + 1, _cellBase + static_cast<int>(_cells.size()));
        if (hi - lo > kMaxCells) return kMover;
    }
    *mover = false;
    return cell;
}

// The position is read once here; a filed edible is not moved to another cell afterwards. File
// puts the entry in a cell or among the movers, so the list shrinks each turn and the loop ends.
void VisibleController::PlaceUnplaced() {
    while (!_unplaced.empty()) {
        // A copy, because Detach removes the element it came from.
        const Entry e = _unplaced.back();
        bool mover = true;
        const int cell = CellFor(TransformOf(e), &mover);
        Detach(e);
        File(e, mover ? kMover : cell);
    }
}

// ---------------------------------------------------------------- the step

namespace {

// The stretch of x a camera can show: its view pyramid cut at the fog's end or its far
// plane (past the fog's end a mesh is all fog), widened by the margin for the camera's
// move before the next frame.
Span CameraSpan(const eng::Camera* camera, float fogEnd) {
    const Transform* t = camera->GetTransform();
    const Vector3 p = t->Position();
    const float farPlane = camera->FarClipPlane;
    // An infinite or non-positive far plane sets no limit. Fog ending at 60 with a far plane at
    // 100 gives a depth of 60.
    const float depth =
        std::isfinite(farPlane) && farPlane > 0 ? std::min(fogEnd, farPlane) : fogEnd;
    const float reach = depth + VisibleController::kCameraMargin;
    const float fov = camera->VerticalFieldOfView();
    const float aspect = camera->Aspect();
    // Without a usable aspect the width of view is unknown, so the span is simply the depth plus
    // margin to both sides.
    if (!(aspect > 0) || !std::isfinite(aspect)) return {p.x - reach, p.x + reach};
    const float up = depth * std::tan(fov * 0.5f * 3.14159265f / 180.0f);
    const float right = up * aspect;
    const Vector3 f = t->Forward() * depth, u = t->Up() * up, r = t->Right() * right;
    // The span starts at the camera itself, the tip of the pyramid. The pyramid is convex, so its
    // extremes in x lie at the tip or at one of the four far corners. A camera at x 10 looking
    // straight across x, with depth 60, a 60 degree view and aspect 2, reaches 69.3 each way, so
    // -65.3 to 85.3 with the margin.
    Span s{p.x, p.x};
    for (const float su : {-1.0f, 1.0f})
        for (const float sr : {-1.0f, 1.0f}) {
            const float x = p.x + f.x + su * u.x + sr * r.x;
            s.lo = std::min(s.lo, x);
            s.hi = std::max(s.hi, x);
        }
    s.lo -= VisibleController::kCameraMargin;
    s.hi += VisibleController::kCameraMargin;
    return s;
}

}  // namespace

void VisibleController::Init() {
    _mainCamera = eng::Camera::Main();
    // Removing before adding, here and for the edibles below, keeps a repeated Init from
    // subscribing twice.
    ApplicationObserver::MonoFixedUpdate.Remove(&VisibleController::MonoFixedUpdate);
    ApplicationObserver::MonoFixedUpdate.Add(&VisibleController::MonoFixedUpdate);
    HearEdibles(false);
    HearEdibles(true);
}

void VisibleController::HearEdibles(bool hear) {
    if (hear) {
        Apple::TakenOut.Add(&AddedApple);
        Apple::PutBack.Add(&RemoveApple);
        Shit::TakenOut.Add(&AddedShit);
        Shit::PutBack.Add(&RemoveShit);
        Crystal::TakenOut.Add(&AddCrystal);
        Crystal::PutBack.Add(&RemoveCrystal);
        Key::TakenOut.Add(&AddedKey);
        Key::PutBack.Add(&RemoveKey);
    } else {
        Apple::TakenOut.Remove(&AddedApple);
        Apple::PutBack.Remove(&RemoveApple);
        Shit::TakenOut.Remove(&AddedShit);
        Shit::PutBack.Remove(&RemoveShit);
        Crystal::TakenOut.Remove(&AddCrystal);
        Crystal::PutBack.Remove(&RemoveCrystal);
        Key::TakenOut.Remove(&AddedKey);
        Key::PutBack.Remove(&RemoveKey);
    }
}

void VisibleController::Animate(const Entry& e) {
    ++_animatedLastStep;
    const auto i = static_cast<std::size_t>(e.index);
    switch (e.kind) {
        case Kind::Apple:
            if (Apple* apple = _apples[i].edible.Get()) {
                const AppleChanger* holder = apple->AppleChanger.Get();
                if (holder && holder->WaitDestroy) return;  // left to its eating animation
                SetScale(apple->GetTransform(), _eatBounce);
            }
            return;
        case Kind::Shit:
            if (Shit* shit = _shits[i].edible.Get(); shit && !shit->WaitDestroy)
                SetScale(shit->GetTransform(), _eatBounce);
            return;
        // Crystals and keys take only a rotation; their scale is left alone.
        case Kind::Crystal:
            if (Crystal* crystal = _crystals[i].edible.Get())
                SetRotation(crystal->GetTransform(), _crystalRotator);
            return;
        case Kind::Key:
            if (Key* key = _keys[i].edible.Get()) SetRotation(key->GetTransform(), _keyRotator);
            return;
    }
}

void VisibleController::MonoFixedUpdate(float dt) {
    (void)dt;
    // Read once before any entry is visited, so all edibles written in this step share one pose.
    _eatBounce = EatBouncer::GetScale();
    _crystalRotator = CrystalRotator::GetRotation();
    _keyRotator = KeyRotator::GetRotation();
    _animatedLastStep = 0;
    // Must come before the cells are walked, so that an edible registered since the last step can
    // be animated in this one.
    PlaceUnplaced();

    // What is in reach: every camera's sight up to the fog's end, and every sneaker.
    const float fogEnd = eng::RenderSettings::FogEndDistance;
    // Without fog that ends at a finite distance, nothing far off is hidden and everything counts
    // as in reach.
    const bool fogHides = eng::RenderSettings::Fog && std::isfinite(fogEnd) && fogEnd > 0;
    std::array<Span, kMaxSpans> spans;
    std::size_t count = 0;
    bool all = ReachEverything || !fogHides;
    if (!all) {
        for (const eng::Camera* camera : eng::Camera::AllCameras()) {
            if (!camera->Enabled()) continue;
            if (count == spans.size() / 2) {
                all = true;  // more cameras than expected: look at everything
                break;
            }
            spans[count++] = CameraSpan(camera, fogEnd);
        }
        all = all || count == 0;  // nothing draws: as before, everything
    }
    if (!all) {
        static_assert(SneakerReach::kMax == kMaxSpans);
        SneakerReach reach;
        // Two cameras leave room for 30 sneakers; one more sets _full. The room never exceeds
        // kMax, so Add stays inside its array.
        reach._room = spans.size() - count;
        MeasureReach.Raise(reach);
        all = reach._full;  // more sneakers than expected: look at everything
        for (std::size_t k = 0; k < reach._count && !all; ++k)
            spans[count++] = {reach._x[k] - kSneakerReach, reach._x[k] + kSneakerReach};
        // A NaN bound would break the ordering std::sort relies on, and a bound that is not finite
        // says nothing about reach, so the step falls back to everything.
        for (std::size_t k = 0; k < count && !all; ++k)
            all = !(std::isfinite(spans[k].lo) && std::isfinite(spans[k].hi));
    }
    if (all) {
        for (std::vector<Entry>& cell : _cells)
            for (const Entry& e : cell) Animate(e);
        for (const Entry& e : _movers) Animate(e);
        return;
    }
    std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Span& a, const Span& b) { return a.lo < b.lo; });
    // Sorted by start, a span can only join the latest merged one: 0 to 10, 8 to 20 and 30 to 40
    // become 0 to 20 and 30 to 40. The merge works in place because merged never passes k.
    std::size_t merged = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (merged > 0 && spans[k].lo <= spans[merged - 1].hi)
            spans[merged - 1].hi = std::max(spans[merged - 1].hi, spans[k].hi);
        else
            spans[merged++] = spans[k];
    }
    // With no cells the base is 0 and the last cell works out as -1, so the loop below does not
    // run.
    const int cellEnd = _cellBase + static_cast<int>(_cells.size());
    for (std::size_t k = 0; k < merged; ++k) {
        // Clamping keeps the conversion to int in range and loses no filed edible, since none lies
        // beyond kFiledRange.
        const float lo = std::clamp(spans[k].lo, -kFiledRange, kFiledRange);
        const float hi = std::clamp(spans[k].hi, -kFiledRange, kFiledRange);
        // Cells count whole: a span from 5 to 17 visits cells 1 to 4, which cover 4 to 20. Two
        // spans that meet in one cell both visit it, and the second only sets the same pose again.
        const int first = std::max(_cellBase, static_cast<int>(std::floor(lo / kCellWidth)));
        const int last = std::min(cellEnd - 1, static_cast<int>(std::floor(hi / kCellWidth)));
        for (int c = first; c <= last; ++c)
            for (const Entry& e : _cells[static_cast<std::size_t>(c - _cellBase)]) Animate(e);
    }
    for (const Entry& e : _movers) {
        const Transform* t = TransformOf(e);
        if (!t) continue;
        const float x = t->Position().x;
        // A position that is not finite cannot be compared with a span, so such a mover is
        // animated rather than left out.
        bool near = !std::isfinite(x);
        for (std::size_t k = 0; k < merged && !near; ++k)
            near = x >= spans[k].lo && x <= spans[k].hi;
        if (near) Animate(e);
    }
}

void VisibleController::Reserve(std::size_t more) {
    auto room = [more](auto& list) {
        // Reserves only when short: with 200 listed and room for 256, 50 more changes nothing,
        // while 100 more reserves 300.
        if (list.capacity() < list.size() + more) list.reserve(list.size() + more);
    };
    room(_apples);
    room(_shits);
    room(_crystals);
    room(_keys);
    room(_unplaced);
    room(_movers);
}

// Registries and holders are emptied together, because their indices mean nothing without each
// other. The edible handlers are detached too, so Init must run again before new edibles are
// heard.
void VisibleController::Reset() {
    _apples.clear();
    _shits.clear();
    _crystals.clear();
    _keys.clear();
    _cells.clear();
    _cellBase = 0;
    _movers.clear();
    _unplaced.clear();
    _mainCamera.Reset();
    _eatBounce = Vector3::One();
    _crystalRotator = Quaternion::Identity();
    _keyRotator = Quaternion::Identity();
    _animatedLastStep = 0;
    ReachEverything = false;
    MeasureReach.Clear();
    HearEdibles(false);
}
