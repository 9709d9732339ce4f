#include "engine/render/MeshRenderer.h"

#include <map>
#include <tuple>

#include "engine/data/Template.h"
#include "engine/render/Registry.h"

namespace eng {

namespace {
Registry<MeshRenderer>& Renderers() {
    static Registry<MeshRenderer> r;
    return r;
}

// Sized boxes are shared by size, so a lane of equal platforms uploads one mesh.
std::shared_ptr<Mesh> SizedPrimitive(const std::string& name, Vector3 size, float radius) {
    using Key = std::tuple<std::string, float, float, float, float>;
    static std::map<Key, std::shared_ptr<Mesh>> cache;
    const bool unit = size == Vector3::One();
    if (name == "Box" && !unit) {
        Key k{name, size.x, size.y, size.z, 0};
        auto& m = cache[k];
        if (!m) m = Primitives::Box(size);
        return m;
    }
    if (name == "RoundedBox") {
        Key k{name, size.x, size.y, size.z, radius};
        auto& m = cache[k];
        if (!m) m = Primitives::RoundedBox(size, radius);
        return m;
    }
    return Primitives::ByName(name);
}
}  // namespace

void MeshRenderer::Reflect(FieldList<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::MeshName)
        .Field("size", &MeshRenderer::Size)
        .Field("radius", &MeshRenderer::Radius)
        .Field("material", &MeshRenderer::MaterialName);
}

std::shared_ptr<Mesh> MeshRenderer::GetMesh() const {
    if (!_mesh) _mesh = SizedPrimitive(MeshName, Size, Radius);
    return _mesh;
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    if (!_material) _material = Materials::Get(MaterialName.empty() ? "Default" : MaterialName);
    return _material;
}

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

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Renderers().Items();
}

void MeshRenderer::OnEnable() {
    Renderers().Add(this);
}
void MeshRenderer::OnDisable() {
    Renderers().Remove(this);
}

}  // namespace eng

using eng::MeshRenderer;
HOPLANE_REGISTER_COMPONENT(MeshRenderer)
