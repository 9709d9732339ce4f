/*
 * Turns PNG files and bytes into shared RGBA8 textures and keeps those loaded by name in one
 * process-wide cache. Load checks the name, reads the whole file, tests its header against the
 * memory budget, then decodes and caches the result, failures included. LoadPng and DecodePng skip
 * both cache and budget, so their textures are not counted in g_cached. Failures are logged and
 * come back as null.
 */
#include "engine/render/Texture.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/Renderer.h"

namespace eng {

Texture::~Texture() {
    // A zero handle means there is no backend copy to release.
    if (GpuHandle) Renderer::ReleaseTexture(*this);
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, std::uint32_t rgba) {
    auto t = std::make_shared<Texture>();
    t->Width = w;
    t->Height = h;
    // Widening w first makes the product a size_t, so large sides do not overflow int.
    t->Pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < t->Pixels.size(); i += 4) {
        // Red is the top byte: 0xFF8000FF gives 255, 128, 0, 255.
        t->Pixels[i + 0] = static_cast<std::uint8_t>(rgba >> 24);
        t->Pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        t->Pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        t->Pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return t;
}

namespace {
// Takes ownership of data: the pixels are copied into the texture and the decoder's buffer is
// freed here. Expects four channels a pixel.
std::shared_ptr<Texture> Decoded(stbi_uc* data, int w, int h, const std::string& what) {
    if (!data) {
        Log::Error("Cannot read image " + what + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->Name = what;
    t->Width = w;
    t->Height = h;
    t->Pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return t;
}

bool SizeAllowed(int w, int h, const std::string& what) {
    if (w > 0 && h > 0 && w <= Texture::kMaxSide && h <= Texture::kMaxSide) return true;
    Log::Error("Cannot read image " + what + ": " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels, more than " + std::to_string(Texture::kMaxSide) + " a side");
    return false;
}
}  // namespace

namespace {
// The file's bytes; false (with one error line) when it cannot be opened.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file that opens passes here with no bytes; DecodePng then rejects it as not a PNG.
    if (!in && bytes.empty()) {
        Log::Error("Cannot read image " + path + ": cannot open the file");
        return false;
    }
    return true;
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) return nullptr;
    return DecodePng(bytes.data(), bytes.size(), path);
}

std::shared_ptr<Texture> Texture::DecodePng(const std::uint8_t* bytes, std::size_t size,
                                            const std::string& what) {
    // PNG only: the decoder also reads a dozen other formats, not all of them safely.
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first, so memcmp never reads past a short or empty buffer.
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) {
        Log::Error("Cannot read image " + what + ": not a PNG file");
        return nullptr;
    }
    // The decoder takes its length as an int.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        Log::Error("Cannot read image " + what + ": too large");
        return nullptr;
    }
    const int len = static_cast<int>(size);
    int w = 0, h = 0, n = 0;
    // The header first: a hostile file must not make the decoder allocate gigabytes.
    if (stbi_info_from_memory(bytes, len, &w, &h, &n) && !SizeAllowed(w, h, what)) return nullptr;
    // The final 4 forces RGBA output whatever the file holds; n still receives the file's own
    // channel count. A header that could not be read also gets this far, so Decoded can log the
    // decoder's reason.
    stbi_uc* data = stbi_load_from_memory(bytes, len, &w, &h, &n, 4);
    return Decoded(data, w, h, what);
}

namespace {
// The transparent std::less<> lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> c;
    return c;
}
std::size_t g_budget = Texture::kDefaultBudgetBytes;
std::size_t g_cached = 0;  // decoded bytes of the cached textures

std::string Size(std::size_t bytes) {
    // Adding half a unit before the shift rounds to nearest: 1536 bytes print as 2 KiB.
    if (bytes < (std::size_t{1} << 20)) return std::to_string((bytes + 512) >> 10) + " KiB";
    return std::to_string((bytes + (std::size_t{1} << 19)) >> 20) + " MiB";
}

// Whether the image in the file fits beside the cached textures; the header alone is read.
bool FitsTheBudget(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    int w = 0, h = 0, n = 0;
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) ||
        w <= 0 || h <= 0)
        return true;  // not an image: the decoder says why
    const std::size_t need = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // Subtracting only after need <= g_budget keeps the unsigned difference from wrapping. With a
    // 512 MiB budget, an 8192 x 8192 image needs 256 MiB and fits while at most 256 MiB is cached.
    if (need <= g_budget && g_cached <= g_budget - need) return true;
    Log::Error("Cannot read image " + what + ": " + std::to_string(w) + " x " + std::to_string(h) +
               " pixels take " + Size(need) + ", past the textures' memory budget of " +
               Size(g_budget) + " (" + Size(g_cached) + " in use)");
    return false;
}
}  // namespace

void Texture::SetBudget(std::size_t bytes) {
    // Lowering the budget evicts nothing; it only limits later loads.
    g_budget = bytes;
}

std::size_t Texture::Budget() {
    return g_budget;
}

std::size_t Texture::CachedBytes() {
    return g_cached;
}

std::shared_ptr<Texture> Texture::Load(std::string_view name, bool quietMissing) {
    auto& cache = Cache();
    // A hit may be a remembered null, returned without another log line even if quietMissing is
    // now false.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Texture> t;
    // The name is checked before anything touches the disk; a refused name is cached
    // like a missing file, so it is reported once.
    if (Assets::CheckName(name)) {
        const std::string path = Assets::Root() + "/textures/" + std::string(name) + ".png";
        std::error_code ec;
        // The error_code overload does not throw; a failed query counts as not found.
        if (std::filesystem::is_regular_file(path, ec)) {
            std::vector<std::uint8_t> bytes;
            if (ReadFile(path, bytes) && FitsTheBudget(bytes, path))
                t = DecodePng(bytes.data(), bytes.size(), path);
        } else if (!quietMissing) {
            Log::Error("Cannot read image " + path + ": not found");
        }
        if (t) {
            // DecodePng named it after the path; cached textures carry the asset name instead.
            t->Name = std::string(name);
            // ClearCache resets this total, so it must cover exactly what the cache holds.
            g_cached += t->Pixels.size();
        }
    }
    cache.emplace(std::string(name), t);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Built once on first call and held outside the cache, so ClearCache does not drop it.
    static const std::shared_ptr<Texture> white = [] {
        auto t = Solid(1, 1, 0xFFFFFFFFu);
        t->Name = "White";
        return t;
    }();
    return white;
}

void Texture::ClearCache() {
    // Textures still held by callers survive but no longer count towards the budget. Remembered
    // failures go too, so the next Load of such a name tries the disk again.
    Cache().clear();
    g_cached = 0;
}

}  // namespace eng
