#pragma once
// Camera: perspective view of the scene from its object's transform (looking along
// its local +z, y up). Screen points are pixels from the bottom-left corner of the
// frame; z is the distance in front of the camera in world units.
#include <climits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera final : public Component {
public:
    const char* TypeName() const override { return "Camera"; }
    static void Reflect(FieldList<Camera>& f);

    float FieldOfView = 60.0f;  // vertical, degrees (used clamped to 0.1..179)
    // A frame narrower than this shape (width over height) keeps the width of view it has
    // at this shape, and sees more above and below instead (a tall phone shows the lanes
    // beside as a 9:16 screen does); 0: the vertical field is FieldOfView at every shape.
    float WidthBelowAspect = 0.0f;
    float NearClipPlane = 0.3f;                     // world units
    float FarClipPlane = 1000.0f;                   // world units
    CameraClear ClearFlags = CameraClear::Skybox;   // what the camera clears to
    Color BackgroundColor{0.19f, 0.30f, 0.47f, 1};  // SolidColor clears, and Skybox without a sky
    float Depth = 0.0f;                             // cameras draw in increasing depth
    int CullingMask = -1;                           // layers drawn (bit per layer)
    Vector2 ViewportPosition{0, 0};                 // normalised, from the bottom-left
    Vector2 ViewportSize{1, 1};                     // normalised
    /// Canvases of a lower sorting order draw under this camera, the others over it;
    /// the default draws it under every canvas.
    static constexpr int kUnderCanvases = INT_MIN;
    /// Over every canvas (a 3D view standing inside a screen).
    static constexpr int kOverEveryCanvas = INT_MAX;
    int OverCanvasesBelow = kUnderCanvases;

    /// The enabled camera tagged "GameCamera" (the first one), else the first enabled camera.
    static Camera* Main();
    /// Every enabled camera on an active object, in enabling order.
    static const std::vector<Camera*>& AllCameras();

    /// Pixel size of the camera's viewport.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    /// The vertical field of view drawn, degrees: FieldOfView clamped, widened for frames
    /// narrower than WidthBelowAspect.
    float VerticalFieldOfView() const;
    Matrix4 ProjectionMatrix() const;
    /// World to camera space (camera at the origin looking along +z).
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    /// World point to pixels (x, y from the bottom-left of the frame, z = depth in world units).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World point to the viewport's normalised coordinates (0..1), z = depth.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Pixels (with z = depth in world units) back to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
