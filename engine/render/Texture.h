#pragma once
// Texture: RGBA8 pixels on the CPU, uploaded to the backend on first use.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Texture {
public:
    std::string Name;
    int Width = 0, Height = 0;         // pixels
    std::vector<std::uint8_t> Pixels;  // RGBA8, rows top to bottom
    bool Linear = true;                // bilinear filtering (false: nearest)

    ~Texture();
    /// Call after editing Pixels: the backend copy is refreshed at the next use.
    void MarkChanged() { ++_version; }
    std::uint32_t Version() const { return _version; }

    /// A texture of w x h pixels filled with one colour (0xRRGGBBAA).
    static std::shared_ptr<Texture> Solid(int w, int h, std::uint32_t rgba);
    /// Images wider or taller than this are refused before they are decoded.
    static constexpr int kMaxSide = 8192;
    /// Decodes a PNG file; null (with one error line) when it cannot be read.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    /// Decodes PNG bytes; null (one error line naming what) when they are not a usable image.
    static std::shared_ptr<Texture> DecodePng(const std::uint8_t* data, std::size_t size,
                                              const std::string& what);
    /// The PNG assets/textures/<name>.png, cached; null when missing (one error line unless
    /// quietMissing). The name is checked before the disk is: a refused name is one error
    /// line, once, and never looked up. The cached textures share a memory budget: one whose
    /// pixels would take them past it is refused before it is decoded, with one error line,
    /// and remembered as refused like a missing one.
    static std::shared_ptr<Texture> Load(std::string_view name, bool quietMissing = false);
    /// What the cached textures may hold, decoded (RGBA8), together: two of the largest
    /// images beside the game's own.
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{512} << 20;
    static void SetBudget(std::size_t bytes);
    static std::size_t Budget();
    /// The decoded bytes the cache holds now.
    static std::size_t CachedBytes();
    /// The shared 1x1 white texture.
    static const std::shared_ptr<Texture>& White();
    static void ClearCache();

    std::uint32_t GpuHandle = 0;
    std::uint32_t GpuVersion = 0;
    std::uint32_t GpuBackendId = 0;

private:
    std::uint32_t _version = 1;
};

}  // namespace eng
