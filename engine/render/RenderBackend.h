#pragma once
// The seam between the renderer and a graphics API. The renderer decides what is
// drawn and in which order; a backend only draws. The null backend keeps nothing and
// draws nothing, for headless runs and tests; the GL backend draws with OpenGL 3.3
// core or OpenGL ES 3.0.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Mesh;
class Texture;
class Material;

/// A vertex of blended geometry: lines, trails, particles (world units) and the UI
/// (pixels, y down from the top-left corner).
struct ColorVertex {
    Vector3 position;
    Vector2 uv;
    std::uint32_t color;  // RGBA8, red in the lowest byte

    static std::uint32_t Pack(Color c);
};

enum class BlendMode { Opaque, Alpha, Additive };

/// One placement of an instanced mesh: its model matrix and the matrix for its normals
/// (the inverse transpose of the model's 3x3, column-major).
struct MeshInstance {
    Matrix4 model;
    std::array<float, 9> normal{1, 0, 0, 0, 1, 0, 0, 0, 1};

    static MeshInstance From(const Matrix4& model);
};

/// A rectangle of the frame in pixels, from the bottom-left corner (screen clipping).
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ClipRect& o) const {
        return x == o.x && y == o.y && w == o.w && h == o.h;
    }
};

enum class CameraClear { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

/// What a backend needs to set up one camera's pass.
struct CameraPass {
    int viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;  // pixels, from the bottom-left
    Matrix4 viewProj;
    Vector3 position;  // world
    CameraClear clear = CameraClear::Skybox;
    Color clearColor;         // SolidColor
    Color skyBottom, skyTop;  // Skybox: the gradient's bottom and top colours
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 300;        // world units from the camera
    Vector3 lightDirection{0.3f, -1, 0.5f};  // direction the light travels
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    /// False for the null backend (nothing is drawn, pixels cannot be read).
    virtual bool Draws() const = 0;

    /// Starts a frame of w x h pixels; clears to black.
    virtual void BeginFrame(int w, int h) = 0;
    /// Clears the camera's viewport as asked and draws the sky.
    virtual void BeginCamera(const CameraPass& pass) = 0;
    /// A mesh drawn once per instance with one material (lit and fogged by the current
    /// camera pass), in the order given; one draw call.
    virtual void DrawMeshes(Mesh& mesh, const MeshInstance* instances, int count,
                            const Material& material) = 0;
    /// Blended triangles in world units, for the current camera.
    virtual void DrawWorld(const ColorVertex* v, int count, Texture* texture, BlendMode blend) = 0;
    /// Blended triangles in pixels over the whole frame (UI, overlay).
    /// clip: draw only inside this rectangle (null: the whole frame).
    virtual void DrawScreen(const ColorVertex* v, int count, Texture* texture, BlendMode blend,
                            const ClipRect* clip = nullptr) = 0;
    virtual void EndFrame() = 0;
    /// The last frame drawn, RGBA8 rows top to bottom; false when not possible.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) = 0;

    /// Frees the backend copy of a mesh or texture.
    virtual void Release(Mesh& mesh) = 0;
    virtual void Release(Texture& texture) = 0;

    /// Draw calls issued since BeginFrame (statistics).
    int DrawCalls() const { return _drawCalls; }
    /// Material state changes since BeginFrame (batching statistics).
    int MaterialChanges() const { return _materialChanges; }
    /// Triangles submitted since BeginFrame (meshes, world geometry and the UI).
    std::int64_t Triangles() const { return _triangles; }

protected:
    int _drawCalls = 0;
    int _materialChanges = 0;
    std::int64_t _triangles = 0;
};

/// Draws nothing; keeps no GPU state.
class NullBackend final : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    bool Draws() const override { return false; }
    void BeginFrame(int, int) override {
        _drawCalls = _materialChanges = 0;
        _triangles = 0;
    }
    void BeginCamera(const CameraPass&) override {}
    void DrawMeshes(Mesh& mesh, const MeshInstance*, int count, const Material&) override;
    void DrawWorld(const ColorVertex*, int count, Texture*, BlendMode) override {
        ++_drawCalls;
        _triangles += count / 3;
    }
    void DrawScreen(const ColorVertex*, int count, Texture*, BlendMode, const ClipRect*) override {
        ++_drawCalls;
        _triangles += count / 3;
    }
    void EndFrame() override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    void Release(Mesh&) override {}
    void Release(Texture&) override {}
};

/// Makes the OpenGL backend on the current context; null (and an error line) when the
/// context lacks what it needs. es: the context is OpenGL ES 3.0.
std::unique_ptr<RenderBackend> CreateGlBackend(bool es);

}  // namespace eng
