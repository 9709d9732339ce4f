/*
 * Moves a band position from 0 to 1 over time and draws the band as additive triangles over an
 * image. Update changes only the position and the pause timer; Populate derives the whole shape
 * from the position, whether Update or outside code set it. The band is two slanted quads,
 * brightest where they meet, cut to the image's rectangle before they are sent out. At 0 and 1
 * nothing is drawn, so 0 doubles as the resting state.
 */
#include "engine/ui/ShinyEffect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/Template.h"

namespace eng {

void ShinyEffect::Reflect(FieldList<ShinyEffect>& f) {
    f.Field("duration", &ShinyEffect::Duration)
        .Field("interval", &ShinyEffect::Interval)
        .Field("width", &ShinyEffect::Width)
        .Field("angle", &ShinyEffect::Angle)
        .Field("brightness", &ShinyEffect::Brightness)
        .Field("loop", &ShinyEffect::Loop)
        .Field("playOnAwake", &ShinyEffect::PlayOnAwake);
}

void ShinyEffect::Awake() {
    if (PlayOnAwake) Play();
}

// Restarts from the left edge even in mid-sweep or during a pause.
void ShinyEffect::Play() {
    _playing = true;
    _wait = 0;
    Location = 0;
}

void ShinyEffect::Stop() {
    _playing = false;
    Location = 0;
}

void ShinyEffect::Update() {
    // While not playing, Location is left alone, which lets a tween own it.
    if (!_playing) return;
    const float dt = Time::DeltaTime();
    if (_wait > 0) {
        _wait -= dt;
        return;
    }
    // A 0.07 s frame with Duration 0.7 adds 0.1. A Duration of zero or less ends the sweep in a
    // single step instead of dividing by zero.
    Location += Duration > 0 ? dt / Duration : 1.0f;
    if (Location >= 1.0f) {
        // Back to 0 at once, so the band stays hidden through the pause.
        Location = 0;
        if (Loop)
            _wait = Interval;
        else
            _playing = false;
    }
}

namespace {
// A polygon corner with its brightness weight: 1 on the band's centre line, 0 at its outer edges.
struct V {
    Vector2 p;
    float a;
};

// Clips a convex polygon to x >= lo (sign 1) or x <= hi (sign -1) on one axis.
int Clip(const V* in, int n, V* out, int axis, float bound, float sign) {
    int m = 0;
    auto inside = [&](const V& v) { return sign * ((axis ? v.p.y : v.p.x) - bound) >= 0; };
    for (int i = 0; i < n; ++i) {
        const V& a = in[i];
        const V& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            const float da = (axis ? a.p.y : a.p.x) - bound, db = (axis ? b.p.y : b.p.x) - bound;
            // The ends lie on different sides of the bound, so da - db is never zero. From x = -1,
            // weight 0, to x = 3, weight 1, with bound 0: t = -1 / -4 = 0.25, and the new corner
            // gets weight 0.25, so the gradient is unchanged by the cut.
            const float t = da / (da - db);
            out[m++] = {a.p + (b.p - a.p) * t, a.a + (b.a - a.a) * t};
        }
    }
    return m;
}
}  // namespace

void ShinyEffect::Populate(UiMeshBuilder& out, const UiElement& e, const Image& image) const {
    if (Location <= 0.0f || Location >= 1.0f || Brightness <= 0.0f) return;
    const UiRect r = e.rect;
    const float bw = r.width * Width;
    const float skew = std::tan(Angle * Scalar::Deg2Rad) * r.height;
    // The band's centre line runs from fully left of the rect to fully right of it.
    const float travel0 = r.x - bw - std::fabs(skew),
                travel1 = r.x + r.width + bw + std::fabs(skew);
    // With x = 0, width 100, Width 0.25 and no tilt, the centre runs from -25 to 125 and is at 50
    // when Location is 0.5.
    const float cx = travel0 + (travel1 - travel0) * Location;
    const float y0 = r.y, y1 = r.y + r.height;
    const float half = bw * 0.5f;
    // Two ramps: rising to the centre line, falling after it.
    const V ramps[2][4] = {{{{cx - half - skew * 0.5f, y0}, 0},
                            {{cx - half + skew * 0.5f, y1}, 0},
                            {{cx + skew * 0.5f, y1}, 1},
                            {{cx - skew * 0.5f, y0}, 1}},
                           {{{cx - skew * 0.5f, y0}, 1},
                            {{cx + skew * 0.5f, y1}, 1},
                            {{cx + half + skew * 0.5f, y1}, 0},
                            {{cx + half - skew * 0.5f, y0}, 0}}};
    const auto& sprite = image.GetSprite();
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite) u0 = sprite->U0, v0 = sprite->V0, u1 = sprite->U1, v1 = sprite->V1;
    Texture* tex = sprite ? sprite->Tex.get() : nullptr;
    const float peak = Brightness * e.alpha * image.Color.a;
    for (const auto& ramp : ramps) {
        // Cutting a convex shape by one line adds at most one corner, so four cuts turn 4 corners
        // into 8 at most, within the 12 available.
        V a[12], b[12];
        int n = Clip(ramp, 4, a, 0, r.x, 1);
        n = Clip(a, n, b, 0, r.x + r.width, -1);
        n = Clip(b, n, a, 1, y0, 1);
        n = Clip(a, n, b, 1, y1, -1);
        // The last cut wrote to b. A convex polygon can be drawn as a fan from its first corner;
        // fewer than three corners yield no triangle.
        for (int i = 1; i + 1 < n; ++i) {
            const V* tri[3] = {&b[0], &b[i], &b[i + 1]};
            Vector2 p[3], uv[3];
            eng::Color c[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = e.toScreen.Apply(tri[k]->p);
                const float nx = r.width > 0 ? (tri[k]->p.x - r.x) / r.width : 0;
                const float ny = r.height > 0 ? (tri[k]->p.y - r.y) / r.height : 0;
                // v runs from V1 at the bottom to V0 at the top, since texture rows count
                // downwards while the rectangle's y points up.
                uv[k] = {u0 + (u1 - u0) * nx, v1 + (v0 - v1) * ny};
                c[k] = eng::Color(1, 1, 1, peak * tri[k]->a);
            }
            out.Triangle(p, uv, c, tex, BlendMode::Additive);
        }
    }
}

}  // namespace eng

using eng::ShinyEffect;
HOPLANE_REGISTER_COMPONENT(ShinyEffect)
