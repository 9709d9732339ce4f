/*
 * Keeps a list of aging points for each enabled trail and draws them as camera-facing strips.
 * Enabling and disabling move a component in and out of a shared registry, which StepAll and
 * DrawAll walk. Points are stored oldest first: Step drops them from the front and appends at the
 * back, while DrawAll reads them backwards.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/data/Template.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
Registry<TrailRenderer>& Trails() {
    static Registry<TrailRenderer> r;
    return r;
}
// Scratch and Points are kept between draws so their capacity is reused; DrawAll clears them
// before filling.
std::vector<ColorVertex>& Scratch() {
    static std::vector<ColorVertex> v;
    return v;
}
std::vector<Vector3>& Points() {
    static std::vector<Vector3> v;
    return v;
}
}  // namespace

void TrailRenderer::Reflect(FieldList<TrailRenderer>& f) {
    f.Field("time", &TrailRenderer::Time)
        .Field("minVertexDistance", &TrailRenderer::MinVertexDistance)
        .Field("startWidth", &TrailRenderer::StartWidth)
        .Field("endWidth", &TrailRenderer::EndWidth)
        .Field("startColor", &TrailRenderer::StartColor)
        .Field("endColor", &TrailRenderer::EndColor)
        .Field("emitting", &TrailRenderer::Emitting);
}

void TrailRenderer::OnEnable() {
    _points.reserve(64);
    Trails().Add(this);
}
// The points stay in the list, and they don't age while the trail is out of the registry.
void TrailRenderer::OnDisable() {
    Trails().Remove(this);
}

void TrailRenderer::Step(float dt) {
    for (Point& p : _points) p.age += dt;
    // Points are added in time order and age together, so the expired ones form a run at the front
    // and the scan can stop at the first live one.
    std::size_t dead = 0;
    while (dead < _points.size() && _points[dead].age > Time) ++dead;
    if (dead) _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(dead));
    // Placed after the aging, so a trail that stopped emitting still fades out.
    if (!Emitting) return;
    const Vector3 here = GetTransform()->Position();
    // Squared lengths avoid a square root: with a minimum of 0.5, a move of 0.3 gives 0.09 < 0.25
    // and adds nothing.
    if (_points.empty() ||
        (here - _points.back().position).SqrMagnitude() >= MinVertexDistance * MinVertexDistance)
        _points.push_back({here, 0});
}

void TrailRenderer::StepAll(float dt) {
    for (TrailRenderer* t : Trails().Items()) t->Step(dt);
}

void TrailRenderer::DrawAll(const RenderContext& ctx) {
    auto& verts = Scratch();
    verts.clear();
    auto& pts = Points();
    for (TrailRenderer* t : Trails().Items()) {
        // Layer n is bit n of the mask, so layer 3 is drawn only if the mask contains 8.
        if (!(ctx.cullingMask & (1 << t->GetGameObject()->Layer()))) continue;
        // Newest first, so the start values sit at the object; the object itself leads.
        pts.clear();
        if (t->Emitting) pts.push_back(t->GetTransform()->Position());
        for (auto it = t->_points.rbegin(); it != t->_points.rend(); ++it)
            pts.push_back(it->position);
        // Strips of all visible trails gather in one vertex list, so a single draw call covers
        // them.
        AppendStrip(verts, pts.data(), static_cast<int>(pts.size()), ctx.cameraPosition,
                    t->StartWidth, t->EndWidth, t->StartColor, t->EndColor);
    }
    if (!verts.empty())
        ctx.backend->DrawWorld(verts.data(), static_cast<int>(verts.size()), nullptr,
                               BlendMode::Alpha);
}

}  // namespace eng

using eng::TrailRenderer;
HOPLANE_REGISTER_COMPONENT(TrailRenderer)
