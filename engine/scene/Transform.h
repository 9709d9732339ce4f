#pragma once
// Transform: place in the hierarchy and the local pose (position, rotation, scale).
// World values compose the ancestors' matrices (scale, then rotate, then translate)
// and are cached until something above changes.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform() = default;
    const char* TypeName() const override { return "Transform"; }

    // --- hierarchy ---
    Transform* Parent() const { return _parent; }
    /// Re-parents; keepWorld keeps the world pose (recomputing the local one).
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(_children.size() - _childHoles); }
    Transform* GetChild(int index) const;
    /// The children in sibling order.
    const std::vector<Transform*>& Children() const {
        if (_childHoles > 0) CompactChildren();
        return _children;
    }
    /// Room for `count` children in all, so parenting up to that many does not allocate.
    void ReserveChildren(std::size_t count) {
        CompactChildren();
        _children.reserve(count);
    }
    Transform* Root();
    /// Finds a descendant by a '/'-separated path of child names.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;

    // --- local pose ---
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    /// Degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // --- world pose ---
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// World scale from the world matrix's column lengths (exact without skew).
    Vector3 LossyScale() const { return LocalToWorldMatrix().LossyScale(); }
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(Rotation()) * d;
    }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }

    void Translate(Vector3 delta, Space space = Space::Self);
    /// Rotates by Euler degrees (z, x, y) about local (Self) or world axes.
    void Rotate(Vector3 euler, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());

    /// Counts world-pose changes of this transform (its own or an ancestor's). Read it
    /// together with the pose: compare, then read the pose.
    std::uint32_t WorldVersion() const { return _worldVersion; }

    // --- watchers (the physics world, the renderer) ---
    /// Each consumer of moves has a moved list of its own, so one taking its list does not
    /// hide a move from the other.
    enum class MoveList : std::uint8_t { Physics, Render };
    static constexpr int kMoveLists = 2;
    /// A watched transform joins the moved list when its world pose changes (its own or an
    /// ancestor's) or when Touch() is called. Watch/Unwatch nest. Without a list named,
    /// the physics world's.
    void Watch(MoveList list = MoveList::Physics);
    void Unwatch(MoveList list = MoveList::Physics);
    /// Puts a watched transform on the moved list even if its pose did not change.
    void Touch(MoveList list = MoveList::Physics);
    /// Hands over the watched transforms moved since the last call (destroyed ones are
    /// null) and empties the list; `out` keeps its storage. Whoever takes a transform reads
    /// its pose before the next move is expected to be seen.
    static void TakeMoved(std::vector<Transform*>& out) { TakeMoved(MoveList::Physics, out); }
    static void TakeMoved(MoveList list, std::vector<Transform*>& out);
    /// Empties a moved list that nobody takes (the renderer's, when no frame is drawn),
    /// keeping its storage.
    static void DropMoved(MoveList list);
    /// How many transforms a moved list holds now (destroyed ones included).
    static std::size_t MovedCount(MoveList list);
    /// Room in a moved list for `count` transforms, so that a frame moving more of them
    /// than any frame before allocates nothing (its consumer reserves its own list too).
    static void ReserveMoved(MoveList list, std::size_t count);
    /// A place the renderer's index keeps on the transform (-1: none), so a moved transform
    /// leads straight to its renderers.
    std::int32_t RenderSlot() const { return _renderSlot; }
    void SetRenderSlot(std::int32_t slot) { _renderSlot = slot; }
    /// Bumped whenever any transform changes parent.
    static std::uint32_t HierarchyVersion() { return s_hierarchyVersion; }

    ~Transform() override;

private:
    friend class GameObject;
    friend class Scene;
    void Invalidate();
    void DetachFromParent();

    // Closes the holes children leaving the list left behind, keeping sibling order.
    void CompactChildren() const;

    Transform* _parent = nullptr;
    // A child that leaves from the middle leaves a hole (null) until the list is next read
    // or would grow, so a parent handing out thousands of children one by one (the pool's
    // parking place) shifts nothing per child.
    mutable std::vector<Transform*> _children;
    mutable std::uint32_t _childHoles = 0;
    mutable std::uint32_t _siblingSlot = 0;  // this transform's place in its parent's list
    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
    mutable Matrix4 _world;
    mutable Quaternion _worldRotation;
    mutable bool _dirty = true;
    mutable bool _rotationDirty = true;
    std::uint32_t _worldVersion = 1;
    std::uint32_t _watchers[kMoveLists] = {};
    int _movedSlot[kMoveLists] = {-1, -1};  // index in each moved list, or -1
    std::int32_t _renderSlot = -1;
    void QueueMoved();
    void QueueMoved(int list);
    static inline std::uint32_t s_hierarchyVersion = 0;
};

}  // namespace eng
