#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform. The material
// is shared (a named material, recoloured everywhere at once) until GetMaterial()
// is asked for, which gives this renderer its own copy from then on.
//
// Template fields: "mesh" (a primitive name: Box, RoundedBox, Sphere, Capsule,
// Cylinder, Cone, Quad), "size" and "radius" (for a sized box or rounded box),
// "material" (a shared material name).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRendererIndex.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Component.h"

namespace eng {

class MeshRenderer final : public Component {
public:
    const char* TypeName() const override { return "MeshRenderer"; }
    static void Reflect(FieldList<MeshRenderer>& f);

    std::string MeshName = "Box";  // primitive name
    Vector3 Size{1, 1, 1};         // local units, for Box and RoundedBox
    float Radius = 0.1f;           // local units, for RoundedBox
    std::string MaterialName;      // shared material name ("" = "Default")

    const std::shared_ptr<Mesh>& GetMesh() const {
        if (!_mesh) MakeMesh();
        return _mesh;
    }
    void SetMesh(std::shared_ptr<Mesh> mesh);
    /// The material in use (shared or own copy).
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own copy of its material, made on first call.
    const std::shared_ptr<Material>& GetMaterial();
    /// Whether GetMaterial() made an own copy.
    bool HasOwnMaterial() const { return _ownMaterial; }

    /// Every enabled renderer on an active object, in no particular order.
    static const std::vector<MeshRenderer*>& All();
    /// The same renderers, kept by where they are (what a camera pass asks).
    static MeshRendererIndex& Index();

    /// Where the renderer draws this frame: world bounds of its mesh (centre and half
    /// size of the axis-aligned box) and its instance data. Worked out again only after
    /// the transform, the mesh or the mesh's vertices change. Needs a mesh.
    struct Pose {
        Vector3 center, extents;
        float scale = 1;  // the largest axis scale of the transform
        MeshInstance instance;
    };
    const Pose& WorldPose() const;
    /// The same bounds, without working out the scale and instance data (which may be
    /// stale): what the culling needs of a renderer that may not be drawn.
    const Pose& WorldBounds() const;
    /// The world box of a mesh under a matrix, as WorldBounds works it out.
    static void BoundsIn(const Matrix4& m, const Mesh& mesh, Vector3& center, Vector3& extents);
    /// Grows each time a renderer is enabled: orders renderers by when they were enabled.
    std::uint64_t EnableOrder() const { return _enableOrder; }

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    friend class MeshRendererIndex;
    void MakeMesh() const;
    mutable std::shared_ptr<Mesh> _mesh;
    mutable const Transform* _poseTransform = nullptr;  // the object's, for life
    mutable Pose _pose;
    mutable const Mesh* _poseMesh = nullptr;
    mutable std::uint32_t _poseMeshVersion = 0, _poseTransformVersion = 0;
    mutable bool _instanceStale = true;
    mutable std::shared_ptr<Material> _material;
    bool _ownMaterial = false;
    int _slot = -1;  // place in the index, or -1
    std::uint64_t _enableOrder = 0;
    static inline std::uint64_t s_enables = 0;
};

}  // namespace eng
