#pragma once
// The enabled mesh renderers, kept so a camera pass looks only at what may be in view.
//
// Each renderer's world bounds are cached here. Renderers are binned by the centre of
// their bounds into square cells over the ground plane (x, z), and a cell keeps the union
// of its members' bounds, so a pass tests a few dozen cells near the camera and then
// only their members. A renderer is binned with a margin around its bounds: moves that
// stay inside it (a bounce, a spin) only update its bounds; one that leaves it is binned
// again, unless it left shortly before too: then it goes to the loose list (tested one
// by one every pass), where it stays until it has kept still for a while. Renderers too
// wide for a cell, or without anything to draw, stay loose. New renderers are placed at
// the next Sync, once their fields are set. Moves are heard through the transforms'
// render moved list, meshes edited in place through Mesh::EditCount.
//
// Add and Remove are O(1) (a renderer keeps its place in the list); the list is in no
// particular order.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Mesh;
class MeshRenderer;
class Transform;
struct Frustum;

class MeshRendererIndex {
public:
    static constexpr float kCellSize = 16.0f;  // world units
    /// A renderer leaving its margin again within this many passes goes loose, and stays
    /// loose until it has kept still for as many.
    static constexpr std::uint32_t kSettlePasses = 30;

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    /// The renderer's bounds may have changed other than by its transform (a new mesh).
    void MarkChanged(MeshRenderer* r);
    bool Contains(const MeshRenderer* r) const;

    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }

    /// Brings every cached bound up to date: moved transforms, edited or replaced meshes.
    void Sync();
    /// Appends to `out` every renderer with something to draw whose bounds meet the
    /// frustum and, when fogEnd is finite and positive, come within fogEnd of `eye` (the
    /// same tests the pass would make on each renderer's WorldPose). Call Sync first.
    /// Returns how many renderers with something to draw were left out.
    int Query(const Frustum& frustum, Vector3 eye, float fogEnd, std::vector<MeshRenderer*>& out);

    // Figures for tests and benchmarks.
    int CellCount() const { return static_cast<int>(_cells.size()); }
    int LooseCount() const { return static_cast<int>(_loose.size()); }
    /// Renderers whose bounds the last Query tested.
    int LastTested() const { return _tested; }

private:
    enum Flags : std::uint8_t { kDrawable = 1, kPending = 2 };
    struct Entry {
        Vector3 center, extents;  // the bounds, as WorldBounds gives them
        Vector3 fatLo, fatHi;     // where it is binned: the bounds and a margin around them
        MeshRenderer* renderer = nullptr;
        Transform* transform = nullptr;
        const Mesh* mesh = nullptr;     // the renderer's, while it has something to draw
        std::int32_t next = -1;         // the next entry on the same transform
        std::int32_t cell = -1;         // index in _cells, -1 loose, -2 pending
        std::int32_t slot = -1;         // index in its cell's members, or in its list
        std::uint32_t lastMoved = 0;    // the pass of its last move
        std::uint32_t lastEscape = 0;   // the pass it last left its margin
        std::uint32_t seenVersion = 0;  // the transform's world version at the last Refresh
        std::uint8_t flags = 0;
    };
    struct Cell {
        std::vector<std::int32_t> members;  // entry indices
        Vector3 lo, hi;                     // union of the members' binned boxes
        bool stale = false;                 // a member left: lo/hi may be too wide
        std::uint32_t staleSince = 0;       // the pass it went stale
        std::int32_t ix = 0, iz = 0;
    };

    void Refresh(std::int32_t e);
    void LoadMaterial(const MeshRenderer& r);
    void Fatten(Entry& entry);
    bool Binnable(const Entry& entry) const;
    void Detach(std::int32_t e);
    void AttachLoose(std::int32_t e);
    void AttachCell(std::int32_t e);                   // loose if it cannot be binned
    void Repoint(std::int32_t from, std::int32_t to);  // an entry changed index
    void Moved(std::int32_t e);
    void RebinAll();
    void Clear();
    std::int32_t FindCell(std::int32_t ix, std::int32_t iz) const;
    std::int32_t MakeCell(std::int32_t ix, std::int32_t iz);
    void Rehash(std::size_t size);
    void UpdateBounds(Cell& c);
    bool TestCell(Cell& c, const Frustum& f, Vector3 eye, float fogEnd2) const;
    void TestMembers(const std::vector<std::int32_t>& members, const Frustum& f, Vector3 eye,
                     float fogEnd2, std::vector<MeshRenderer*>& out) const;

    std::vector<Entry> _entries;
    std::vector<MeshRenderer*> _renderers;  // same order as _entries
    std::vector<std::int32_t> _loose;
    std::vector<std::int32_t> _pending;  // added since the last Sync
    std::vector<Cell> _cells;
    std::vector<std::int32_t> _table;  // open addressing: cell index or -1
    std::vector<Transform*> _moved;
    std::array<std::string, 8> _lastMaterials;  // the materials LoadMaterial made sure of last
    std::size_t _nextMaterial = 0;
    std::uint32_t _seenMeshEdits = 0;
    std::uint32_t _pass = kSettlePasses + 1;
    int _drawable = 0;
    mutable int _tested = 0;
};

}  // namespace eng
