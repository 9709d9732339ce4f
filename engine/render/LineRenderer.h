#pragma once
// LineRenderer: a strip through points (world units, or local to the object when
// UseWorldSpace is off), facing the camera, with width and colour blended from the
// start to the end of the line.
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {

class LineRenderer final : public Component {
public:
    const char* TypeName() const override { return "LineRenderer"; }
    static void Reflect(FieldList<LineRenderer>& f);

    bool UseWorldSpace = true;
    bool Loop = false;        // join the last point to the first
    float StartWidth = 0.1f;  // world units
    float EndWidth = 0.1f;    // world units
    Color StartColor{1, 1, 1, 1};
    Color EndColor{1, 1, 1, 1};

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    /// Resizes the point list (new points at the origin); negative counts become 0.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    /// Sets one point; an index out of range is ignored.
    void SetPosition(int index, Vector3 p);
    void SetPositions(const Vector3* points, int count);
    const std::vector<Vector3>& Positions() const { return _positions; }
    /// An optional material tinting the line ("_Color" multiplies the colours).
    std::shared_ptr<Material> SharedMaterial;

    static const std::vector<LineRenderer*>& All();
    /// Draws every line for a camera (the renderer calls it).
    static void DrawAll(const struct RenderContext& ctx);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> _positions;
};

}  // namespace eng
