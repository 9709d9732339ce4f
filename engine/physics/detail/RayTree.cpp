#include "engine/physics/detail/RayTree.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/physics/Collider.h"

namespace eng::detail {

void RayTree::Bounds(const Item& it, float mn[3], float mx[3]) {
    const btMatrix3x3& b = it.pose.getBasis();
    for (int i = 0; i < 3; ++i) {
        const btScalar r = std::fabs(b[i][0]) * it.half[0] + std::fabs(b[i][1]) * it.half[1] +
                           std::fabs(b[i][2]) * it.half[2];
        mn[i] = static_cast<float>(it.pose.getOrigin()[i] - r);
        mx[i] = static_cast<float>(it.pose.getOrigin()[i] + r);
    }
}

namespace {

// A moved box stays in its tree bounds while it keeps within this much of where it was
// put: a tenth of a unit, and a quarter of its largest half extent (the pulse and spin of
// an edible fit inside, so they never touch the tree).
constexpr float kFatMargin = 0.1f;
constexpr float kFatShare = 0.25f;

}  // namespace

RayTree::Box RayTree::Fat(const Item& it) {
    Box b;
    Bounds(it, b.min, b.max);
    if (!it.mover) return b;
    const float m = kFatMargin + kFatShare * static_cast<float>(it.half[it.half.maxAxis()]);
    for (int i = 0; i < 3; ++i) {
        b.min[i] -= m;
        b.max[i] += m;
    }
    return b;
}

void RayTree::Update(std::vector<Item>& items) {
    _items.swap(items);
    Build();
}

void RayTree::Build() {
    const std::size_t n = _items.size();
    _nodes.clear();
    _parentOf.clear();
    _nodes.reserve(n * 2 + 1);
    _parentOf.reserve(n * 2 + 1);
    _leafOf.assign(n, -1);
    _queue.clear();
    _queued.assign(n, 0);
    _treeCount = static_cast<int>(n);
    _dead = _escapes = 0;
    _rebuild = false;
    ++_generation;
    if (n > 0) {
        _nodes.emplace_back();
        _parentOf.push_back(-1);
        BuildRange(0, static_cast<int>(n), 0);
    }
    _fat.resize(n);
    _hot.resize(n);
    _cold.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        _fat[k] = Fat(_items[k]);
        Pack(k);
    }
}

void RayTree::Pack(std::size_t k) {
    const Item& it = _items[k];
    Hot& h = _hot[k];
    Cold& c = _cold[k];
    const btMatrix3x3& b = it.pose.getBasis();
    for (int i = 0; i < 3; ++i) {
        h.c[i] = static_cast<float>(it.pose.getOrigin()[i]);
        h.h[i] = static_cast<float>(it.half[i]);
        for (int j = 0; j < 3; ++j) c.r[i * 3 + j] = static_cast<float>(b[i][j]);
    }
    h.layerBit = it.collider ? it.layerBit : 0;
    h.flags = (it.aligned ? kAligned : 0) | (it.trigger ? kTrigger : 0);
    c.collider = it.collider;
    c.id = it.collider ? it.collider->InstanceId() : 0;
}

// Fills node `index` for items [begin, end); inner nodes get two adjacent children.
void RayTree::BuildRange(int begin, int end, int index) {
    float mn[3] = {INFINITY, INFINITY, INFINITY}, mx[3] = {-INFINITY, -INFINITY, -INFINITY};
    float cmn[3] = {INFINITY, INFINITY, INFINITY}, cmx[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (int k = begin; k < end; ++k) {
        const Box f = Fat(_items[static_cast<std::size_t>(k)]);
        for (int i = 0; i < 3; ++i) {
            mn[i] = std::min(mn[i], f.min[i]);
            mx[i] = std::max(mx[i], f.max[i]);
            const float c = 0.5f * (f.min[i] + f.max[i]);
            cmn[i] = std::min(cmn[i], c);
            cmx[i] = std::max(cmx[i], c);
        }
    }
    {
        Node& n = _nodes[static_cast<std::size_t>(index)];
        std::copy(mn, mn + 3, n.min);
        std::copy(mx, mx + 3, n.max);
        if (end - begin <= 4) {
            n.first = begin;
            n.count = end - begin;
            for (int k = begin; k < end; ++k) _leafOf[static_cast<std::size_t>(k)] = index;
            return;
        }
    }
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (cmx[i] - cmn[i] > cmx[axis] - cmn[axis]) axis = i;
    const int mid = (begin + end) / 2;
    std::nth_element(_items.begin() + begin, _items.begin() + mid, _items.begin() + end,
                     [axis](const Item& a, const Item& b) {
                         return a.pose.getOrigin()[axis] < b.pose.getOrigin()[axis];
                     });
    const int left = static_cast<int>(_nodes.size());
    _nodes.emplace_back();
    _nodes.emplace_back();
    _parentOf.push_back(index);
    _parentOf.push_back(index);
    _nodes[static_cast<std::size_t>(index)].first = left;
    _nodes[static_cast<std::size_t>(index)].count = 0;
    BuildRange(begin, mid, left);
    BuildRange(mid, end, left + 1);
}

// When the loose list, the blanks or the refits have grown past their share, the next
// update rebuilds. Refits keep the tree right; they only loosen it as movers wander off
// from where it was built (sneakers along their lane), so they are allowed many.
void RayTree::LimitsChanged() {
    const int n = static_cast<int>(_items.size());
    if (LooseCount() > std::max(32, _treeCount / 16) || _dead > std::max(32, n / 4) ||
        _escapes > std::max(256, 4 * _treeCount))
        _rebuild = true;
}

void RayTree::Reserve(std::size_t items) {
    _items.reserve(items);
    _fat.reserve(items);
    _hot.reserve(items);
    _cold.reserve(items);
    _leafOf.reserve(items);
    _queued.reserve(items);
    _queue.reserve(items);
    _nodes.reserve(2 * items);
    _parentOf.reserve(2 * items);
}

int RayTree::Add(const Item& item) {
    const std::size_t k = _items.size();
    _items.push_back(item);
    _fat.push_back(Fat(item));
    _hot.emplace_back();
    _cold.emplace_back();
    _leafOf.push_back(-1);
    _queued.push_back(0);
    Pack(k);
    LimitsChanged();
    return static_cast<int>(k);
}

void RayTree::Remove(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _items.size()) return;
    const auto k = static_cast<std::size_t>(index);
    if (!_items[k].collider) return;
    _items[k].collider = nullptr;
    _hot[k].layerBit = 0;  // matches no mask
    _cold[k].collider = nullptr;
    ++_dead;
    LimitsChanged();
}

bool RayTree::Revive(int index, std::uint32_t generation, const Item& item) {
    if (generation != _generation || index < 0 || static_cast<std::size_t>(index) >= _items.size())
        return false;
    const auto k = static_cast<std::size_t>(index);
    if (_items[k].collider || !item.collider) return false;
    const bool mover = _items[k].mover || item.mover;
    _items[k] = item;
    _items[k].mover = mover;
    --_dead;
    Reread(k);
    return true;
}

void RayTree::MarkMoved(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _items.size()) return;
    const auto k = static_cast<std::size_t>(index);
    if (_queued[k]) return;
    _queued[k] = 1;
    _queue.push_back(index);
}

void RayTree::Flush(void (*fill)(Item&)) {
    for (const int index : _queue) {
        const auto k = static_cast<std::size_t>(index);
        _queued[k] = 0;
        if (!_items[k].collider) continue;
        fill(_items[k]);
        Reread(k);
    }
    _queue.clear();
    LimitsChanged();
}

// Packs item k again; refits its leaf's path when it has left its tree bounds.
void RayTree::Reread(std::size_t k) {
    Item& it = _items[k];
    Pack(k);
    float mn[3], mx[3];
    Bounds(it, mn, mx);
    Box& f = _fat[k];
    bool inside = true;
    for (int i = 0; i < 3; ++i) inside = inside && mn[i] >= f.min[i] && mx[i] <= f.max[i];
    if (inside) return;
    it.mover = true;
    f = Fat(it);
    if (static_cast<int>(k) >= _treeCount) return;  // loose: tested as it is
    ++_escapes;
    RefitUp(_leafOf[k]);
}

// The leaf's bounds from its items' tree bounds, then each parent's from its children.
void RayTree::RefitUp(int node) {
    {
        Node& n = _nodes[static_cast<std::size_t>(node)];
        float mn[3] = {INFINITY, INFINITY, INFINITY}, mx[3] = {-INFINITY, -INFINITY, -INFINITY};
        for (int j = n.first; j < n.first + n.count; ++j) {
            const Box& f = _fat[static_cast<std::size_t>(j)];
            for (int i = 0; i < 3; ++i) {
                mn[i] = std::min(mn[i], f.min[i]);
                mx[i] = std::max(mx[i], f.max[i]);
            }
        }
        std::copy(mn, mn + 3, n.min);
        std::copy(mx, mx + 3, n.max);
    }
    for (int p = _parentOf[static_cast<std::size_t>(node)]; p >= 0;
         p = _parentOf[static_cast<std::size_t>(p)]) {
        Node& n = _nodes[static_cast<std::size_t>(p)];
        const Node& l = _nodes[static_cast<std::size_t>(n.first)];
        const Node& r = _nodes[static_cast<std::size_t>(n.first + 1)];
        for (int i = 0; i < 3; ++i) {
            n.min[i] = std::min(l.min[i], r.min[i]);
            n.max[i] = std::max(l.max[i], r.max[i]);
        }
    }
}

namespace {

// Entry distance of the ray into a node's box, or infinity when it misses within limit.
// Branch-free: the loop is all min and max.
// oi is the origin times inv, so each plane costs one multiply and one subtract.
inline float SlabEnter(const float mn[3], const float mx[3], const float oi[3], const float inv[3],
                       float limit) {
    float t0 = 0, t1 = limit;
    for (int i = 0; i < 3; ++i) {
        const float a = mn[i] * inv[i] - oi[i];
        const float b = mx[i] * inv[i] - oi[i];
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
    }
    return t0 <= t1 ? t0 : INFINITY;
}

}  // namespace

bool RayTree::Raycast(const btVector3& from, const btVector3& dir, btScalar maxDistance,
                      std::uint32_t mask, bool hitTriggers, Hit& hit) const {
    if (_items.empty()) return false;
    const float o[3] = {static_cast<float>(from.x()), static_cast<float>(from.y()),
                        static_cast<float>(from.z())};
    const float d[3] = {static_cast<float>(dir.x()), static_cast<float>(dir.y()),
                        static_cast<float>(dir.z())};
    float inv[3];
    float oi[3];
    for (int i = 0; i < 3; ++i) {
        inv[i] = dir[i] == 0 ? 1e30f : static_cast<float>(1 / dir[i]);
        oi[i] = o[i] * inv[i];
    }
    float best = static_cast<float>(maxDistance);
    bool found = false;
    // Boxes met at exactly the same distance: the oldest collider wins, whatever order the
    // tree visits them in.
    std::uint64_t bestId = 0;
    int stack[64];
    int top = 0;
    if (!_nodes.empty() && SlabEnter(_nodes[0].min, _nodes[0].max, oi, inv, best) <= best)
        stack[top++] = 0;
    // The tree's leaves nearest first, then the boxes added since the last rebuild.
    bool looseDone = false;
    for (;;) {
        int jb = 0, je = 0;
        if (top > 0) {
            const Node& n = _nodes[static_cast<std::size_t>(stack[--top])];
            if (n.count == 0) {
                const int l = n.first, r = n.first + 1;
                const float tl = SlabEnter(_nodes[static_cast<std::size_t>(l)].min,
                                           _nodes[static_cast<std::size_t>(l)].max, oi, inv, best);
                const float tr = SlabEnter(_nodes[static_cast<std::size_t>(r)].min,
                                           _nodes[static_cast<std::size_t>(r)].max, oi, inv, best);
                // Nearer child on top of the stack.
                if (tl <= tr) {
                    if (tr <= best && top < 64) stack[top++] = r;
                    if (tl <= best && top < 64) stack[top++] = l;
                } else {
                    if (tl <= best && top < 64) stack[top++] = l;
                    if (tr <= best && top < 64) stack[top++] = r;
                }
                continue;
            }
            jb = n.first;
            je = n.first + n.count;
        } else if (!looseDone) {
            looseDone = true;
            jb = _treeCount;
            je = static_cast<int>(_items.size());
        } else {
            break;
        }
        for (int j = jb; j < je; ++j) {
            const Hot& it = _hot[static_cast<std::size_t>(j)];
            if (!(mask & it.layerBit) || ((it.flags & kTrigger) && !hitTriggers)) continue;
            float tEnter = -INFINITY, tExit = INFINITY;
            int axis = 0;
            if (it.flags & kAligned) {
                // Unrotated: the box is its own bounds.
                for (int i = 0; i < 3; ++i) {
                    const float a = (it.c[i] - it.h[i]) * inv[i] - oi[i];
                    const float b = (it.c[i] + it.h[i]) * inv[i] - oi[i];
                    const float nearT = std::min(a, b);
                    if (nearT > tEnter) {
                        tEnter = nearT;
                        axis = i;
                    }
                    tExit = std::min(tExit, std::max(a, b));
                }
                // A box holding the origin (tEnter < 0) is not hit.
                if (tEnter > tExit || tEnter < 0 || tEnter > best) continue;
                if (found && tEnter == best && _cold[static_cast<std::size_t>(j)].id >= bestId)
                    continue;
                hit.normal.setZero();
                hit.normal[axis] = d[axis] > 0 ? -1 : 1;
            } else {
                const float* r = _cold[static_cast<std::size_t>(j)].r;
                const float v[3] = {o[0] - it.c[0], o[1] - it.c[1], o[2] - it.c[2]};
                float ld[3];
                for (int i = 0; i < 3; ++i) {
                    // Into the box's frame: the transpose of its rotation.
                    const float l = r[i] * v[0] + r[3 + i] * v[1] + r[6 + i] * v[2];
                    ld[i] = r[i] * d[0] + r[3 + i] * d[1] + r[6 + i] * d[2];
                    const float invd = ld[i] == 0 ? 1e30f : 1 / ld[i];
                    const float a = (-it.h[i] - l) * invd, b = (it.h[i] - l) * invd;
                    const float nearT = std::min(a, b);
                    if (nearT > tEnter) {
                        tEnter = nearT;
                        axis = i;
                    }
                    tExit = std::min(tExit, std::max(a, b));
                }
                if (tEnter > tExit || tEnter < 0 || tEnter > best) continue;
                if (found && tEnter == best && _cold[static_cast<std::size_t>(j)].id >= bestId)
                    continue;
                // The face entered looks back along the ray.
                const float sign = ld[axis] > 0 ? -1.0f : 1.0f;
                hit.normal.setValue(r[axis] * sign, r[3 + axis] * sign, r[6 + axis] * sign);
            }
            hit.collider = _cold[static_cast<std::size_t>(j)].collider;
            hit.distance = tEnter;
            best = tEnter;
            bestId = _cold[static_cast<std::size_t>(j)].id;
            found = true;
        }
    }
    return found;
}

}  // namespace eng::detail
