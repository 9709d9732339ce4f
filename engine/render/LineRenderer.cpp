/*
 * Turns the enabled line components into one batch of triangles per camera. Enabling a component
 * puts it in a shared registry and disabling takes it out, so drawing sees just the live ones.
 * DrawAll filters them by layer, brings their points to world space, lets AppendStrip add
 * triangles to a shared buffer, and sends that buffer to the backend in one call.
 */
#include "engine/render/LineRenderer.h"

#include "engine/data/Template.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
Registry<LineRenderer>& Lines() {
    static Registry<LineRenderer> r;
    return r;
}
// Kept between calls so its memory is reused. DrawAll clears it before filling, and two DrawAll
// calls must not overlap.
std::vector<ColorVertex>& Scratch() {
    static std::vector<ColorVertex> v;
    return v;
}
std::vector<Vector3>& WorldPoints() {
    static std::vector<Vector3> v;
    return v;
}
}  // namespace

void LineRenderer::Reflect(FieldList<LineRenderer>& f) {
    f.Field("useWorldSpace", &LineRenderer::UseWorldSpace)
        .Field("loop", &LineRenderer::Loop)
        .Field("startWidth", &LineRenderer::StartWidth)
        .Field("endWidth", &LineRenderer::EndWidth)
        .Field("startColor", &LineRenderer::StartColor)
        .Field("endColor", &LineRenderer::EndColor)
        .Setter<std::vector<Vector3>>("positions",
                                      [](LineRenderer& l, const std::vector<Vector3>& p) {
                                          l.SetPositions(p.data(), static_cast<int>(p.size()));
                                      })
        .Setter<std::string>("material", [](LineRenderer& l, const std::string& name) {
            l.SharedMaterial = Materials::Get(name);
        });
}

void LineRenderer::SetPositionCount(int count) {
    _positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= PositionCount()) return;
    _positions[static_cast<std::size_t>(index)] = p;
}

void LineRenderer::SetPositions(const Vector3* points, int count) {
    // Null points or a negative count empty the list. The points must not lie in this line's own
    // list, since assign may not read from the vector it overwrites.
    if (!points || count < 0) count = 0;
    _positions.assign(points, points + count);
}

const std::vector<LineRenderer*>& LineRenderer::All() {
    return Lines().Items();
}
void LineRenderer::OnEnable() {
    Lines().Add(this);
}
void LineRenderer::OnDisable() {
    Lines().Remove(this);
}

void LineRenderer::DrawAll(const RenderContext& ctx) {
    auto& verts = Scratch();
    verts.clear();
    auto& world = WorldPoints();
    for (LineRenderer* l : Lines().Items()) {
        // Layer 3 is tested against the mask value 8; a line on a layer the camera leaves out adds
        // no vertices.
        if (!(ctx.cullingMask & (1 << l->GetGameObject()->Layer()))) continue;
        const Vector3* pts = l->_positions.data();
        if (!l->UseWorldSpace) {
            // One buffer can serve line after line because AppendStrip has put its results into
            // verts before the next clear.
            world.clear();
            const Transform* t = l->GetTransform();
            for (const Vector3& p : l->_positions) world.push_back(t->TransformPoint(p));
            pts = world.data();
        }
        // Without a material, white leaves the line's own colours unchanged.
        Color tint = l->SharedMaterial ? l->SharedMaterial->GetColor() : Color::White();
        AppendStrip(verts, pts, l->PositionCount(), ctx.cameraPosition, l->StartWidth, l->EndWidth,
                    l->StartColor * tint, l->EndColor * tint, l->Loop);
    }
    if (!verts.empty())
        ctx.backend->DrawWorld(verts.data(), static_cast<int>(verts.size()), nullptr,
                               BlendMode::Alpha);
}

}  // namespace eng

using eng::LineRenderer;
HOPLANE_REGISTER_COMPONENT(LineRenderer)
