#pragma once
// Mesh: indexed triangles with normals and texture coordinates, kept on the CPU and
// uploaded to the backend on first draw (again after each change).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class Mesh {
public:
    std::string Name;
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> Indices;  // triangles, clockwise seen from outside (left-handed)

    /// Call after editing Vertices or Indices: the backend copy is rebuilt at the next draw.
    void MarkChanged() {
        ++_version;
        ++s_edits;
    }
    std::uint32_t Version() const { return _version; }
    /// Counts MarkChanged calls on every mesh, so whoever keeps bounds of many meshes can
    /// tell when any of them may have changed.
    static std::uint32_t EditCount() { return s_edits; }
    /// Axis-aligned bounds of the vertices, local units (kept until the next MarkChanged).
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;
    int TriangleCount() const { return static_cast<int>(Indices.size() / 3); }

    /// A coarser copy drawn instead past CoarseDistance from the camera (local units: the
    /// renderer scales it by its world size), where the two cannot be told apart.
    std::shared_ptr<Mesh> Coarse;
    float CoarseDistance = 0;

    // Backend bookkeeping (the renderer's, not the game's).
    std::uint32_t GpuHandle = 0;
    std::uint32_t GpuVersion = 0;
    std::uint32_t GpuBackendId = 0;

    ~Mesh();

private:
    void UpdateBounds() const;
    std::uint32_t _version = 1;
    mutable std::uint32_t _boundsVersion = 0;
    mutable Vector3 _boundsMin, _boundsMax;
    static inline std::uint32_t s_edits = 0;
};

/// Procedural primitives, all centred on the origin. Sizes in local units. The default
/// tessellation is low-poly, meant for phones: a rounded box of 300 triangles, a sphere of
/// 320, a capsule of 288, a cylinder of 64. The shared rounded boxes and spheres carry a
/// coarse copy (108 and 144 triangles) for when they are far enough to look the same.
namespace Primitives {
/// A box of the given size.
std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
/// A box whose edges are rounded with radius (clamped to half the smallest side).
std::shared_ptr<Mesh> RoundedBox(Vector3 size = {1, 1, 1}, float radius = 0.1f, int segments = 2);
/// A UV sphere of the given radius.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int slices = 16, int stacks = 10);
/// A capsule along y: total height including the caps.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int slices = 16,
                              int capStacks = 4);
/// A cylinder along y with caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int slices = 16);
/// A cone along y, base at -height/2, tip at +height/2.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int slices = 16);
/// A quad in the xy plane facing -z (towards a default camera).
std::shared_ptr<Mesh> Quad(Vector2 size = {1, 1});
/// A unit primitive by name: "Box", "RoundedBox", "Sphere", "Capsule", "Cylinder", "Cone",
/// "Quad" (shared, cached); null for other names.
std::shared_ptr<Mesh> ByName(std::string_view name);
/// The shared mesh of a primitive at a size: "Box" and "RoundedBox" are made once per size
/// (and radius), every other name is the unit primitive of ByName. Every renderer of the
/// same shape and size draws the same mesh, so the renderer can instance them.
std::shared_ptr<Mesh> Shared(std::string_view name, Vector3 size, float radius);
}  // namespace Primitives

}  // namespace eng
