#pragma once
// A flat bounding-volume tree over the collider boxes, for raycasts. Built top-down
// when colliders join or leave, refitted when they move, rebuilt now and then so
// that refits do not wear its quality down.
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <vector>

namespace eng {
class Collider;
}

namespace eng::detail {

class RayTree {
public:
    struct Item {
        btTransform pose;  // box pose in the world
        btVector3 half;    // world half extents
        Collider* collider;
        std::uint32_t layerBit;
        bool trigger;
        bool aligned;  // pose without rotation: tested as its bounds
    };
    struct Hit {
        Collider* collider = nullptr;
        btScalar distance = 0;
        btVector3 normal{0, 0, 0};
    };

    void MarkStructureChanged() { _rebuild = true; }
    void MarkMoved() { _refit = true; }
    bool NeedsUpdate() const { return _rebuild || _refit; }
    /// Rebuilds from items (the world fills them); items gets the old storage back to reuse.
    void Update(std::vector<Item>& items);
    /// Re-reads every item's pose through fill, keeping the tree's shape.
    void Refit(void (*fill)(Item&));
    bool WillRebuild() const { return _rebuild || _refitsSinceBuild >= kRefitsPerBuild; }

    /// Closest box along the ray (unit dir) within maxDistance whose layer is in mask;
    /// boxes containing the origin are skipped.
    bool Raycast(const btVector3& from, const btVector3& dir, btScalar maxDistance,
                 std::uint32_t mask, bool hitTriggers, Hit& hit) const;

private:
    static constexpr int kRefitsPerBuild = 60;
    struct Node {
        float min[3];
        int first;  // leaf: first item; inner: left child (the right one follows it)
        float max[3];
        int count;  // leaf: item count; inner: 0
    };
    void Build();
    void BuildRange(int begin, int end, int index);
    void RefitNodes();
    void Pack();
    static void Bounds(const Item& it, float mn[3], float mx[3]);

    std::vector<Item> _items;
    // What the ray loop reads, packed small in item order: hot for every box tested,
    // cold only for rotated boxes and hits.
    struct Hot {
        float c[3];
        float h[3];
        std::uint32_t layerBit;
        std::uint32_t flags;  // kAligned | kTrigger
    };
    struct Cold {
        float r[9];  // rotation, row major
        Collider* collider;
    };
    static constexpr std::uint32_t kAligned = 1, kTrigger = 2;
    std::vector<Hot> _hot;
    std::vector<Cold> _cold;
    std::vector<Node> _nodes;
    bool _rebuild = true, _refit = false;
    int _refitsSinceBuild = 0;
};

}  // namespace eng::detail
