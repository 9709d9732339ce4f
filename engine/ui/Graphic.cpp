/*
 * Turns UI images into coloured, textured triangles, grouped into batches that can each be drawn
 * with one state. Image::Populate works out the colour, the fitted rect and the texture part, then
 * emits a plain quad, a nine-part sliced quad or a partial fill. The shapes go through
 * UiMeshBuilder, where Open picks or starts a batch and Push appends the vertices. Open records
 * where a batch starts in the shared vertex list, so it must run before the vertices it counts are
 * pushed. Rects have y running up from the bottom, while texture v runs down, and so the v values
 * are swapped throughout.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Template.h"

namespace eng {

template <>
struct EnumNames<ImageType> {
    static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial90", "Radial180",
                                            "Radial360"};
};

// --- builder -----------------------------------------------------------------------

void UiMeshBuilder::Begin(int screenHeight) {
    _vertices.clear();
    _batches.clear();
    _clipped = false;
    _break = false;
    // Kept for Push, which flips y with it, so it must be set before anything is added.
    _height = static_cast<float>(screenHeight);
}

void UiMeshBuilder::Break() {
    // Only leaves a mark for the next Open, so several breaks in a row, or one with nothing after
    // it, create no empty batch.
    _break = true;
}

void UiMeshBuilder::SetClip(const ClipRect* clip) {
    _clipped = clip != nullptr;
    // The rect is copied, so the caller's need not live on. After a null clip the old value stays
    // in _clip, which is why Open compares rects only while clipping is on.
    if (clip) _clip = *clip;
}

void UiMeshBuilder::Open(Texture* texture, BlendMode blend, int count) {
    const auto& b = _batches;
    // Only the last batch can be extended, which keeps the drawing order: textures A, B, A make
    // three batches, not two.
    if (b.empty() || _break || b.back().texture != texture || b.back().blend != blend ||
        b.back().clipped != _clipped || (_clipped && !(b.back().clip == _clip)))
        _batches.push_back(
            {texture, blend, static_cast<int>(_vertices.size()), 0, _clipped, _clip});
    _break = false;
    _batches.back().count += count;
}

void UiMeshBuilder::Push(Vector2 p, Vector2 uv, std::uint32_t color) {
    // Flips y: on a screen 720 high, a point at y 20 is stored at 700.
    _vertices.push_back({{p.x, _height - p.y, 0}, uv, color});
}

void UiMeshBuilder::Quad(const Vector2 p[4], const Vector2 uv[4], eng::Color color,
                         Texture* texture, BlendMode blend) {
    // Returns before Open, so an invisible shape neither adds a batch nor splits one.
    if (color.a <= 0.0f) return;
    Open(texture, blend, 6);
    const std::uint32_t c = ColorVertex::Pack(color);
    // Corners come in order around the quad and are split along the 0-2 diagonal into triangles
    // 0-1-2 and 0-2-3: six vertices, the count given to Open.
    Push(p[0], uv[0], c);
    Push(p[1], uv[1], c);
    Push(p[2], uv[2], c);
    Push(p[0], uv[0], c);
    Push(p[2], uv[2], c);
    Push(p[3], uv[3], c);
}

void UiMeshBuilder::Triangle(const Vector2 p[3], const Vector2 uv[3], eng::Color color,
                             Texture* texture, BlendMode blend) {
    if (color.a <= 0.0f) return;
    Open(texture, blend, 3);
    const std::uint32_t c = ColorVertex::Pack(color);
    for (int i = 0; i < 3; ++i) Push(p[i], uv[i], c);
}

void UiMeshBuilder::Triangle(const Vector2 p[3], const Vector2 uv[3], const eng::Color c[3],
                             Texture* texture, BlendMode blend) {
    Open(texture, blend, 3);
    for (int i = 0; i < 3; ++i) Push(p[i], uv[i], ColorVertex::Pack(c[i]));
}

// --- image -------------------------------------------------------------------------

void Image::Reflect(FieldList<Image>& f) {
    ReflectGraphic(f);
    // Sprite and fillAmount go through their setters, so a loaded fill amount gets the same
    // clamping and NaN check as one set in code.
    f.Setter<std::string>("sprite", [](Image& i, const std::string& name) { i.SetSprite(name); })
        .Field("imageType", &Image::Type)  // "type" names the component
        .Field("fillMethod", &Image::Method)
        .Field("fillOrigin", &Image::FillOrigin)
        .Field("fillClockwise", &Image::FillClockwise)
        .Setter<float>("fillAmount", [](Image& i, const float& v) { i.SetFillAmount(v); })
        .Field("preserveAspect", &Image::PreserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::PixelsPerUnitMultiplier);
}

void Image::SetFillAmount(float f) {
    if (std::isnan(f)) return;  // a NaN fill keeps the last good value
    _fillAmount = std::clamp(f, 0.0f, 1.0f);
}

void Image::SimpleQuad(UiMeshBuilder& out, const UiElement& e, UiRect r, float u0, float v0,
                       float u1, float v1, eng::Color c) {
    const Vector2 p[4] = {e.toScreen.Apply({r.x, r.y}), e.toScreen.Apply({r.x, r.y + r.height}),
                          e.toScreen.Apply({r.x + r.width, r.y + r.height}),
                          e.toScreen.Apply({r.x + r.width, r.y})};
    // Sprite v runs down the texture: the rect's bottom takes V1.
    const Vector2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    out.Quad(p, uv, c, _sprite ? _sprite->Tex.get() : nullptr);
}

void Image::Populate(UiMeshBuilder& out, const UiElement& e) {
    eng::Color c = Color;
    c.a *= e.alpha;
    if (c.a <= 0.0f) return;
    UiRect r = e.rect;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (_sprite) u0 = _sprite->U0, v0 = _sprite->V0, u1 = _sprite->U1, v1 = _sprite->V1;
    // Shrinks the rect to the sprite's shape and centres it. A 200x100 sprite in a 400x100 rect
    // has aspect 2 against 4, so the width becomes 200 and x moves by 100. The height tests keep
    // both divisions from dividing by zero.
    if (PreserveAspect && _sprite && _sprite->Height > 0 && r.height > 0) {
        const float aspect = _sprite->Width / _sprite->Height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // A sliced image whose sprite has no border falls through to the plain quad below. Sliced
    // works on the whole e.rect, not on the fitted r.
    if (Type == ImageType::Sliced && _sprite && _sprite->HasBorder()) {
        Sliced(out, e, c);
        return;
    }
    if (Type != ImageType::Filled) {
        SimpleQuad(out, e, r, u0, v0, u1, v1, c);
        return;
    }
    const float f = _fillAmount;
    if (f <= 0.0f) return;
    if (Method == FillMethod::Horizontal) {
        // Rect and texture are cut by the same share, so the fill uncovers the picture instead of
        // squeezing it: at 0.25 a 200 wide rect shows 50 units and a quarter of the texture.
        // Origin 1 keeps the right part, other values the left.
        const float w = r.width * f, du = (u1 - u0) * f;
        if (FillOrigin == 1)
            SimpleQuad(out, e, {r.x + r.width - w, r.y, w, r.height}, u1 - du, v0, u1, v1, c);
        else
            SimpleQuad(out, e, {r.x, r.y, w, r.height}, u0, v0, u0 + du, v1, c);
        return;
    }
    if (Method == FillMethod::Vertical) {
        // Origin 1 keeps the top, whose texture edge is v0; other values keep the bottom and cut
        // back from v1.
        const float h = r.height * f, dv = (v1 - v0) * f;
        if (FillOrigin == 1)
            SimpleQuad(out, e, {r.x, r.y + r.height - h, r.width, h}, u0, v0, u1, v0 + dv, c);
        else
            SimpleQuad(out, e, {r.x, r.y, r.width, h}, u0, v1 - dv, u1, v1, c);
        return;
    }
    Radial(out, e, r, c);
}

void Image::Sliced(UiMeshBuilder& out, const UiElement& e, eng::Color c) {
    const Sprite& s = *_sprite;
    const UiRect r = e.rect;
    const float k = PixelsPerUnitMultiplier > 0 ? 1.0f / PixelsPerUnitMultiplier : 1.0f;
    float bl = s.BorderLeft * k, br = s.BorderRight * k, bb = s.BorderBottom * k,
          bt = s.BorderTop * k;
    // Borders wider than the rect shrink in proportion, as corners must never overlap.
    if (bl + br > r.width && bl + br > 0) {
        // Borders of 30 and 10 in a rect 20 wide give q = 0.5, so they become 15 and 5 and the
        // middle column vanishes.
        float q = r.width / (bl + br);
        bl *= q, br *= q;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float q = r.height / (bb + bt);
        bb *= q, bt *= q;
    }
    const float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
    const float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
    // Texture units per sprite unit. The texture cuts use the sprite's own borders, without k or
    // the shrinking, so a resized corner still shows its whole picture.
    const float du = (s.U1 - s.U0) / s.Width, dv = (s.V1 - s.V0) / s.Height;
    const float us[4] = {s.U0, s.U0 + s.BorderLeft * du, s.U1 - s.BorderRight * du, s.U1};
    const float vs[4] = {s.V1, s.V1 - s.BorderBottom * dv, s.V0 + s.BorderTop * dv, s.V0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips empty cells, such as those of a missing border or of a middle squeezed to
            // nothing.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            const Vector2 p[4] = {
                e.toScreen.Apply({xs[i], ys[j]}), e.toScreen.Apply({xs[i], ys[j + 1]}),
                e.toScreen.Apply({xs[i + 1], ys[j + 1]}), e.toScreen.Apply({xs[i + 1], ys[j]})};
            const Vector2 uv[4] = {
                {us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
            out.Quad(p, uv, c, s.Tex.get());
        }
}

void Image::Radial(UiMeshBuilder& out, const UiElement& e, UiRect r, eng::Color c) {
    // In the rect's normalised square: the centre, and the angle a clockwise fill
    // starts from (a clockwise fill turns towards smaller angles).
    float cx = 0.5f, cy = 0.5f, startCw = 0, sweep = 360;
    // Wraps into 0 to 3 for negative values too, so the tables are never read outside: -1 becomes
    // 3 and 5 becomes 1.
    const int o = ((FillOrigin % 4) + 4) % 4;
    if (Method == FillMethod::Radial360) {
        static constexpr float st[] = {-90, 0, 90, 180};
        startCw = st[o];
    } else if (Method == FillMethod::Radial180) {
        // Centre and start angle for each origin. Origin 0 sits at the middle of the bottom edge
        // and sweeps from 180 down to 0, over the top.
        static constexpr float cxs[] = {0.5f, 0, 0.5f, 1}, cys[] = {0, 0.5f, 1, 0.5f},
                               st[] = {180, 90, 0, 270};
        cx = cxs[o], cy = cys[o], startCw = st[o], sweep = 180;
    } else {
        static constexpr float cxs[] = {0, 0, 1, 1}, cys[] = {0, 1, 1, 0}, st[] = {90, 0, 270, 180};
        cx = cxs[o], cy = cys[o], startCw = st[o], sweep = 90;
    }
    const float total = sweep * _fillAmount;
    float from = startCw, dir = -1;
    if (!FillClockwise) {
        // A counter-clockwise fill starts at the other end of the same sweep: 180 - 180 = 0,
        // rising to 180. A full circle begins and ends on the same ray, so its start stays.
        from = Method == FillMethod::Radial360 ? startCw : startCw - sweep;
        dir = 1;
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (_sprite) u0 = _sprite->U0, v0 = _sprite->V0, u1 = _sprite->U1, v1 = _sprite->V1;
    auto pointAt = [&](float deg) {
        // Where a ray from the centre at this angle leaves the unit square.
        const float a = deg * Scalar::Deg2Rad;
        const float dx = std::cos(a), dy = std::sin(a);
        // The nearest side the ray meets wins. From the centre at angle 0 only the right side
        // counts, so t is 0.5 and the point is (1, 0.5). The 1e-6 limits skip sides the ray runs
        // almost parallel to, where the division would blow up.
        float t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1 - cx) / dx);
        if (dx < -1e-6f) t = std::min(t, -cx / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - cy) / dy);
        if (dy < -1e-6f) t = std::min(t, -cy / dy);
        return Vector2{cx + dx * t, cy + dy * t};
    };
    auto emit = [&](Vector2 a, Vector2 b) {
        const Vector2 n[3] = {{cx, cy}, a, b};
        Vector2 p[3], uv[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = e.toScreen.Apply({r.x + n[i].x * r.width, r.y + n[i].y * r.height});
            uv[i] = {u0 + (u1 - u0) * n[i].x, v1 + (v0 - v1) * n[i].y};
        }
        out.Triangle(p, uv, c, _sprite ? _sprite->Tex.get() : nullptr);
    };
    // Break the arc at the square's corners, so every triangle's far edge lies on one side.
    float cuts[6];
    int n = 0;
    cuts[n++] = 0;
    const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float sorted[4];
    int m = 0;
    for (const Vector2& k : corners) {
        const float dx = k.x - cx, dy = k.y - cy;
        // In a Radial90 fill one corner is the centre itself and has no angle.
        if (dx * dx + dy * dy < 1e-8f) continue;
        float ang = std::atan2(dy, dx) * Scalar::Rad2Deg;
        // Offset from the start, along the fill's direction, in [0, 360).
        float off = std::fmod((ang - from) * dir + 720.0f, 360.0f);
        // Corners at the very start or end of the arc are left out, as they would only add
        // triangles of no area.
        if (off > 1e-4f && off < total - 1e-4f) sorted[m++] = off;
    }
    for (int i = 1; i < m; ++i)  // at most four: insertion sort
        for (int k = i; k > 0 && sorted[k - 1] > sorted[k]; --k)
            std::swap(sorted[k - 1], sorted[k]);
    for (int i = 0; i < m; ++i) cuts[n++] = sorted[i];
    cuts[n++] = total;
    // One triangle per pair of neighbouring cuts. A full Radial90 fill has cuts 0, 45 and 90 and
    // gives two triangles, which together cover the rect.
    for (int i = 0; i + 1 < n; ++i)
        emit(pointAt(from + dir * cuts[i]), pointAt(from + dir * cuts[i + 1]));
}

}  // namespace eng

using eng::HitArea;
using eng::Image;
HOPLANE_REGISTER_COMPONENT(Image)
HOPLANE_REGISTER_COMPONENT(HitArea)
