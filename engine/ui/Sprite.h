#pragma once
// Sprite: a rectangle of a texture, with 9-slice borders for sliced images. Named
// procedural sprites are drawn once into a shared atlas (white shapes, tinted by the
// image colour): "White", "RoundedRect", "Pill", "Circle", "Ring", "Star", "Check",
// "Cross", "ArrowLeft", "ArrowRight", "Triangle", "Gem", "Heart", "Gear", "Pause". Other names load
// assets/textures/<name>.png as a whole-texture sprite.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct Sprite {
    std::string Name;
    std::shared_ptr<Texture> Tex;
    float U0 = 0, V0 = 0, U1 = 1, V1 = 1;  // texture coordinates (v down)
    float Width = 1, Height = 1;           // pixels
    float BorderLeft = 0, BorderBottom = 0, BorderRight = 0, BorderTop = 0;  // pixels, for slicing

    bool HasBorder() const {
        return BorderLeft > 0 || BorderBottom > 0 || BorderRight > 0 || BorderTop > 0;
    }
};

class Sprites {
public:
    /// The sprite of a name (procedural or PNG), cached; null (one error line) when unknown.
    static std::shared_ptr<const Sprite> Get(std::string_view name);
    /// The texture holding the procedural sprites.
    static const std::shared_ptr<Texture>& Atlas();
    /// Starts drawing the procedural sprites on a worker thread (start-up: it overlaps opening
    /// the window); the first Get or Atlas waits for it. Main thread only; does nothing where
    /// there are no threads or the atlas stands already.
    static void Prepare();
    /// Forgets loaded PNG sprites (tests).
    static void ClearCache();
};

}  // namespace eng
