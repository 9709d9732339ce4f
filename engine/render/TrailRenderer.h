#pragma once
// TrailRenderer: a strip left behind a moving object. While emitting, a point is
// added whenever the object has moved MinVertexDistance; points older than Time
// seconds (game time) drop off. Updated every frame, headless too.
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace eng {

class TrailRenderer final : public Component {
public:
    const char* TypeName() const override { return "TrailRenderer"; }
    static void Reflect(FieldList<TrailRenderer>& f);

    float Time = 0.5f;               // seconds a point lives
    float MinVertexDistance = 0.1f;  // world units between points
    float StartWidth = 0.2f;         // at the object, world units
    float EndWidth = 0.0f;           // at the tail
    Color StartColor{1, 1, 1, 1};
    Color EndColor{1, 1, 1, 0};
    bool Emitting = true;

    /// Removes every point.
    void Clear() { _points.clear(); }
    int PositionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const {
        return _points[static_cast<std::size_t>(index)].position;
    }

    /// Ages points and adds new ones (every frame, after the Update hooks).
    static void StepAll(float dt);
    static void DrawAll(const struct RenderContext& ctx);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vector3 position;
        float age;
    };
    void Step(float dt);
    std::vector<Point> _points;
};

}  // namespace eng
