// OpenGL 3.3 core / OpenGL ES 3.0 backend: one set of shaders, the #version line
// switched. Meshes and textures are uploaded lazily and re-uploaded when their
// version changes; blended geometry streams through one growing vertex buffer, and
// mesh instances (model and normal matrices) through another, appended draw after draw
// and orphaned once a frame.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace eng {

// Clamps each channel to 0..1 and rounds it to a byte, so 0.5 becomes 128. Red goes in the lowest
// byte, which on a little-endian machine puts the bytes in memory as r, g, b, a, the order Init
// declares for attribute 2.
std::uint32_t ColorVertex::Pack(Color c) {
    auto b = [](float f) {
        f = f < 0 ? 0 : (f > 1 ? 1 : f);
        return static_cast<std::uint32_t>(f * 255.0f + 0.5f);
    };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

namespace gl {
// Fills the function pointers one by one and stops at the first that cannot be found, naming it in
// missing when the caller passed a place for it. SDL needs a current GL context for these lookups,
// so the window's context must exist first.
bool Load(const char** missing) {
#define HOPLANE_GL_LOAD(type, name)                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        if (missing) *missing = "gl" #name;                           \
        return false;                                                 \
    }
    HOPLANE_GL_FUNCTIONS(HOPLANE_GL_LOAD)
#undef HOPLANE_GL_LOAD
    return true;
}
}  // namespace gl

namespace {

// Has no #version line of its own; Build puts one in front. A mat4 attribute takes four locations
// and a mat3 three, which is why DrawMeshes sets pointers 3 to 9 column by column.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;      // per instance, locations 3 to 6
layout(location = 7) in mat3 aNormalMat;  // per instance, locations 7 to 9
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec3 vNormal;
out vec2 vUv;
out float vDist;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vNormal = aNormalMat * aNormal;
    vUv = aUv;
    vDist = length(world.xyz - uCamPos);
    gl_Position = uViewProj * world;
}
)";

// uLightDir points the way the light travels, hence the minus sign. The smoothstep puts the tone
// edge between 0 and 0.06: at 0.03 the colour is halfway between shade and full. With uLit at 0
// the banding drops out and the base colour shows flat. Fog runs from none at its start to full at
// its end: with start 10 and end 50, a point 30 away keeps half its colour. Alpha is left out of
// the fog.
const char* kMeshFs = R"(
in vec3 vNormal;
in vec2 vUv;
in float vDist;
uniform vec4 uColor;
uniform vec4 uToon;
uniform vec4 uEmission;
uniform sampler2D uTex;
uniform float uTexOn;  // 0: no texture (white), the lookup is skipped
uniform vec3 uLightDir;
uniform float uLit;
uniform vec4 uFogColor;
uniform vec3 uFog;   // start, end, on
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uTexOn > 0.5) base *= texture(uTex, vUv);
    vec3 n = normalize(vNormal);
    float ndl = dot(n, -uLightDir);
    // Two tones with a soft edge, plus a little wrap so the shade side keeps form.
    float band = smoothstep(0.0, 0.06, ndl);
    vec3 shade = mix(base.rgb * uToon.rgb, base.rgb, band);
    vec3 col = mix(base.rgb, shade, uLit) + uEmission.rgb;
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - vDist) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
        col = mix(uFogColor.rgb, col, f);
    }
    fragColor = vec4(col, base.a);
}
)";

// There is no model matrix: vertices must arrive in world space from DrawWorld, or in frame pixels
// from DrawScreen, which swaps uViewProj for a pixel projection.
const char* kColorVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec2 vUv;
out vec4 vColor;
out float vDist;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDist = length(aPos - uCamPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kColorFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vDist;
uniform sampler2D uTex;
uniform vec4 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - vDist) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
        c.rgb = mix(uFogColor.rgb, c.rgb, f);
    }
    fragColor = c;
}
)";

// Builds its corners from gl_VertexID, with no vertex buffer: (-1,-1), (3,-1) and (-1,3) make one
// triangle that covers the whole viewport. vY is 0 at the bottom edge and 1 at the top; the part
// beyond is cut off.
const char* kSkyVs = R"(
out float vY;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFs = R"(
in float vY;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom.rgb, uTop.rgb, clamp(vY, 0.0, 1.0)), 1.0); }
)";

// Uniform locations of one linked program. A program lacking a uniform keeps -1 for it, and GL
// ignores a write to location -1, so Build can ask every program for the same list of names.
struct Program {
    GLuint id = 0;
    GLint viewProj = -1, camPos = -1, color = -1, toon = -1, emission = -1, tex = -1, texOn = -1,
          light = -1, lit = -1, fogColor = -1, fog = -1, bottom = -1, top = -1;
};

// Draws expect BeginFrame, then BeginCamera before world geometry, as the pass uniforms are set
// there. Several fields (_current, _boundTexture, _blend, _lastMaterial) mirror GL state so that
// repeated settings can be skipped; code that changes such state directly must also update or
// reset the mirror.
class GlBackend final : public RenderBackend {
public:
    // Each backend takes a fresh id and stamps it on the meshes and textures it uploads. A handle
    // made by an earlier backend is then recognised as foreign and not used in this context.
    explicit GlBackend(bool es) : _es(es) { _id = ++s_nextId; }
    // Needs the GL context still current. The checks allow for an Init that stopped halfway; a
    // program that failed to link already has an id and is deleted here too.
    ~GlBackend() override {
        for (Program* p : {&_mesh, &_color, &_sky})
            if (p->id) gl::DeleteProgram(p->id);
        if (_dynVbo) gl::DeleteBuffers(1, &_dynVbo);
        if (_instVbo) gl::DeleteBuffers(1, &_instVbo);
        if (_dynVao) gl::DeleteVertexArrays(1, &_dynVao);
        if (_emptyVao) gl::DeleteVertexArrays(1, &_emptyVao);
    }

    bool Init() {
        if (!Build(_mesh, kMeshVs, kMeshFs) || !Build(_color, kColorVs, kColorFs) ||
            !Build(_sky, kSkyVs, kSkyFs))
            return false;
        gl::GenVertexArrays(1, &_dynVao);
        gl::GenBuffers(1, &_dynVbo);
        // A vertex array records each attribute's layout together with the buffer bound when its
        // pointer is set, so _dynVbo must be bound before the calls below. Stream later only has
        // to bind the array again.
        gl::BindVertexArray(_dynVao);
        gl::BindBuffer(GL_ARRAY_BUFFER, _dynVbo);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                                reinterpret_cast<void*>(offsetof(ColorVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                                reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
        gl::EnableVertexAttribArray(2);
        // Normalised, so the packed bytes 0..255 reach the shader as 0..1.
        gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColorVertex),
                                reinterpret_cast<void*>(offsetof(ColorVertex, color)));
        // The core profile refuses to draw without a bound vertex array, even when no attribute is
        // read; the sky triangle uses this one.
        gl::GenVertexArrays(1, &_emptyVao);
        gl::BindVertexArray(0);
        gl::GenBuffers(1, &_instVbo);
        return true;
    }

    const char* Name() const override { return _es ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }
    bool Draws() const override { return true; }

    void BeginFrame(int w, int h) override {
        _w = w;
        _h = h;
        // A letterboxed frame: every viewport and scissor is offset to where the frame sits;
        // the clear below (no scissor) blacks the whole window, bars included.
        _ox = Screen::OriginX();
        _oy = Screen::OriginY();
        _drawCalls = _materialChanges = 0;
        _triangles = 0;
        // A full buffer by the count, so any draw with instances overflows it and starts on new
        // storage.
        _instUsed = _instCapacity;  // the first instanced draw of the frame orphans
        _lastMaterial = 0;
        _lastMaterialVersion = 0;
        _inScreen = false;
        _blend = BlendMode::Opaque;
        gl::Disable(GL_BLEND);
        // glClear ignores the viewport but obeys the scissor and the depth mask. Both are reset
        // before the clear below, or a leftover clip or mask would leave part of the last frame
        // behind.
        gl::Disable(GL_SCISSOR_TEST);
        gl::Viewport(_ox, _oy, w, h);
        gl::DepthMask(GL_TRUE);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Starts a world pass: keeps the pass data, clears the camera's own rectangle as asked, then
    // loads the pass uniforms into both world programs, so DrawMeshes and DrawWorld may alternate
    // without sending them again.
    void BeginCamera(const CameraPass& pass) override {
        _pass = pass;
        _inScreen = false;  // a camera may draw between passes of the UI
        _lastMaterial = 0;
        _inScreen = false;  // a camera over the UI: screen drawing after it sets up again
        gl::Viewport(_ox + pass.viewportX, _oy + pass.viewportY, pass.viewportW, pass.viewportH);
        // The scissor, not the viewport, is what confines the clears below, so a camera covering
        // part of the frame leaves the rest alone.
        gl::Scissor(_ox + pass.viewportX, _oy + pass.viewportY, pass.viewportW, pass.viewportH);
        gl::Enable(GL_SCISSOR_TEST);
        gl::DepthMask(GL_TRUE);
        switch (pass.clear) {
            case CameraClear::SolidColor:
                gl::ClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1);
                gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Skybox:
                gl::Clear(GL_DEPTH_BUFFER_BIT);
                // With the depth test off nothing is written to depth either, so the sky fills the
                // rectangle and the world still draws over it.
                gl::Disable(GL_DEPTH_TEST);
                gl::Disable(GL_BLEND);
                gl::UseProgram(_sky.id);
                gl::Uniform4f(_sky.bottom, pass.skyBottom.r, pass.skyBottom.g, pass.skyBottom.b, 1);
                gl::Uniform4f(_sky.top, pass.skyTop.r, pass.skyTop.g, pass.skyTop.b, 1);
                gl::BindVertexArray(_emptyVao);
                gl::DrawArrays(GL_TRIANGLES, 0, 3);
                ++_drawCalls;
                ++_triangles;
                break;
            case CameraClear::Depth:
                gl::Clear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }
        gl::Disable(GL_SCISSOR_TEST);
        gl::Enable(GL_DEPTH_TEST);
        // Less or equal lets geometry at exactly the same depth draw over what came before it.
        gl::DepthFunc(GL_LEQUAL);
        gl::Disable(GL_CULL_FACE);
        // Per-pass uniforms of the two world programs.
        gl::UseProgram(_mesh.id);
        SetPassUniforms(_mesh);
        gl::Uniform3f(_mesh.light, pass.lightDirection.x, pass.lightDirection.y,
                      pass.lightDirection.z);
        gl::UseProgram(_color.id);
        SetPassUniforms(_color);
        // Programs were switched here without Use, so the mirror is dropped. Otherwise a stale id
        // could make Use skip the switch, and mesh uniforms would go to the colour program.
        _current = 0;
    }

    // Draws count copies of one mesh in a single call. An empty mesh or a count of zero or less
    // draws nothing and leaves the counters alone.
    void DrawMeshes(Mesh& mesh, const MeshInstance* instances, int count,
                    const Material& material) override {
        if (count <= 0 || !Upload(mesh)) return;
        Use(_mesh);
        SetBlend(
            material.IsBlended()
                ? (material.Shader == ShaderKind::Additive ? BlendMode::Additive : BlendMode::Alpha)
                : BlendMode::Opaque);
        // Uniforms stay with their program, so a run of draws with the same material and version
        // sends them once. The version catches a material edited between two draws.
        if (material.Id() != _lastMaterial || material.Version() != _lastMaterialVersion) {
            _lastMaterial = material.Id();
            _lastMaterialVersion = material.Version();
            ++_materialChanges;
            Color c = material.GetColor();
            Color t = material.GetColor("_ToonColor");
            Color e = material.GetColor("_Intensity");
            gl::Uniform4f(_mesh.color, c.r, c.g, c.b, c.a);
            gl::Uniform4f(_mesh.toon, t.r, t.g, t.b, t.a);
            gl::Uniform4f(_mesh.emission, e.r, e.g, e.b, e.a);
            gl::Uniform1f(_mesh.lit, material.Shader == ShaderKind::Toon ? 1.0f : 0.0f);
            auto tex = material.GetTexture("_MainTex");
            // White is bound even when the shader skips the lookup, so that the sampler has a
            // valid texture behind it.
            Bind(tex ? tex.get() : Texture::White().get());
            gl::Uniform1f(_mesh.texOn, tex ? 1.0f : 0.0f);
        }
        gl::BindVertexArray(mesh.GpuHandle);
        // The array buffer binding is not part of the vertex array, so it must be set again before
        // the attribute pointers that are to read from it.
        gl::BindBuffer(GL_ARRAY_BUFFER, _instVbo);
        // Append to this frame's instance buffer; orphan it when full (and once a frame),
        // so a draw never waits for the GPU to finish reading an earlier one.
        const auto bytes =
            static_cast<GLsizeiptr>(sizeof(MeshInstance) * static_cast<std::size_t>(count));
        // With 65536 bytes of room, 60000 used and 8000 more to come, the same size is allocated
        // anew and writing restarts at 0; draws already issued keep the old storage. The capacity
        // grows only when one draw alone exceeds it: 40000 bytes on an empty buffer reserve 80000,
        // and 10000 reserve the minimum of 65536.
        if (_instUsed + bytes > _instCapacity) {
            if (bytes > _instCapacity) _instCapacity = std::max<GLsizeiptr>(bytes * 2, 64 * 1024);
            gl::BufferData(GL_ARRAY_BUFFER, _instCapacity, nullptr, GL_STREAM_DRAW);
            _instUsed = 0;
        }
        gl::BufferSubData(GL_ARRAY_BUFFER, _instUsed, bytes, instances);
        const GLsizei stride = sizeof(MeshInstance);
        // Neither GL 3.3 nor ES 3.0 can start a draw at a chosen instance, so the pointers
        // themselves are moved to where this draw's data begins.
        const auto at = [&](std::size_t offset) {
            return reinterpret_cast<void*>(static_cast<std::uintptr_t>(_instUsed) + offset);
        };
        for (int col = 0; col < 4; ++col)
            gl::VertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                                    at(offsetof(MeshInstance, model) + sizeof(float) * 4 * col));
        for (int col = 0; col < 3; ++col)
            gl::VertexAttribPointer(7 + col, 3, GL_FLOAT, GL_FALSE, stride,
                                    at(offsetof(MeshInstance, normal) + sizeof(float) * 3 * col));
        // Advanced only after the pointers are set, since at() reads _instUsed as the start of
        // this draw.
        _instUsed += bytes;
        gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices.size()),
                                  GL_UNSIGNED_INT, nullptr, count);
        ++_drawCalls;
        _triangles += static_cast<std::int64_t>(mesh.TriangleCount()) * count;
    }

    // Tests depth but does not write it, so solid objects hide this geometry while overlapping
    // blended pieces do not cut holes in each other. The mask is turned back on for the meshes
    // that follow.
    void DrawWorld(const ColorVertex* v, int count, Texture* texture, BlendMode blend) override {
        if (count <= 0) return;
        Use(_color);
        gl::DepthMask(GL_FALSE);
        Stream(v, count, texture, blend);
        gl::DepthMask(GL_TRUE);
    }

    // The first call after a camera or a new frame switches to the pixel projection; later ones
    // reuse it until _inScreen is reset. Vertices count y downwards from the top of the frame,
    // while clip goes to glScissor unflipped and so counts from the bottom.
    void DrawScreen(const ColorVertex* v, int count, Texture* texture, BlendMode blend,
                    const ClipRect* clip) override {
        if (count <= 0) return;
        if (!_inScreen) {
            _inScreen = true;
            gl::Viewport(_ox, _oy, _w, _h);
            gl::Disable(GL_DEPTH_TEST);
            gl::UseProgram(_color.id);
            _current = _color.id;
            Matrix4 ortho =
                Matrix4::Ortho(0, static_cast<float>(_w), static_cast<float>(_h), 0, -1, 1);
            gl::UniformMatrix4fv(_color.viewProj, 1, GL_FALSE, ortho.m.data());
            // The third value turns fog off; start 0 and end 1 are then unused. The next
            // BeginCamera restores the pass's own fog and matrix.
            gl::Uniform3f(_color.fog, 0, 1, 0);
        }
        if (clip) {
            gl::Enable(GL_SCISSOR_TEST);
            gl::Scissor(_ox + clip->x, _oy + clip->y, clip->w, clip->h);
        }
        Stream(v, count, texture, blend);
        if (clip) gl::Disable(GL_SCISSOR_TEST);
    }

    void EndFrame() override {
        _inScreen = false;
        // Leaves no mesh's vertex array bound, since an index buffer bound later would be recorded
        // in it.
        gl::BindVertexArray(0);
    }

    // Reads the back buffer, so it has to run before the swap, after which its contents are
    // undefined. Only the frame is read, without the bars.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
        w = _w;
        h = _h;
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
        std::vector<std::uint8_t> raw(rgba.size());
        gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl::ReadBuffer(GL_BACK);
        gl::ReadPixels(_ox, _oy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        // GL returns the bottom row first and the result starts at the top: with h = 3, output row
        // 0 comes from raw row 2.
        for (int y = 0; y < h; ++y)
            std::copy_n(raw.data() + (h - 1 - y) * row, row, rgba.data() + y * row);
        return gl::GetError() == GL_NO_ERROR;
    }

    // Does nothing for a mesh that was not uploaded here, so a second call does no harm. The
    // zeroed handle makes a later Upload create new objects.
    void Release(Mesh& mesh) override {
        if (mesh.GpuBackendId != _id || !mesh.GpuHandle) return;
        GLuint vao = mesh.GpuHandle;
        auto& bufs = _meshBuffers[vao];
        gl::DeleteBuffers(2, bufs.data());
        _meshBuffers.erase(vao);
        gl::DeleteVertexArrays(1, &vao);
        mesh.GpuHandle = 0;
    }

    void Release(Texture& texture) override {
        if (texture.GpuBackendId != _id || !texture.GpuHandle) return;
        GLuint t = texture.GpuHandle;
        gl::DeleteTextures(1, &t);
        texture.GpuHandle = 0;
    }

private:
    void SetPassUniforms(const Program& p) {
        gl::UniformMatrix4fv(p.viewProj, 1, GL_FALSE, _pass.viewProj.m.data());
        gl::Uniform3f(p.camPos, _pass.position.x, _pass.position.y, _pass.position.z);
        gl::Uniform4f(p.fogColor, _pass.fogColor.r, _pass.fogColor.g, _pass.fogColor.b, 1);
        gl::Uniform3f(p.fog, _pass.fogStart, _pass.fogEnd, _pass.fog ? 1.0f : 0.0f);
        gl::Uniform1i(p.tex, 0);
    }

    // Switches program only when needed and drops the mirror the other program's draws may have
    // outdated: after colour drawing the texture on unit 0 may no longer be the material's, so the
    // next mesh draw must send its material again.
    void Use(const Program& p) {
        if (_current == p.id) return;
        gl::UseProgram(p.id);
        _current = p.id;
        if (&p == &_color)
            _lastMaterial = 0;
        else
            _boundTexture = 0;
    }

    void SetBlend(BlendMode b) {
        if (b == _blend) return;
        _blend = b;
        if (b == BlendMode::Opaque) {
            gl::Disable(GL_BLEND);
            return;
        }
        gl::Enable(GL_BLEND);
        if (b == BlendMode::Alpha)
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
    }

    // Shared end of DrawWorld and DrawScreen: uploads the vertices and draws them as a plain
    // triangle list, three per triangle. Opaque is treated as Alpha here, so vertex and texture
    // alpha count in either case.
    void Stream(const ColorVertex* v, int count, Texture* texture, BlendMode blend) {
        SetBlend(blend == BlendMode::Opaque ? BlendMode::Alpha : blend);
        Bind(texture ? texture : Texture::White().get());
        gl::BindVertexArray(_dynVao);
        gl::BindBuffer(GL_ARRAY_BUFFER, _dynVbo);
        const auto bytes =
            static_cast<GLsizeiptr>(sizeof(ColorVertex) * static_cast<std::size_t>(count));
        if (bytes > _dynCapacity) {
            // Twice the need, so slowly growing batches do not enlarge the buffer at every draw:
            // 10000 bytes reserve 20000.
            _dynCapacity = bytes * 2;
            gl::BufferData(GL_ARRAY_BUFFER, _dynCapacity, nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan, so the driver need not wait for the previous draw.
            gl::BufferData(GL_ARRAY_BUFFER, _dynCapacity, nullptr, GL_STREAM_DRAW);
        }
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, v);
        gl::DrawArrays(GL_TRIANGLES, 0, count);
        ++_drawCalls;
        _triangles += count / 3;
        // The texture bound above may differ from the last material's, so the next mesh draw must
        // set its own again.
        _lastMaterial = 0;
    }

    // Puts a texture on unit 0, uploading it first when it is new to this backend or its version
    // has moved on. The pointer must not be null; callers pass the white texture instead.
    void Bind(Texture* t) {
        if (t->GpuBackendId != _id || !t->GpuHandle || t->GpuVersion != t->Version()) {
            // A foreign handle is dropped, not deleted: in this context the same number may name
            // another texture.
            if (t->GpuBackendId != _id) t->GpuHandle = 0;
            GLuint id = t->GpuHandle;
            if (!id) gl::GenTextures(1, &id);
            gl::ActiveTexture(GL_TEXTURE0);
            gl::BindTexture(GL_TEXTURE_2D, id);
            gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width, t->Height, 0, GL_RGBA,
                           GL_UNSIGNED_BYTE, t->Pixels.data());
            // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; GL's
            // default expects them and would leave the texture incomplete.
            const GLint filter = t->Linear ? GL_LINEAR : GL_NEAREST;
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            t->GpuHandle = id;
            t->GpuVersion = t->Version();
            t->GpuBackendId = _id;
            _boundTexture = id;
            return;
        }
        if (_boundTexture == t->GpuHandle) return;
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, t->GpuHandle);
        _boundTexture = t->GpuHandle;
    }

    // Makes the mesh ready to draw and returns false only when it has no indices. An unchanged
    // mesh returns at once; a changed one refills the buffers it already has, so its handle stays
    // the same.
    bool Upload(Mesh& m) {
        if (m.Indices.empty()) return false;
        if (m.GpuBackendId == _id && m.GpuHandle && m.GpuVersion == m.Version()) return true;
        if (m.GpuBackendId != _id) m.GpuHandle = 0;
        GLuint vao = m.GpuHandle;
        if (!vao) {
            gl::GenVertexArrays(1, &vao);
            std::array<GLuint, 2> bufs{};
            gl::GenBuffers(2, bufs.data());
            _meshBuffers[vao] = bufs;
        }
        auto& bufs = _meshBuffers[vao];
        gl::BindVertexArray(vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, bufs[0]);
        gl::BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(m.Vertices.size() * sizeof(MeshVertex)),
                       m.Vertices.data(), GL_STATIC_DRAW);
        // The vertex array remembers this binding, which is why it must be bound first and why
        // DrawMeshes can pass a null index pointer.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, bufs[1]);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(m.Indices.size() * sizeof(std::uint32_t)),
                       m.Indices.data(), GL_STATIC_DRAW);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // The instance attributes: set to their place in the instance buffer at each draw.
        for (GLuint a = 3; a < 10; ++a) {
            gl::EnableVertexAttribArray(a);
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            gl::VertexAttribDivisor(a, 1);
        }
        m.GpuHandle = vao;
        m.GpuVersion = m.Version();
        m.GpuBackendId = _id;
        return true;
    }

    // Compiles, links and looks up the uniforms; on failure it logs the linker's message and
    // returns false, which makes Init fail.
    bool Build(Program& p, const char* vs, const char* fs) {
        // #version has to come before anything else in the source, so it is joined on here. ES has
        // no default float precision in fragment shaders and needs the extra line.
        const std::string header =
            _es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
        GLuint v = Compile(GL_VERTEX_SHADER, header + vs);
        GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs);
        if (!v || !f) return false;
        p.id = gl::CreateProgram();
        gl::AttachShader(p.id, v);
        gl::AttachShader(p.id, f);
        gl::LinkProgram(p.id);
        // The shaders are still attached, so GL only marks them and frees them along with the
        // program.
        gl::DeleteShader(v);
        gl::DeleteShader(f);
        GLint ok = 0;
        gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[1024];
            gl::GetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
            Log::Error(std::string("Shader link failed: ") + buf);
            return false;
        }
        auto u = [&](const char* n) { return gl::GetUniformLocation(p.id, n); };
        p.viewProj = u("uViewProj");
        p.camPos = u("uCamPos");
        p.color = u("uColor");
        p.toon = u("uToon");
        p.emission = u("uEmission");
        p.tex = u("uTex");
        p.texOn = u("uTexOn");
        p.light = u("uLightDir");
        p.lit = u("uLit");
        p.fogColor = u("uFogColor");
        p.fog = u("uFog");
        p.bottom = u("uBottom");
        p.top = u("uTop");
        return true;
    }

    // Returns 0 after logging the compiler's message, cut to the buffer's size; Build takes 0 as
    // failure.
    GLuint Compile(GLenum type, const std::string& src) {
        GLuint s = gl::CreateShader(type);
        const char* text = src.c_str();
        gl::ShaderSource(s, 1, &text, nullptr);
        gl::CompileShader(s);
        GLint ok = 0;
        gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char buf[1024];
            gl::GetShaderInfoLog(s, sizeof buf, nullptr, buf);
            Log::Error(std::string("Shader compile failed: ") + buf);
            gl::DeleteShader(s);
            return 0;
        }
        return s;
    }

    static inline std::uint32_t s_nextId = 100;
    bool _es;
    std::uint32_t _id;
    int _w = 1, _h = 1;
    int _ox = 0, _oy = 0;  // the frame's corner in the window
    Program _mesh, _color, _sky;
    GLuint _dynVao = 0, _dynVbo = 0, _emptyVao = 0;
    GLsizeiptr _dynCapacity = 0;
    GLuint _instVbo = 0;
    // Bytes reserved and bytes written so far in the instance buffer; the next draw's data goes in
    // at _instUsed.
    GLsizeiptr _instCapacity = 0, _instUsed = 0;
    GLuint _current = 0, _boundTexture = 0;
    BlendMode _blend = BlendMode::Opaque;
    std::uint64_t _lastMaterial = 0;
    std::uint32_t _lastMaterialVersion = 0;
    bool _inScreen = false;
    CameraPass _pass;
    // Vertex and index buffer of each uploaded mesh, by its vertex array. The mesh itself holds
    // only the array's id, so Release and Upload find the buffers here.
    std::unordered_map<GLuint, std::array<GLuint, 2>> _meshBuffers;
};

}  // namespace

// Call with the GL context current. Returns null when an entry point is missing or a shader fails
// to build, with the reason in the log, so the caller must check the result.
std::unique_ptr<RenderBackend> CreateGlBackend(bool es) {
    const char* missing = nullptr;
    if (!gl::Load(&missing)) {
        Log::Error(std::string("OpenGL entry point missing: ") + (missing ? missing : "?"));
        return nullptr;
    }
    auto b = std::make_unique<GlBackend>(es);
    if (!b->Init()) return nullptr;
    return b;
}

}  // namespace eng
