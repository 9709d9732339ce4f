#pragma once
// A backend that records what the renderer asks for, as a real backend would receive it.
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

class RecordingBackend final : public eng::RenderBackend {
public:
    struct Drawn {
        const eng::Mesh* mesh;
        std::uint64_t material;
        eng::Vector3 position;  // of the instance
        int batch;              // index of the draw call among the mesh draws
    };
    std::vector<std::uint64_t> materials;  // per mesh drawn (instance)
    std::vector<Drawn> drawn;              // per mesh drawn
    std::vector<eng::CameraPass> passes;
    int meshDraws = 0, screenDraws = 0;
    /// Camera passes and screen draws in the order they came: a pass as 'C' with its
    /// camera's position, a screen draw as 'S' with its first vertex's colour.
    struct Step {
        char kind;
        eng::Vector3 position;
        std::uint32_t color = 0;
    };
    std::vector<Step> steps;
    int worldVertices = 0;  // blended world geometry (lines, trails, particles)
    std::string sequence;   // 'c' per camera pass begun, 's' per screen draw, in order

    const char* Name() const override { return "recording"; }
    bool Draws() const override { return false; }
    void BeginFrame(int, int) override {
        materials.clear();
        drawn.clear();
        passes.clear();
        meshDraws = screenDraws = 0;
        steps.clear();
        worldVertices = 0;
        sequence.clear();
        _drawCalls = 0;
        _triangles = 0;
    }
    void BeginCamera(const eng::CameraPass& p) override {
        passes.push_back(p);
        sequence += 'c';
        steps.push_back({'C', p.position});
    }
    void DrawMeshes(eng::Mesh& mesh, const eng::MeshInstance* inst, int count,
                    const eng::Material& m) override {
        for (int i = 0; i < count; ++i) {
            materials.push_back(m.Id());
            drawn.push_back({&mesh, m.Id(), inst[i].model.GetPosition(), meshDraws});
        }
        ++meshDraws;
        ++_drawCalls;
        _triangles += static_cast<std::int64_t>(mesh.TriangleCount()) * count;
    }
    void DrawWorld(const eng::ColorVertex*, int count, eng::Texture*, eng::BlendMode) override {
        worldVertices += count;
    }
    void DrawScreen(const eng::ColorVertex* v, int count, eng::Texture*, eng::BlendMode,
                    const eng::ClipRect*) override {
        ++screenDraws;
        sequence += 's';
        steps.push_back({'S', {}, count > 0 ? v[0].color : 0u});
    }
    void EndFrame() override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    void Release(eng::Mesh&) override {}
    void Release(eng::Texture&) override {}

    /// Installs a new one as the renderer's backend.
    static RecordingBackend* Install() {
        auto b = std::make_unique<RecordingBackend>();
        RecordingBackend* raw = b.get();
        eng::Renderer::SetBackend(std::move(b));
        return raw;
    }
    /// Instances drawn within `radius` of a point (optionally of one material).
    int DrawnNear(eng::Vector3 p, float radius, const eng::Material* material = nullptr) const {
        int n = 0;
        for (const Drawn& d : drawn)
            if ((d.position - p).Magnitude() <= radius &&
                (!material || d.material == material->Id()))
                ++n;
        return n;
    }
};
