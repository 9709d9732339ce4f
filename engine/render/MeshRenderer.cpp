/*
 * Resolves a renderer's mesh and material when first needed, and caches where it stands in the
 * world. Bounds come first and cheaply for culling; the scale and instance data follow only when
 * the full pose is asked for. Enabling and disabling enter and leave the shared index, which reads
 * the same bounds to place the renderer in its cells.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Template.h"
#include "engine/scene/Transform.h"

namespace eng {

void MeshRenderer::Reflect(FieldList<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::MeshName)
        .Field("size", &MeshRenderer::Size)
        .Field("radius", &MeshRenderer::Radius)
        .Field("material", &MeshRenderer::MaterialName);
}

// Runs while no mesh is set, so a later change to MeshName, Size or Radius has no effect on a mesh
// already made.
void MeshRenderer::MakeMesh() const {
    _mesh = Primitives::Shared(MeshName, Size, Radius);
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    // Looked up by view: a name past the short-string length copied into a temporary
    // would allocate in the frame that first draws the renderer.
    if (!_material)
        _material = Materials::Get(MaterialName.empty() ? std::string_view("Default")
                                                        : std::string_view(MaterialName));
    return _material;
}

// Clearing the own-copy flag makes the next GetMaterial() copy m rather than hand out the shared
// one for editing.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    _material = std::move(m);
    _ownMaterial = false;
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
    if (!_ownMaterial) {
        _material = SharedMaterial()->Copy();
        _ownMaterial = true;
    }
    return _material;
}

void MeshRenderer::BoundsIn(const Matrix4& m, const Mesh& mesh, Vector3& center, Vector3& extents) {
    const Vector3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
    const Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    center = m.MultiplyPoint3x4(c);
    // Absolute matrix entries give the box around the turned box: half sizes (1, 2, 0.5) turned 90
    // degrees about z become (2, 1, 0.5).
    for (int i = 0; i < 3; ++i)
        extents[i] = std::fabs(m(i, 0)) * e.x + std::fabs(m(i, 1)) * e.y + std::fabs(m(i, 2)) * e.z;
}

const MeshRenderer::Pose& MeshRenderer::WorldBounds() const {
    const Mesh* mesh = GetMesh().get();
    if (!_poseTransform) _poseTransform = GetTransform();
    const Transform* t = _poseTransform;
    if (mesh == _poseMesh && mesh->Version() == _poseMeshVersion &&
        t->WorldVersion() == _poseTransformVersion)
        return _pose;
    _poseMesh = mesh;
    _poseMeshVersion = mesh->Version();
    _poseTransformVersion = t->WorldVersion();
    BoundsIn(t->LocalToWorldMatrix(), *mesh, _pose.center, _pose.extents);
    // Scale and instance still belong to the old matrix; WorldPose rebuilds them when next asked.
    _instanceStale = true;
    return _pose;
}

const MeshRenderer::Pose& MeshRenderer::WorldPose() const {
    WorldBounds();
    if (_instanceStale) {
        const Matrix4& m = _poseTransform->LocalToWorldMatrix();
        const Vector3 axes = m.LossyScale();
        _pose.scale = std::max({axes.x, axes.y, axes.z});
        _pose.instance = MeshInstance::From(m);
        _instanceStale = false;
    }
    return _pose;
}

MeshRendererIndex& MeshRenderer::Index() {
    // Never destroyed: renderers may still leave it during exit.
    static auto* index = new MeshRendererIndex();
    return *index;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Index().Renderers();
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // A new mesh could reuse the old one's address and version, so the cached pose is dropped
    // explicitly.
    _poseMesh = nullptr;
    Index().MarkChanged(this);
}

void MeshRenderer::OnEnable() {
    _enableOrder = ++s_enables;
    Index().Add(this);
}
void MeshRenderer::OnDisable() {
    Index().Remove(this);
}
MeshRenderer::~MeshRenderer() {
    // The slot is -1 once OnDisable has run, so this only catches a renderer destroyed while still
    // indexed.
    if (_slot >= 0) Index().Remove(this);
}

}  // namespace eng

using eng::MeshRenderer;
HOPLANE_REGISTER_COMPONENT(MeshRenderer)
