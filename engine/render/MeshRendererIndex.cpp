#include "engine/render/MeshRendererIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
constexpr std::int32_t kLoose = -1;
constexpr std::int32_t kPendingList = -2;
// Centres farther out than this are not binned (the cell number would overflow).
constexpr float kBinnableRange = 1e8f;

std::uint64_t CellKey(std::int32_t ix, std::int32_t iz) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) |
           static_cast<std::uint32_t>(iz);
}
std::size_t CellHash(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 29) & mask;
}
std::int32_t CellOf(float v) {
    return static_cast<std::int32_t>(std::floor(v / MeshRendererIndex::kCellSize));
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool MeshRendererIndex::Contains(const MeshRenderer* r) const {
    return r->_slot >= 0 && static_cast<std::size_t>(r->_slot) < _renderers.size() &&
           _renderers[static_cast<std::size_t>(r->_slot)] == r;
}

void MeshRendererIndex::Add(MeshRenderer* r) {
    if (Contains(r)) return;
    const auto e = static_cast<std::int32_t>(_entries.size());
    Transform* t = r->GetTransform();
    r->_slot = e;
    Entry entry;
    entry.renderer = r;
    entry.transform = t;
    entry.next = t->RenderSlot();
    entry.flags = kPending;
    entry.cell = kPendingList;
    entry.slot = static_cast<std::int32_t>(_pending.size());
    _entries.push_back(entry);
    _renderers.push_back(r);
    _pending.push_back(e);
    t->SetRenderSlot(e);
    t->Watch(Transform::MoveList::Render);
    // Room for a frame that moves every renderer there is: grown here, as a level is
    // built, never in a frame of play.
    if (_moved.capacity() < _renderers.size()) {
        const std::size_t room = 2 * _renderers.size();
        _moved.reserve(room);
        Transform::ReserveMoved(Transform::MoveList::Render, room);
    }
}

void MeshRendererIndex::Remove(MeshRenderer* r) {
    if (!Contains(r)) return;
    const std::int32_t e = r->_slot;
    Entry& entry = _entries[static_cast<std::size_t>(e)];
    entry.transform->Unwatch(Transform::MoveList::Render);
    // Off its transform's chain.
    if (entry.transform->RenderSlot() == e) {
        entry.transform->SetRenderSlot(entry.next);
    } else {
        for (std::int32_t i = entry.transform->RenderSlot(); i >= 0;) {
            Entry& prev = _entries[static_cast<std::size_t>(i)];
            if (prev.next == e) {
                prev.next = entry.next;
                break;
            }
            i = prev.next;
        }
    }
    Detach(e);
    if (entry.flags & kDrawable) --_drawable;
    const auto last = static_cast<std::int32_t>(_entries.size()) - 1;
    if (e != last) {
        _entries[static_cast<std::size_t>(e)] = _entries.back();
        _renderers[static_cast<std::size_t>(e)] = _renderers.back();
        _renderers[static_cast<std::size_t>(e)]->_slot = e;
        Repoint(last, e);
    }
    _entries.pop_back();
    _renderers.pop_back();
    r->_slot = -1;
    if (_entries.empty()) Clear();
}

void MeshRendererIndex::Clear() {
    // The level is gone: its cells go too, so the next level starts with a small table.
    _loose.clear();
    _pending.clear();
    _cells.clear();
    _table.clear();
    _drawable = 0;
}

void MeshRendererIndex::MarkChanged(MeshRenderer* r) {
    if (!Contains(r)) return;
    const std::int32_t e = r->_slot;
    Entry& entry = _entries[static_cast<std::size_t>(e)];
    if (entry.flags & kPending) return;  // placed at the next Sync anyway
    Detach(e);
    Refresh(e);
    Fatten(entry);
    AttachCell(e);
}

void MeshRendererIndex::Repoint(std::int32_t from, std::int32_t to) {
    const Entry& entry = _entries[static_cast<std::size_t>(to)];
    const auto slot = static_cast<std::size_t>(entry.slot);
    if (entry.cell >= 0)
        _cells[static_cast<std::size_t>(entry.cell)].members[slot] = to;
    else if (entry.cell == kLoose)
        _loose[slot] = to;
    else
        _pending[slot] = to;
    if (entry.transform->RenderSlot() == from) {
        entry.transform->SetRenderSlot(to);
        return;
    }
    for (std::int32_t i = entry.transform->RenderSlot(); i >= 0;) {
        Entry& prev = _entries[static_cast<std::size_t>(i)];
        if (prev.next == from) {
            prev.next = to;
            return;
        }
        i = prev.next;
    }
}

void MeshRendererIndex::Detach(std::int32_t e) {
    Entry& entry = _entries[static_cast<std::size_t>(e)];
    std::vector<std::int32_t>* list = nullptr;
    if (entry.cell >= 0) {
        Cell& c = _cells[static_cast<std::size_t>(entry.cell)];
        if (!c.stale) c.staleSince = _pass;
        c.stale = true;
        list = &c.members;
    } else {
        list = entry.cell == kLoose ? &_loose : &_pending;
    }
    const auto slot = static_cast<std::size_t>(entry.slot);
    const std::int32_t moved = list->back();
    (*list)[slot] = moved;
    list->pop_back();
    if (moved != e)
        _entries[static_cast<std::size_t>(moved)].slot = static_cast<std::int32_t>(slot);
    entry.cell = kLoose;
    entry.slot = -1;
    entry.flags = static_cast<std::uint8_t>(entry.flags & ~kPending);
}

void MeshRendererIndex::AttachLoose(std::int32_t e) {
    Entry& entry = _entries[static_cast<std::size_t>(e)];
    entry.cell = kLoose;
    entry.slot = static_cast<std::int32_t>(_loose.size());
    _loose.push_back(e);
}

bool MeshRendererIndex::Binnable(const Entry& entry) const {
    if (!(entry.flags & kDrawable)) return false;
    const float half = kCellSize * 0.5f;
    return Finite(entry.fatLo) && Finite(entry.fatHi) &&
           std::fabs(entry.fatLo.x) < kBinnableRange && std::fabs(entry.fatHi.x) < kBinnableRange &&
           std::fabs(entry.fatLo.z) < kBinnableRange && std::fabs(entry.fatHi.z) < kBinnableRange &&
           entry.fatHi.x - entry.fatLo.x <= 2 * half && entry.fatHi.z - entry.fatLo.z <= 2 * half;
}

void MeshRendererIndex::Fatten(Entry& entry) {
    // What a renderer may move inside its cell before it is binned again: enough for a
    // bounce or a spin in place.
    const float margin =
        0.1f + 0.25f * std::max({entry.extents.x, entry.extents.y, entry.extents.z});
    const Vector3 m{margin, margin, margin};
    entry.fatLo = entry.center - entry.extents - m;
    entry.fatHi = entry.center + entry.extents + m;
}

void MeshRendererIndex::AttachCell(std::int32_t e) {
    Entry& entry = _entries[static_cast<std::size_t>(e)];
    if (!Binnable(entry)) {
        AttachLoose(e);
        return;
    }
    const Vector3 mid = (entry.fatLo + entry.fatHi) * 0.5f;
    const std::int32_t ix = CellOf(mid.x), iz = CellOf(mid.z);
    std::int32_t ci = FindCell(ix, iz);
    if (ci < 0) ci = MakeCell(ix, iz);
    Cell& c = _cells[static_cast<std::size_t>(ci)];
    if (c.members.empty()) {
        c.lo = entry.fatLo;
        c.hi = entry.fatHi;
        c.stale = false;
    } else {
        c.lo = Vector3::Min(c.lo, entry.fatLo);
        c.hi = Vector3::Max(c.hi, entry.fatHi);
    }
    entry.cell = ci;
    entry.slot = static_cast<std::int32_t>(c.members.size());
    c.members.push_back(e);
}

void MeshRendererIndex::Refresh(std::int32_t e) {
    Entry& entry = _entries[static_cast<std::size_t>(e)];
    MeshRenderer* r = entry.renderer;
    const bool wasDrawable = (entry.flags & kDrawable) != 0;
    const Mesh* mesh = r->GetMesh().get();
    std::uint8_t flags = static_cast<std::uint8_t>(entry.flags & kPending);
    entry.mesh = nullptr;
    if (mesh && !mesh->Indices.empty()) {
        const MeshRenderer::Pose& pose = r->WorldBounds();
        entry.center = pose.center;
        entry.extents = pose.extents;
        entry.mesh = mesh;
        flags |= kDrawable;
    } else {
        // Nothing to draw; still read the pose, so the next move is heard.
        (void)entry.transform->LocalToWorldMatrix();
    }
    entry.seenVersion = entry.transform->WorldVersion();
    entry.flags = flags;
    const bool drawable = (flags & kDrawable) != 0;
    if (drawable != wasDrawable) _drawable += drawable ? 1 : -1;
}

void MeshRendererIndex::Moved(std::int32_t e) {
    Entry& entry = _entries[static_cast<std::size_t>(e)];
    if (entry.flags & kPending) return;
    if (entry.transform->WorldVersion() == entry.seenVersion) return;
    // The mesh is the one seen last (a new one, or an edit, comes through MarkChanged or
    // the edit count): only the transform's matrix is read, not the renderer.
    const Matrix4& m = entry.transform->LocalToWorldMatrix();
    entry.seenVersion = entry.transform->WorldVersion();
    if (entry.mesh) MeshRenderer::BoundsIn(m, *entry.mesh, entry.center, entry.extents);
    entry.lastMoved = _pass;
    if (entry.cell < 0) return;  // loose: tested as it is
    const Vector3 lo = entry.center - entry.extents, hi = entry.center + entry.extents;
    if (lo.x >= entry.fatLo.x && lo.y >= entry.fatLo.y && lo.z >= entry.fatLo.z &&
        hi.x <= entry.fatHi.x && hi.y <= entry.fatHi.y && hi.z <= entry.fatHi.z)
        return;  // still inside its margin
    // Out of it: binned again; if it left shortly before too, it is on the move (a
    // walker) and goes loose rather than through cell after cell.
    const bool again = _pass - entry.lastEscape < kSettlePasses;
    entry.lastEscape = _pass;
    Detach(e);
    Fatten(entry);
    if (again)
        AttachLoose(e);
    else
        AttachCell(e);
}

void MeshRendererIndex::LoadMaterial(const MeshRenderer& r) {
    // A renderer takes its material when it is first drawn; a material no renderer has
    // used yet is read then, from its file. Read it as the renderer is placed (with its
    // level), not in the race frame that first shows it. A level's renderers share a few
    // materials: only a name not among the last few is looked up.
    if (r._material) return;
    const std::string_view name =
        r.MaterialName.empty() ? std::string_view("Default") : std::string_view(r.MaterialName);
    for (const std::string& known : _lastMaterials)
        if (name == known) return;
    (void)Materials::Get(name);
    _lastMaterials[_nextMaterial].assign(name);
    _nextMaterial = (_nextMaterial + 1) % _lastMaterials.size();
}

void MeshRendererIndex::RebinAll() {
    _loose.clear();
    _pending.clear();
    for (Cell& c : _cells) {
        c.members.clear();
        c.stale = false;
    }
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const auto e = static_cast<std::int32_t>(i);
        Entry& entry = _entries[i];
        entry.flags = static_cast<std::uint8_t>(entry.flags & ~kPending);
        entry.cell = kLoose;
        Refresh(e);
        Fatten(entry);
        AttachCell(e);
    }
}

void MeshRendererIndex::Sync() {
    ++_pass;
    Transform::TakeMoved(Transform::MoveList::Render, _moved);
    if (Mesh::EditCount() != _seenMeshEdits) {
        _seenMeshEdits = Mesh::EditCount();
        RebinAll();
        return;
    }
    for (Transform* t : _moved) {
        if (!t) continue;
        for (std::int32_t e = t->RenderSlot(); e >= 0;
             e = _entries[static_cast<std::size_t>(e)].next)
            Moved(e);
    }
    // New renderers, now that whoever made them has set them up.
    const bool placing = !_pending.empty();
    while (!_pending.empty()) {
        const std::int32_t e = _pending.back();
        Entry& entry = _entries[static_cast<std::size_t>(e)];
        LoadMaterial(*entry.renderer);
        Detach(e);
        Refresh(e);
        Fatten(entry);
        entry.lastMoved = entry.lastEscape = _pass - kSettlePasses;
        AttachCell(e);
    }
    // Room for renderers that move in later (a walker passing by), so a race frame does
    // not grow a cell.
    if (placing)
        for (Cell& c : _cells)
            if (c.members.capacity() < c.members.size() + c.members.size() / 4 + 8)
                c.members.reserve(c.members.size() + c.members.size() / 4 + 8);
    // Loose renderers that kept still go back into a cell.
    for (std::size_t i = _loose.size(); i-- > 0;) {
        const std::int32_t e = _loose[i];
        Entry& entry = _entries[static_cast<std::size_t>(e)];
        if (_pass - entry.lastMoved < kSettlePasses) continue;
        Fatten(entry);  // a loose one is tested on its bounds: its box is free to change
        if (!Binnable(entry)) continue;
        Detach(e);
        AttachCell(e);
    }
}

std::int32_t MeshRendererIndex::FindCell(std::int32_t ix, std::int32_t iz) const {
    if (_table.empty()) return -1;
    const std::size_t mask = _table.size() - 1;
    for (std::size_t h = CellHash(CellKey(ix, iz), mask);; h = (h + 1) & mask) {
        const std::int32_t ci = _table[h];
        if (ci < 0) return -1;
        const Cell& c = _cells[static_cast<std::size_t>(ci)];
        if (c.ix == ix && c.iz == iz) return ci;
    }
}

void MeshRendererIndex::Rehash(std::size_t size) {
    _table.assign(size, -1);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        std::size_t h = CellHash(CellKey(_cells[i].ix, _cells[i].iz), mask);
        while (_table[h] >= 0) h = (h + 1) & mask;
        _table[h] = static_cast<std::int32_t>(i);
    }
}

std::int32_t MeshRendererIndex::MakeCell(std::int32_t ix, std::int32_t iz) {
    const auto ci = static_cast<std::int32_t>(_cells.size());
    Cell c;
    c.ix = ix;
    c.iz = iz;
    _cells.push_back(std::move(c));
    if (_table.size() < 2 * _cells.size())
        Rehash(std::max<std::size_t>(64, _table.size() * 2));
    else {
        const std::size_t mask = _table.size() - 1;
        std::size_t h = CellHash(CellKey(ix, iz), mask);
        while (_table[h] >= 0) h = (h + 1) & mask;
        _table[h] = ci;
    }
    return ci;
}

void MeshRendererIndex::UpdateBounds(Cell& c) {
    c.stale = false;
    if (c.members.empty()) return;
    const Entry& first = _entries[static_cast<std::size_t>(c.members[0])];
    c.lo = first.fatLo;
    c.hi = first.fatHi;
    for (std::int32_t e : c.members) {
        const Entry& entry = _entries[static_cast<std::size_t>(e)];
        c.lo = Vector3::Min(c.lo, entry.fatLo);
        c.hi = Vector3::Max(c.hi, entry.fatHi);
    }
}

bool MeshRendererIndex::TestCell(Cell& c, const Frustum& f, Vector3 eye, float fogEnd2) const {
    if (c.members.empty()) return false;
    // A little wider than the union, so rounding in centre and half size never leaves
    // out a member the pass would draw.
    const Vector3 center = (c.lo + c.hi) * 0.5f;
    Vector3 extents = (c.hi - c.lo) * 0.5f;
    for (int i = 0; i < 3; ++i)
        extents[i] += 1e-3f + 1e-6f * (std::fabs(c.lo[i]) + std::fabs(c.hi[i]));
    if (!f.Intersects(center, extents)) return false;
    // Written as the members' test, so a NaN reads the same way.
    return fogEnd2 < 0 || !(SqrDistanceToBox(eye, center, extents) > fogEnd2);
}

void MeshRendererIndex::TestMembers(const std::vector<std::int32_t>& members, const Frustum& f,
                                    Vector3 eye, float fogEnd2,
                                    std::vector<MeshRenderer*>& out) const {
    _tested += static_cast<int>(members.size());
    for (std::int32_t e : members) {
        const Entry& entry = _entries[static_cast<std::size_t>(e)];
        if (!(entry.flags & kDrawable)) continue;
        if (!f.Intersects(entry.center, entry.extents)) continue;
        if (fogEnd2 >= 0 && SqrDistanceToBox(eye, entry.center, entry.extents) > fogEnd2) continue;
        out.push_back(entry.renderer);
    }
}

int MeshRendererIndex::Query(const Frustum& frustum, Vector3 eye, float fogEnd,
                             std::vector<MeshRenderer*>& out) {
    const std::size_t before = out.size();
    const bool fog = std::isfinite(fogEnd) && fogEnd > 0;
    const float fogEnd2 = fog ? fogEnd * fogEnd : -1.0f;
    _tested = 0;
    TestMembers(_loose, frustum, eye, fogEnd2, out);

    // The cells that may hold a renderer within the fog's end: the middle of a member's
    // binned box lies in its cell and the box reaches at most half a cell past it (one
    // more cell of slack for rounding). Without fog, or when that square holds more cells than
    // there are, every cell is tested.
    bool scanAll = !fog || !Finite(eye);
    std::int32_t x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (!scanAll) {
        const float reach = fogEnd + kCellSize * 0.5f;
        const float lx = eye.x - reach, hx = eye.x + reach, lz = eye.z - reach, hz = eye.z + reach;
        if (std::fabs(lx) > kBinnableRange || std::fabs(hx) > kBinnableRange ||
            std::fabs(lz) > kBinnableRange || std::fabs(hz) > kBinnableRange) {
            scanAll = true;
        } else {
            x0 = CellOf(lx) - 1;
            x1 = CellOf(hx) + 1;
            z0 = CellOf(lz) - 1;
            z1 = CellOf(hz) + 1;
            const double span =
                (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1);
            scanAll = span > static_cast<double>(_cells.size());
        }
    }
    auto visit = [&](Cell& c) {
        // A union too wide only costs a few more member tests: worked out again once a
        // while, not at every member leaving.
        if (c.stale && _pass - c.staleSince >= kSettlePasses) UpdateBounds(c);
        if (TestCell(c, frustum, eye, fogEnd2)) TestMembers(c.members, frustum, eye, fogEnd2, out);
    };
    if (scanAll) {
        for (Cell& c : _cells) visit(c);
    } else {
        for (std::int32_t ix = x0; ix <= x1; ++ix)
            for (std::int32_t iz = z0; iz <= z1; ++iz)
                if (const std::int32_t ci = FindCell(ix, iz); ci >= 0)
                    visit(_cells[static_cast<std::size_t>(ci)]);
    }
    return _drawable - static_cast<int>(out.size() - before);
}

}  // namespace eng
