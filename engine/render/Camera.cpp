/*
 * Turns a camera's settings and its object's transform into projection and view matrices, and uses
 * them to convert points between world, viewport and screen pixels. Nothing is cached here: the
 * matrices are worked out from the public fields, the transform and the Screen size at each call,
 * so an edited field takes effect at the next one. Enabled cameras stand in one shared registry,
 * which OnEnable and OnDisable keep up to date and Main and AllCameras read.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/data/Template.h"
#include "engine/render/Registry.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace eng {

template <>
struct EnumNames<CameraClear> {
    static constexpr const char* names[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
};

namespace {
Registry<Camera>& Cameras() {
    static Registry<Camera> r;
    return r;
}
}  // namespace

void Camera::Reflect(FieldList<Camera>& f) {
    f.Field("fieldOfView", &Camera::FieldOfView)
        .Field("widthBelowAspect", &Camera::WidthBelowAspect)
        .Field("nearClipPlane", &Camera::NearClipPlane)
        .Field("farClipPlane", &Camera::FarClipPlane)
        .Field("clearFlags", &Camera::ClearFlags)
        .Field("backgroundColor", &Camera::BackgroundColor)
        .Field("depth", &Camera::Depth)
        .Field("cullingMask", &Camera::CullingMask)
        .Field("viewportPosition", &Camera::ViewportPosition)
        .Field("viewportSize", &Camera::ViewportSize)
        .Field("overCanvasesBelow", &Camera::OverCanvasesBelow);
}

// A tagged camera ends the search at once; the first enabled one without the tag is only a
// fallback. Null when no camera is enabled, so callers must check.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras().Items()) {
        if (!c->Enabled()) continue;
        if (c->GetGameObject()->HasTag("GameCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return Cameras().Items();
}

void Camera::OnEnable() {
    Cameras().Add(this);
}
void Camera::OnDisable() {
    Cameras().Remove(this);
}

int Camera::PixelWidth() const {
    // Adding 0.5 rounds to the nearest pixel: half of 1081 gives 541. The floor of 1 keeps Aspect
    // from dividing by zero.
    int w = static_cast<int>(ViewportSize.x * Screen::Width() + 0.5f);
    return w < 1 ? 1 : w;
}

int Camera::PixelHeight() const {
    int h = static_cast<int>(ViewportSize.y * Screen::Height() + 0.5f);
    return h < 1 ? 1 : h;
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

float Camera::VerticalFieldOfView() const {
    // Values a designer may mistype (a zero field of view) would make a singular
    // projection; keep them in range instead.
    const float fov = std::isfinite(FieldOfView) ? Scalar::Clamp(FieldOfView, 0.1f, 179.0f) : 60.0f;
    const float aspect = Aspect();
    if (!(std::isfinite(WidthBelowAspect) && WidthBelowAspect > 0 && aspect > 0 &&
          aspect < WidthBelowAspect))
        return fov;
    // Half the width of view is tan(fov/2) times the aspect, so holding it constant scales the
    // tangent, not the angle. With 60 degrees, a WidthBelowAspect of 0.5625 and a frame of 0.45,
    // the tangent 0.577 grows by 1.25 to 0.722, about 71.6 degrees in all.
    const float half = std::tan(fov * 0.5f * Scalar::Deg2Rad) * WidthBelowAspect / aspect;
    return Scalar::Clamp(2.0f * std::atan(half) * Scalar::Rad2Deg, 0.1f, 179.0f);
}

Matrix4 Camera::ProjectionMatrix() const {
    const float fov = VerticalFieldOfView();
    // Near stays above zero and far beyond near, since equal planes would divide by zero in the
    // projection.
    const float zNear =
        std::isfinite(NearClipPlane) && NearClipPlane > 1e-4f ? NearClipPlane : 1e-4f;
    const float zFar =
        std::isfinite(FarClipPlane) && FarClipPlane > zNear + 1e-3f ? FarClipPlane : zNear + 1e-3f;
    return Matrix4::Perspective(fov, Aspect(), zNear, zFar);
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // Unit scale, so a scaled object does not stretch the view.
    return Matrix4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    Matrix4 proj = ProjectionMatrix();
    // Divide by the view depth (the distance along the camera's forward axis); a point
    // behind the camera keeps that negative depth, so its x and y come out mirrored.
    float x = proj(0, 0) * view.x, y = proj(1, 1) * view.y;
    float w = view.z;
    if (std::fabs(w) < 1e-7f) w = 1e-7f;
    return {(x / w) * 0.5f + 0.5f, (y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {ViewportPosition.x * Screen::Width() + v.x * PixelWidth(),
            ViewportPosition.y * Screen::Height() + v.y * PixelHeight(), v.z};
}

// Undoes WorldToScreenPoint step by step: pixels to viewport, to -1..1, then times depth over the
// projection's scale. A z of 0 gives the camera's own position whatever x and y are.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Matrix4 proj = ProjectionMatrix();
    float vx = (screen.x - ViewportPosition.x * Screen::Width()) / PixelWidth();
    float vy = (screen.y - ViewportPosition.y * Screen::Height()) / PixelHeight();
    Vector3 view{(vx * 2 - 1) * screen.z / proj(0, 0), (vy * 2 - 1) * screen.z / proj(1, 1),
                 screen.z};
    return WorldToCameraMatrix().Inverse().MultiplyPoint3x4(view);
}

}  // namespace eng

using eng::Camera;
HOPLANE_REGISTER_COMPONENT(Camera)
