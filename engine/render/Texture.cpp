#include "engine/render/Texture.h"

#include <map>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/Renderer.h"

namespace eng {

Texture::~Texture() {
    if (GpuHandle) Renderer::ReleaseTexture(*this);
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, std::uint32_t rgba) {
    auto t = std::make_shared<Texture>();
    t->Width = w;
    t->Height = h;
    t->Pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < t->Pixels.size(); i += 4) {
        t->Pixels[i + 0] = static_cast<std::uint8_t>(rgba >> 24);
        t->Pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        t->Pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        t->Pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    return t;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Cannot read image " + path + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->Name = path;
    t->Width = w;
    t->Height = h;
    t->Pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return t;
}

namespace {
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> c;
    return c;
}
}  // namespace

std::shared_ptr<Texture> Texture::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (!Assets::CheckName(name)) return nullptr;
    std::string path = Assets::Root() + "/textures/" + std::string(name) + ".png";
    auto t = LoadPng(path);
    if (t) t->Name = std::string(name);
    cache.emplace(std::string(name), t);  // a missing file is reported once
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = Solid(1, 1, 0xFFFFFFFFu);
        t->Name = "White";
        return t;
    }();
    return white;
}

void Texture::ClearCache() {
    Cache().clear();
}

}  // namespace eng
