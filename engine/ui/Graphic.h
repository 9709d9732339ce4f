#pragma once
// UI graphics: the elements that draw and take pointer hits.
//   Graphic  base: colour, raycast target
//   Image    a sprite, simple, sliced or filled (fill amount clamped to [0, 1])
//   HitArea  draws nothing, takes pointer hits (an invisible button area)
#include <memory>
#include <string>

#include "engine/data/Reflect.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Texture;

/// Collects the UI's triangles for one frame, in draw order, merging runs that share
/// a texture and blend mode into one draw.
class UiMeshBuilder {
public:
    struct Batch {
        Texture* texture;
        BlendMode blend;
        int first, count;
        bool clipped;
        ClipRect clip;
    };
    /// Clips what follows to a rectangle of the frame (or not, with null).
    void SetClip(const ClipRect* clip);
    /// Starts a frame of the given pixel height (screen y is flipped into it).
    void Begin(int screenHeight);
    /// Starts a new batch with the next triangles (what follows is drawn apart).
    void Break();
    /// A quad from corners in screen pixels (y up): lower-left, upper-left, upper-right,
    /// lower-right.
    void Quad(const Vector2 p[4], const Vector2 uv[4], Color color, Texture* texture,
              BlendMode blend = BlendMode::Alpha);
    /// A triangle in screen pixels (y up).
    void Triangle(const Vector2 p[3], const Vector2 uv[3], Color color, Texture* texture,
                  BlendMode blend = BlendMode::Alpha);
    /// A triangle with a colour per corner, screen pixels (y up).
    void Triangle(const Vector2 p[3], const Vector2 uv[3], const eng::Color c[3], Texture* texture,
                  BlendMode blend);
    const std::vector<ColorVertex>& Vertices() const { return _vertices; }
    const std::vector<Batch>& Batches() const { return _batches; }

private:
    void Open(Texture* texture, BlendMode blend, int count);
    void Push(Vector2 p, Vector2 uv, std::uint32_t color);
    std::vector<ColorVertex> _vertices;
    std::vector<Batch> _batches;
    float _height = 1;
    bool _clipped = false;
    bool _break = false;
    ClipRect _clip;
};

/// Where an element is drawn this frame.
struct UiElement {
    Affine2 toScreen;  // the element's pivot space (canvas units) to screen pixels, y up
    UiRect rect;       // the element's rectangle in its pivot space
    float alpha = 1;   // product of the enclosing group alphas
    // The screen's safe area (notches, rounded corners, a phone's home bar), as insets
    // of rect, canvas units: an element pinned to an edge keeps that edge's inset clear.
    float safeLeft = 0, safeRight = 0, safeBottom = 0, safeTop = 0;
};

class Graphic : public Component {
public:
    eng::Color Color{1, 1, 1, 1};  // tint; alpha multiplies with the group alpha
    bool TakesPointer = true;      // takes pointer hits

    /// Adds the element's triangles.
    virtual void Populate(UiMeshBuilder& out, const UiElement& e) = 0;
    /// Whether it draws anything (an invisible hit area does not).
    virtual bool Draws() const { return true; }

protected:
    Graphic() { _uiKind = UiKind::Graphic; }

    template <class T>
    static void ReflectGraphic(FieldList<T>& f) {
        f.template Setter<eng::Color>("color", [](T& o, const eng::Color& c) { o.Color = c; });
        f.template Setter<bool>("takesPointer", [](T& o, const bool& v) { o.TakesPointer = v; });
    }
};

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image final : public Graphic {
public:
    const char* TypeName() const override { return "Image"; }
    static void Reflect(FieldList<Image>& f);

    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom,
    /// 1 right, 2 top, 3 left. Radial180: 0 bottom, 1 left, 2 top, 3 right.
    /// Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    int FillOrigin = 0;
    bool FillClockwise = true;
    bool PreserveAspect = false;
    float PixelsPerUnitMultiplier = 1.0f;  // sliced borders: canvas units per sprite pixel

    /// Fraction shown when filled, [0, 1] (values outside are clamped).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float f);
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> s) { _sprite = std::move(s); }
    /// Sets the sprite by name (procedural or PNG); null when unknown.
    void SetSprite(std::string_view name) { _sprite = Sprites::Get(name); }

    void Populate(UiMeshBuilder& out, const UiElement& e) override;

private:
    void SimpleQuad(UiMeshBuilder& out, const UiElement& e, UiRect r, float u0, float v0, float u1,
                    float v1, eng::Color c);
    void Sliced(UiMeshBuilder& out, const UiElement& e, eng::Color c);
    void Radial(UiMeshBuilder& out, const UiElement& e, UiRect r, eng::Color c);

    float _fillAmount = 1.0f;
    std::shared_ptr<const Sprite> _sprite;
};

class HitArea final : public Graphic {
public:
    const char* TypeName() const override { return "HitArea"; }
    static void Reflect(FieldList<HitArea>& f) { ReflectGraphic(f); }
    void Populate(UiMeshBuilder&, const UiElement&) override {}
    bool Draws() const override { return false; }
};

}  // namespace eng
