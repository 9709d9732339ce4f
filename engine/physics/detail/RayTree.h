#pragma once
// A flat bounding-volume tree over the collider boxes, for raycasts. A box sits in the
// tree by its bounds, fattened once it has moved: a box that moves within them (an
// edible's pulse or spin, a body's small step) only updates the box itself; one that
// leaves them refits the path from its leaf to the root. Boxes that never move keep tight
// bounds, so rays over the static level are not slowed. Boxes that join wait in a short list tested
// one by one, boxes that leave are blanked; the tree is rebuilt top-down once those lists or the
// refits pile up.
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
        bool aligned;        // pose without rotation: tested as its bounds
        bool mover = false;  // has left its bounds: held by fattened ones (set by the tree)
    };
    struct Hit {
        Collider* collider = nullptr;
        btScalar distance = 0;
        btVector3 normal{0, 0, 0};
    };

    /// Asks for a rebuild at the next update (everything re-read).
    void MarkStructureChanged() { _rebuild = true; }
    bool NeedsRebuild() const { return _rebuild; }
    /// Rebuilds from items (the world fills them); items gets the old storage back to reuse.
    /// Item k of the new tree is Items()[k].
    void Update(std::vector<Item>& items);
    const std::vector<Item>& Items() const { return _items; }

    /// Adds a box; returns its index, kept until the next rebuild.
    int Add(const Item& item);
    /// Room for `items` items and their moves, rebuilds and branches, made now.
    void Reserve(std::size_t items);
    /// Blanks the box at index: rays no longer see it.
    void Remove(int index);
    /// Puts a box back into the blank slot it left (a collider switched off and on again),
    /// if that slot is still blank in this build; false otherwise.
    bool Revive(int index, std::uint32_t generation, const Item& item);
    /// Counts rebuilds: a blank slot's index holds only within one.
    std::uint32_t Generation() const { return _generation; }
    /// Queues the box at index to be re-read by the next Flush.
    void MarkMoved(int index);
    /// Re-reads every queued box's pose through fill; refits what left its fattened bounds.
    void Flush(void (*fill)(Item&));

    /// Boxes in the tree's leaves, boxes waiting outside it, leaf-to-root refits since the
    /// last rebuild (for tests and measurements).
    int TreeCount() const { return _treeCount; }
    int LooseCount() const { return static_cast<int>(_items.size()) - _treeCount; }
    int Refits() const { return _escapes; }

    /// Closest box along the ray (unit dir) within maxDistance whose layer is in mask;
    /// boxes containing the origin are skipped; of boxes met at the same distance, the one
    /// of the oldest collider.
    bool Raycast(const btVector3& from, const btVector3& dir, btScalar maxDistance,
                 std::uint32_t mask, bool hitTriggers, Hit& hit) const;

private:
    struct Node {
        float min[3];
        int first;  // leaf: first item; inner: left child (the right one follows it)
        float max[3];
        int count;  // leaf: item count; inner: 0
    };
    struct Box {
        float min[3], max[3];
    };
    void Build();
    void BuildRange(int begin, int end, int index);
    void Pack(std::size_t k);
    void RefitUp(int node);
    void Reread(std::size_t k);
    static void Bounds(const Item& it, float mn[3], float mx[3]);
    static Box Fat(const Item& it);
    void LimitsChanged();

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
        std::uint64_t id;  // the collider's instance id: settles ties
    };
    static constexpr std::uint32_t kAligned = 1, kTrigger = 2;
    std::vector<Hot> _hot;
    std::vector<Cold> _cold;
    std::vector<Box> _fat;     // per item: the bounds it holds in the tree
    std::vector<int> _leafOf;  // per item in the tree: its leaf
    std::vector<Node> _nodes;
    std::vector<int> _parentOf;  // per node, -1 at the root
    std::vector<int> _queue;     // items moved since the last flush
    std::vector<std::uint8_t> _queued;
    int _treeCount = 0;  // items [0, _treeCount) are in the leaves, the rest loose
    int _dead = 0;
    int _escapes = 0;
    bool _rebuild = true;
    std::uint32_t _generation = 0;
};

}  // namespace eng::detail
