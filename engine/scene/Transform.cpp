/*
 * Keeps a tree of local poses and works out world matrices and rotations only when they are read.
 * Changes go through Invalidate, which marks the transform and its descendants dirty and puts the
 * watched ones in a moved list for each consumer; TakeMoved or DropMoved empties such a list.
 * Child lists may hold null holes, so detaching shifts nothing, and code that needs true indices
 * calls CompactChildren first. World-space setters convert through the parent and end in the local
 * setters.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace eng {

namespace {
// Watched transforms moved since each consumer last looked; kept storage.
std::vector<Transform*>& Moved(int list) {
    // Never freed, so a Transform destroyed during exit can still clear its slots.
    static auto* lists = new std::vector<Transform*>[Transform::kMoveLists];
    return lists[list];
}
}  // namespace

Transform::~Transform() {
    for (int i = 0; i < kMoveLists; ++i)
        if (_movedSlot[i] >= 0) Moved(i)[static_cast<std::size_t>(_movedSlot[i])] = nullptr;
}

void Transform::QueueMoved(int list) {
    // A slot of 0 or more means already queued, so a transform is in each list at most once.
    if (_watchers[list] == 0 || _movedSlot[list] >= 0) return;
    auto& moved = Moved(list);
    _movedSlot[list] = static_cast<int>(moved.size());
    moved.push_back(this);
}

void Transform::QueueMoved() {
    for (int i = 0; i < kMoveLists; ++i) QueueMoved(i);
}

void Transform::Watch(MoveList list) {
    const int i = static_cast<int>(list);
    ++_watchers[i];
    // Queued at once, so a new watcher gets the current pose without waiting for a move.
    QueueMoved(i);
}

void Transform::Unwatch(MoveList list) {
    const int i = static_cast<int>(list);
    // An entry already queued stays until the list is taken or dropped.
    if (_watchers[i] > 0) --_watchers[i];
}

void Transform::Touch(MoveList list) {
    QueueMoved(static_cast<int>(list));
}

void Transform::ReserveMoved(MoveList list, std::size_t count) {
    Moved(static_cast<int>(list)).reserve(count);
}

void Transform::TakeMoved(MoveList list, std::vector<Transform*>& out) {
    const int i = static_cast<int>(list);
    auto& moved = Moved(i);
    out.clear();
    // The caller's buffer becomes the new list, so passing the same vector each time keeps both
    // storages in use. The destructor does not reach entries in out, so use them before any of
    // those transforms is destroyed; nulls mark the ones destroyed earlier.
    out.swap(moved);
    for (Transform* t : out)
        if (t) t->_movedSlot[i] = -1;
}

void Transform::DropMoved(MoveList list) {
    const int i = static_cast<int>(list);
    auto& moved = Moved(i);
    for (Transform* t : moved)
        if (t) t->_movedSlot[i] = -1;
    moved.clear();
}

std::size_t Transform::MovedCount(MoveList list) {
    return Moved(static_cast<int>(list)).size();
}

void Transform::Invalidate() {
    // A dirty matrix and rotation mean the descendants are already dirty and counted
    // (whatever reads a pose cleans its ancestors first).
    if (_dirty && _rotationDirty) return;
    _dirty = true;
    _rotationDirty = true;
    ++_worldVersion;
    QueueMoved();
    for (Transform* c : _children)
        if (c) c->Invalidate();
}

namespace {
constexpr std::size_t kCompactAlwaysBelow = 256;  // children: closing them up is cheap
}  // namespace

void Transform::CompactChildren() const {
    if (_childHoles == 0) return;
    std::size_t w = 0;
    for (Transform* c : _children) {
        if (!c) continue;
        c->_siblingSlot = static_cast<std::uint32_t>(w);
        _children[w++] = c;
    }
    _children.resize(w);
    _childHoles = 0;
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        Matrix4 local = Matrix4::TRS(_localPosition, _localRotation, _localScale);
        // The recursion cleans the ancestors first, which the early return in Invalidate depends
        // on.
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    CompactChildren();
    return _children[static_cast<std::size_t>(index)];
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so a//b finds the same as a/b. The first child whose name
        // matches is followed, without going back to try a later one of the same name.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c && c->GetGameObject()->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform itself, which is how SetParent also refuses to make it its own
    // parent.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return GetGameObject()->RootIndex();
    _parent->CompactChildren();
    return static_cast<int>(_siblingSlot);
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    _parent->CompactChildren();
    auto& s = _parent->_children;
    s.erase(s.begin() + _siblingSlot);
    // Clamped after the erase: with children A, B, C, moving A to 3 leaves a size of 2, so it goes
    // in at 2 and the order is B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    for (std::size_t i = 0; i < s.size(); ++i) s[i]->_siblingSlot = static_cast<std::uint32_t>(i);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(_parent->ChildCount());
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    Transform* p = _parent;
    _parent = nullptr;
    auto& s = p->_children;
    // Only the last child can be popped without changing another child's slot; elsewhere a hole is
    // left.
    if (_siblingSlot + 1 == s.size()) {
        s.pop_back();
    } else {
        s[_siblingSlot] = nullptr;
        ++p->_childHoles;
    }
    if (p->_childHoles == s.size()) {  // nothing but holes left
        s.clear();
        p->_childHoles = 0;
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    ++s_hierarchyVersion;
    Vector3 worldPos;
    Quaternion worldRot;
    Matrix4 worldMatrix;
    if (keepWorld) {
        // Read before the detach, while the old parent still defines the world pose.
        worldPos = Position();
        worldRot = Rotation();
        worldMatrix = LocalToWorldMatrix();
    }
    bool wasRoot = _parent == nullptr;
    DetachFromParent();
    _parent = parent;
    if (parent) {
        // Holes make room before the list would grow, when closing them frees enough room
        // (or the list is short): a long list nearly full of live children grows instead
        // of being closed up for every child that comes in.
        auto& list = parent->_children;
        const std::size_t holes = parent->_childHoles;
        // A full list of 1000 is closed up with 250 holes or more and grows with 249; a full list
        // of 200 is closed up for a single hole.
        if (holes > 0 && list.size() == list.capacity() &&
            (list.size() < kCompactAlwaysBelow || holes * 4 >= list.size()))
            parent->CompactChildren();
        _siblingSlot = static_cast<std::uint32_t>(parent->_children.size());
        parent->_children.push_back(this);
    }
    GetGameObject()->OnParentChanged(wasRoot);
    if (keepWorld) {
        Quaternion parentRot = parent ? parent->Rotation() : Quaternion::Identity();
        _localRotation = (Quaternion::Inverse(parentRot) * worldRot).Normalized();
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        // Scale: what makes the new world matrix's column lengths match the old ones.
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        Vector3 ws = worldMatrix.LossyScale();
        // A world length of 6 under a parent scale of 2 gives 3. A parent scale of 0 keeps the
        // world length instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _localScale = {div(ws.x, parentScale.x), div(ws.y, parentScale.y),
                       div(ws.z, parentScale.z)};
    }
    // Clearing both flags gets Invalidate past its early return, so the version goes up and a
    // watched transform is queued even if its pose was not read since the last change. The local
    // setters do the same.
    _dirty = false;
    _rotationDirty = false;
    Invalidate();
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    _dirty = false;
    _rotationDirty = false;
    Invalidate();
}

void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.Normalized();
    _dirty = false;
    _rotationDirty = false;
    Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    _dirty = false;
    _rotationDirty = false;
    Invalidate();
}

Vector3 Transform::Position() const {
    return LocalToWorldMatrix().GetPosition();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    // Has its own flag, so reading the rotation leaves the matrix stale and the other way round.
    // It is built from rotations alone, which keeps scale out of it.
    if (_rotationDirty) {
        _worldRotation =
            _parent ? (_parent->Rotation() * _localRotation).Normalized() : _localRotation;
        _rotationDirty = false;
    }
    return _worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion d = Quaternion::Euler(euler);
    // Self multiplies on the right and turns about the object's own axes; otherwise the world
    // rotation is multiplied on the left, which turns about the world axes.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * d);
    else
        SetRotation(d * Rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - Position();
    // The limit is on the squared length: nearer than 1e-6 units there is no usable direction, and
    // the rotation stays as it is.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace eng
