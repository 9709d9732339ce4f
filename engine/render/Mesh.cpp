/*
 * Computes mesh bounds on demand and builds the primitive shapes. Each shape describes its surface
 * as a function of u and v, and AddGrid samples that function into vertices and indices, so a
 * shape of several parts is several grids appended to one mesh. ByName and Shared cache what they
 * build and hand the same mesh to each caller, so a change to a cached mesh shows up everywhere it
 * is used.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Renderer.h"

namespace eng {

Mesh::~Mesh() {
    // The members are still intact here, because they are destroyed after the destructor body, so
    // the renderer can read the handle from the mesh.
    if (GpuHandle) Renderer::ReleaseMesh(*this);
}

void Mesh::UpdateBounds() const {
    // Bounds are worked out again only when _version has moved; vertices edited without that keep
    // the old bounds.
    if (_boundsVersion == _version) return;
    _boundsVersion = _version;
    // Starting from the first vertex, not from zero, keeps the origin out of the bounds of a mesh
    // that lies away from it. An empty mesh gets zero bounds.
    _boundsMin = _boundsMax = Vertices.empty() ? Vector3{} : Vertices[0].position;
    for (const MeshVertex& v : Vertices) {
        _boundsMin = Vector3::Min(_boundsMin, v.position);
        _boundsMax = Vector3::Max(_boundsMax, v.position);
    }
}

Vector3 Mesh::BoundsMin() const {
    UpdateBounds();
    return _boundsMin;
}

Vector3 Mesh::BoundsMax() const {
    UpdateBounds();
    return _boundsMax;
}

namespace {
constexpr float kPi = 3.14159265358979f;

std::shared_ptr<Mesh> NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->Name = name;
    return m;
}

// Appends a (nu+1) x (nv+1) grid from a surface function f(u, v) -> (position, normal),
// u and v in [0, 1]. Triangles wind clockwise seen from the side the normals face.
template <class F>
void AddGrid(Mesh& m, int nu, int nv, F f) {
    // Indices are offset by the vertices already present, which lets grids follow one another in
    // the same mesh.
    const auto base = static_cast<std::uint32_t>(m.Vertices.size());
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            // nu and nv must be at least 1, since both are divisors. Dividing by the full count
            // makes the last column and row land exactly on 1.
            float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
            MeshVertex vx;
            f(u, v, vx.position, vx.normal);
            vx.uv = {u, v};
            m.Vertices.push_back(vx);
        }
    const auto row = static_cast<std::uint32_t>(nu + 1);
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // The corners of one cell: a and b on this row, c and d above them on the next. With
            // nu = 2 and base 0, row is 3, and cell i = 1, j = 0 gets a = 1, b = 2, c = 4, d = 5.
            std::uint32_t a = base + j * row + i, b = a + 1, c = a + row, d = c + 1;
            // Orient each triangle by its normal, so callers need not care about the
            // direction of u and v.
            Vector3 pa = m.Vertices[a].position, pb = m.Vertices[b].position,
                    pd = m.Vertices[d].position;
            // Opposite corners are summed so that the direction stands for the whole cell on a
            // curved surface.
            Vector3 n = m.Vertices[a].normal + m.Vertices[d].normal;
            Vector3 cross = Vector3::Cross(pb - pa, pd - pa);
            bool flip =
                Vector3::Dot(cross, n) > 0;  // left-handed: clockwise has cross against the normal
            if (cross.SqrMagnitude() < 1e-12f) {
                Vector3 pc = m.Vertices[c].position;
                flip = Vector3::Dot(Vector3::Cross(pd - pa, pc - pa), n) < 0;
            }
            if (!flip) {
                m.Indices.insert(m.Indices.end(), {a, b, d, a, d, c});
            } else {
                m.Indices.insert(m.Indices.end(), {a, d, b, a, c, d});
            }
        }
}

// Adds a flat disc (cap) at height y facing up (+1) or down (-1).
void AddDisc(Mesh& m, float radius, float y, float facing, int slices) {
    // v runs from the centre to the rim, so the whole first row of vertices sits on the centre
    // point.
    AddGrid(m, slices, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        float a = u * 2 * kPi;
        float r = radius * v;
        p = {std::cos(a) * r, y, std::sin(a) * r};
        n = {0, facing, 0};
    });
}
}  // namespace

namespace Primitives {

std::shared_ptr<Mesh> Box(Vector3 size) {
    auto m = NewMesh("Box");
    const Vector3 h = size * 0.5f;
    // Each face: normal axis and two tangent axes.
    struct Face {
        // n is the way the face points; u moves along t and v along b.
        Vector3 n, t, b;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    // Each face gets its own four vertices, 24 in all, because corners shared between faces could
    // not keep a flat normal for each.
    for (const Face& f : faces)
        AddGrid(*m, 1, 1, [&](float u, float v, Vector3& p, Vector3& n) {
            // q is a point on a cube from -1 to 1, then scaled by the half size. On the +x face u
            // = 1, v = 0 gives (1, -1, 1), which for size (2, 4, 6) becomes (1, -2, 3).
            Vector3 q = f.n + f.t * (u * 2 - 1) + f.b * (v * 2 - 1);
            p = Vector3::Scale(q, h);
            n = f.n;
        });
    return m;
}

std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments) {
    auto m = NewMesh("RoundedBox");
    const Vector3 h = size * 0.5f;
    // The radius cannot exceed half the shortest side: size (2, 1, 4) with radius 3 ends up at
    // 0.5. Sizes must not be negative, since std::clamp needs its lower limit at or below the
    // upper one.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(segments, 1);
    const Vector3 inner = h - Vector3{radius, radius, radius};
    // Grid coordinate along one axis: `segments` steps over each rounded edge, one
    // step over the flat middle.
    const int n = 2 * segments + 1;
    auto coord = [&](float t, float half, float in) {
        float s = t * n;
        // The cosine here and the sine below space the steps by equal angles. The pieces meet at
        // -in and +in, so the coordinate runs from -half to +half without a jump.
        if (s <= segments) return -half + (half - in) * (1 - std::cos(s / segments * kPi * 0.5f));
        if (s >= segments + 1) {
            float k = (s - segments - 1) / segments;
            return in + (half - in) * std::sin(k * kPi * 0.5f);
        }
        return -in + (s - segments) * 2 * in;
    };
    struct Face {
        // axis is the index of the axis the face points along, ta and tb those that u and v run
        // over.
        int axis;
        float sign;
        int ta, tb;
    };
    const Face faces[] = {{0, 1, 2, 1},  {0, -1, 2, 1}, {1, 1, 0, 2},
                          {1, -1, 0, 2}, {2, 1, 0, 1},  {2, -1, 0, 1}};
    for (const Face& f : faces)
        AddGrid(*m, n, n, [&](float u, float v, Vector3& p, Vector3& nn) {
            Vector3 q;
            q[f.axis] = f.sign * h[f.axis];
            q[f.ta] = coord(u, h[f.ta], inner[f.ta]);
            q[f.tb] = coord(v, h[f.tb], inner[f.tb]);
            // The nearest point of the inner box is the centre of the rounding. For size 1 and
            // radius 0.1 the corner (0.5, 0.5, 0.5) has its centre at 0.4 on each axis and is
            // pulled in to about 0.458.
            Vector3 c = Vector3::Min(Vector3::Max(q, -inner), inner);
            Vector3 d = q - c;
            // With a radius of about zero the point is its own centre and gives no direction, so
            // the flat face normal is used.
            if (d.SqrMagnitude() < 1e-12f) {
                nn = {};
                nn[f.axis] = f.sign;
                p = q;
            } else {
                nn = d.Normalized();
                p = c + nn * radius;
            }
        });
    return m;
}

std::shared_ptr<Mesh> Sphere(float radius, int slices, int stacks) {
    auto m = NewMesh("Sphere");
    AddGrid(*m, std::max(slices, 3), std::max(stacks, 2),
            [&](float u, float v, Vector3& p, Vector3& n) {
                // b climbs from the bottom pole to the top one. The columns at u = 0 and u = 1
                // share positions but not texture coordinates, so a texture can wrap without
                // running backwards.
                float a = u * 2 * kPi, b = v * kPi;
                n = {std::sin(b) * std::cos(a), -std::cos(b), std::sin(b) * std::sin(a)};
                p = n * radius;
            });
    return m;
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int slices, int capStacks) {
    auto m = NewMesh("Capsule");
    // The height includes both caps: radius 0.5 and height 2 give half = 0.5, and the top is at
    // 0.5 + 0.5 = 1. When the height is less than two radii, half is 0 and the shape is a full
    // sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const int stacks = std::max(capStacks, 2);
    // Bottom cap, side, top cap.
    AddGrid(*m, slices, stacks, [&](float u, float v, Vector3& p, Vector3& n) {
        float a = u * 2 * kPi, b = v * kPi * 0.5f;
        n = {std::sin(b) * std::cos(a), -std::cos(b), std::sin(b) * std::sin(a)};
        p = n * radius + Vector3{0, -half, 0};
    });
    AddGrid(*m, slices, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        float a = u * 2 * kPi;
        n = {std::cos(a), 0, std::sin(a)};
        p = n * radius + Vector3{0, -half + v * 2 * half, 0};
    });
    AddGrid(*m, slices, stacks, [&](float u, float v, Vector3& p, Vector3& n) {
        // The top cap continues the angle from the equator, where the bottom cap stopped, so the
        // normals match along the side.
        float a = u * 2 * kPi, b = kPi * 0.5f + v * kPi * 0.5f;
        n = {std::sin(b) * std::cos(a), -std::cos(b), std::sin(b) * std::sin(a)};
        p = n * radius + Vector3{0, half, 0};
    });
    return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int slices) {
    auto m = NewMesh("Cylinder");
    const float half = height * 0.5f;
    AddGrid(*m, slices, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        float a = u * 2 * kPi;
        n = {std::cos(a), 0, std::sin(a)};
        p = n * radius + Vector3{0, -half + v * height, 0};
    });
    // The caps bring their own rim vertices, so the edge stays sharp: side normals point outward,
    // cap normals straight up or down.
    AddDisc(*m, radius, half, 1, slices);
    AddDisc(*m, radius, -half, -1, slices);
    return m;
}

std::shared_ptr<Mesh> Cone(float radius, float height, int slices) {
    auto m = NewMesh("Cone");
    const float half = height * 0.5f;
    // The normal leans upward by radius over height: radius 0.5 and height 1 give a slope of 0.5.
    // The lower limit avoids dividing by a zero height.
    const float slope = radius / std::max(height, 1e-6f);
    AddGrid(*m, slices, 4, [&](float u, float v, Vector3& p, Vector3& n) {
        float a = u * 2 * kPi;
        // The radius shrinks to 0 at the tip, where the vertices coincide but each keeps the
        // normal of its own direction.
        float r = radius * (1 - v);
        n = Vector3{std::cos(a), slope, std::sin(a)}.Normalized();
        p = {std::cos(a) * r, -half + v * height, std::sin(a) * r};
    });
    AddDisc(*m, radius, -half, -1, slices);
    return m;
}

std::shared_ptr<Mesh> Quad(Vector2 size) {
    auto m = NewMesh("Quad");
    AddGrid(*m, 1, 1, [&](float u, float v, Vector3& p, Vector3& n) {
        p = {(u - 0.5f) * size.x, (v - 0.5f) * size.y, 0};
        n = {0, 0, -1};
    });
    return m;
}

namespace {
// The coarse copy takes over where the rounding (of this radius) covers a few pixels,
// and its error well under one.
std::shared_ptr<Mesh> WithCoarse(std::shared_ptr<Mesh> fine, std::shared_ptr<Mesh> coarse,
                                 float radius) {
    // Without a radius there is no rounding to simplify, and the coarse mesh is dropped. A radius
    // of 0.5 gives a switch distance of 75.
    if (radius > 0) {
        fine->Coarse = std::move(coarse);
        fine->CoarseDistance = radius * 150.0f;
    }
    return fine;
}
}  // namespace

std::shared_ptr<Mesh> ByName(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (name == "Box")
        m = Box();
    else if (name == "RoundedBox")
        m = RoundedBox();
    else if (name == "Sphere")
        m = WithCoarse(Sphere(), Sphere(0.5f, 12, 6), 0.5f);
    else if (name == "Capsule")
        m = Capsule();
    else if (name == "Cylinder")
        m = Cylinder();
    else if (name == "Cone")
        m = Cone();
    else if (name == "Quad")
        m = Quad();
    // An unknown name returns null and is not cached.
    if (m) cache.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<Mesh> Shared(std::string_view name, Vector3 size, float radius) {
    using Key = std::tuple<std::string, float, float, float, float>;
    static std::map<Key, std::shared_ptr<Mesh>, std::less<>> cache;
    const bool box = name == "Box", rounded = name == "RoundedBox";
    // Shapes other than the two boxes ignore size and radius and come from the cache by name.
    if ((box && size == Vector3::One()) || (!box && !rounded)) return ByName(name);
    // Box does not use the radius, so it is stored as 0; otherwise equal boxes asked for with
    // different radii would be built twice.
    Key k{std::string(name), size.x, size.y, size.z, rounded ? radius : 0.0f};
    // A new key starts as a null pointer, which the test below fills. Entries stay until the
    // program ends, so each new size adds a mesh for good.
    auto& m = cache[k];
    if (!m)
        m = rounded ? WithCoarse(RoundedBox(size, radius), RoundedBox(size, radius, 1), radius)
                    : Box(size);
    return m;
}

}  // namespace Primitives
}  // namespace eng
