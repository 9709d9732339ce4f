/*
 * Draws the built-in UI shapes from distance functions into one shared atlas and hands out sprites
 * by name, trying a texture load for other names. Prepare can start the drawing on a worker; Atlas
 * collects that result or draws on the spot, and Get goes through Atlas first. ClearCache returns
 * to the undrawn state. The cache and the pending job have no lock, so these four calls must not
 * overlap; only the drawing itself runs elsewhere.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr int kCell = 128;
// Four columns and four rows make 16 cells, and Shapes fills 15. A seventeenth shape would be
// written past the end of the pixel buffer unless the atlas grows.
constexpr int kCols = 4;
constexpr int kAtlas = kCell * kCols;  // 512 x 512

struct P {
    float x, y;
};

float Length(P p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

float SegmentDistance(P p, P a, P b) {
    P pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    // h is the nearest point's place along the segment, held to its ends, which gives strokes
    // round caps. For p (13, 4) and a segment from (0, 0) to (10, 0), h is 1.3, cut to 1, and the
    // distance is that of (3, 4), 5. a and b must differ, or this divides by zero.
    float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return Length({pa.x - ba.x * h, pa.y - ba.y * h});
}

// Signed distance to a closed polygon (negative inside).
float PolygonDistance(P p, const std::vector<P>& v) {
    float d = 1e9f;
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // Counts the edges crossed by a ray to the right; an odd count means inside. A horizontal
        // edge fails the first test, so the division never meets equal y values.
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            inside = !inside;
    }
    return inside ? -d : d;
}

// hx and hy are half sizes that include the rounding r. With 62, 62, 36 the point (62, 0) gives 36
// + 0 - 36 = 0, exactly on the edge. When r equals both half sizes the box becomes a circle.
float RoundBox(P p, float hx, float hy, float r) {
    float qx = std::fabs(p.x) - hx + r, qy = std::fabs(p.y) - hy + r;
    return Length({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}

struct Shape {
    const char* name;
    std::function<float(P)> sdf;  // in pixels, origin at the cell centre, y up
    float border;                 // slicing border, pixels
};

std::vector<P> Star() {
    std::vector<P> v;
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f * 0.5f + i * 3.14159265f / 5;
        float r = (i % 2 == 0) ? 60.0f : 25.0f;
        // Outer and inner corners alternate, beginning with the top tip. Lowering by 4 evens the
        // margins: the tips reach from about 60 to -48.5 before, and 56 to -52.5 after.
        v.push_back({std::cos(a) * r, std::sin(a) * r - 4});
    }
    return v;
}

// Shared, so a drawing job holds the shapes it reads for as long as it runs: a program
// leaving early ends its statics while the job may still be drawing.
std::shared_ptr<const std::vector<Shape>> Shapes() {
    static const std::shared_ptr<const std::vector<Shape>> shapes = [] {
        std::vector<Shape> s;
        // Must stay first: DrawAtlas gives index 0 a wider inset. The constant distance fills the
        // whole cell.
        s.push_back({"White", [](P) { return -100.0f; }, 0});
        // The cell edge is 2 pixels outside the box, so the curve ends 38 pixels in. A border of
        // 42 keeps it wholly within the corner pieces when sliced.
        s.push_back({"RoundedRect", [](P p) { return RoundBox(p, 62, 62, 36); }, 42});
        // A full circle; borders of 63 leave a 2 pixel strip in the middle to stretch.
        s.push_back({"Pill", [](P p) { return RoundBox(p, 62, 62, 62); }, 63});
        s.push_back({"Circle", [](P p) { return Length(p) - 62; }, 0});
        s.push_back({"Ring", [](P p) { return std::fabs(Length(p) - 53) - 9; }, 0});
        const auto star = Star();
        // Captured by value, as the local list is gone by the time the function is called.
        s.push_back({"Star", [star](P p) { return PolygonDistance(p, star); }, 0});
        // Subtracting 11 from the distance to the two lines turns them into strokes 22 pixels
        // wide; the cross and the arrows are made the same way.
        s.push_back({"Check",
                     [](P p) {
                         return std::min(SegmentDistance(p, {-42, 2}, {-14, -28}),
                                         SegmentDistance(p, {-14, -28}, {44, 34})) -
                                11;
                     },
                     0});
        s.push_back({"Cross",
                     [](P p) {
                         return std::min(SegmentDistance(p, {-38, -38}, {38, 38}),
                                         SegmentDistance(p, {-38, 38}, {38, -38})) -
                                11;
                     },
                     0});
        s.push_back({"ArrowLeft",
                     [](P p) {
                         return std::min(SegmentDistance(p, {18, 44}, {-26, 0}),
                                         SegmentDistance(p, {-26, 0}, {18, -44})) -
                                12;
                     },
                     0});
        s.push_back({"ArrowRight",
                     [](P p) {
                         return std::min(SegmentDistance(p, {-18, 44}, {26, 0}),
                                         SegmentDistance(p, {26, 0}, {-18, -44})) -
                                12;
                     },
                     0});
        const std::vector<P> tri{{-34, 50}, {50, 0}, {-34, -50}};
        s.push_back({"Triangle", [tri](P p) { return PolygonDistance(p, tri); }, 0});
        const std::vector<P> gem{{-56, 18}, {-28, 46}, {28, 46}, {56, 18}, {0, -54}};
        s.push_back({"Gem", [gem](P p) { return PolygonDistance(p, gem); }, 0});
        s.push_back({"Heart",
                     [](P p) {
                         // Two circles and a point: a plain heart, scaled to the cell.
                         P q{std::fabs(p.x) / 60.0f, (p.y + 20) / 60.0f};
                         float d;
                         if (q.y + q.x > 1.0f) {
                             d = Length({q.x - 0.25f, q.y - 0.75f}) - std::sqrt(2.0f) / 4.0f;
                         } else {
                             float m = 0.5f * std::max(q.x + q.y, 0.0f);
                             d = std::min(Length({q.x, q.y - 1.0f}), Length({q.x - m, q.y - m})) *
                                 ((q.x - q.y) > 0 ? 1.0f : -1.0f);
                         }
                         // Worked out in units of 60 pixels, then scaled back, because DrawAtlas
                         // reads distances as pixels to soften the edge.
                         return d * 60.0f;
                     },
                     0});
        s.push_back({"Gear",
                     [](P p) {
                         // Eight teeth round a wheel with a hole: the settings sign.
                         const float a = std::atan2(p.y, p.x);
                         const float sector = 3.14159265f / 4;
                         // Rounds to the nearest tooth direction, and q is the point turned into
                         // that tooth's frame, so one box serves all eight. A point at 50 degrees
                         // goes with the tooth at 45 and is tested 5 degrees off its axis.
                         const float k = std::round(a / sector) * sector;
                         const P q{p.x * std::cos(k) + p.y * std::sin(k),
                                   -p.x * std::sin(k) + p.y * std::cos(k)};
                         const float tooth = RoundBox({q.x - 44, q.y}, 14, 12, 4);
                         const float wheel = Length(p) - 42;
                         // min joins the teeth to the wheel; max with the negated circle then cuts
                         // out the hole of radius 17.
                         return std::max(std::min(wheel, tooth), -(Length(p) - 17));
                     },
                     0});
        s.push_back({"Pause",
                     [](P p) {
                         return std::min(RoundBox({p.x - 21, p.y}, 12, 42, 6),
                                         RoundBox({p.x + 21, p.y}, 12, 42, 6));
                     },
                     0});
        return std::make_shared<const std::vector<Shape>>(std::move(s));
    }();
    return shapes;
}

// A set atlas means the shapes are drawn. The map also keeps textures loaded by name, and null for
// names that failed; std::less<> allows lookup by string_view without building a string.
struct Cache {
    std::shared_ptr<Texture> atlas;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
};

Cache& C() {
    static Cache c;
    return c;
}

// Touches nothing shared but the shapes, which the caller keeps alive, so it may run on a
// worker.
Cache DrawAtlas(const std::vector<Shape>& shapes) {
    Cache c;
    auto tex = std::make_shared<Texture>();
    tex->Name = "SpriteAtlas";
    tex->Width = tex->Height = kAtlas;
    tex->Pixels.assign(static_cast<std::size_t>(kAtlas) * kAtlas * 4, 0);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // Cells fill row by row: shape 5 goes to column 1, row 1, with its corner at (128, 128).
        const int cx = static_cast<int>(i % kCols) * kCell,
                  cy = static_cast<int>(i / kCols) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Samples pixel centres and flips y, as rows run downwards: pixel (0, 0) becomes
                // (-63.5, 63.5).
                P p{x + 0.5f - kCell * 0.5f, kCell * 0.5f - (y + 0.5f)};
                float d = shapes[i].sdf(p);
                // Spreads the edge over one pixel: half covered at distance 0, full from half a
                // pixel inside, empty from half a pixel outside.
                float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                std::uint8_t* px = &tex->Pixels[((cy + y) * kAtlas + cx + x) * 4];
                // White even where alpha is 0, so filtering across an edge mixes in no dark
                // colour.
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<std::uint8_t>(cover * 255.0f + 0.5f);
            }
        auto s = std::make_shared<Sprite>();
        s->Name = shapes[i].name;
        s->Tex = tex;
        // Half a pixel in, so filtering never reads the neighbouring cell.
        const float inset = (i == 0) ? 8.0f : 0.5f;
        s->U0 = (cx + inset) / kAtlas;
        s->V0 = (cy + inset) / kAtlas;
        s->U1 = (cx + kCell - inset) / kAtlas;
        s->V1 = (cy + kCell - inset) / kAtlas;
        s->Width = s->Height = static_cast<float>(kCell);
        s->BorderLeft = s->BorderRight = s->BorderTop = s->BorderBottom = shapes[i].border;
        c.sprites.emplace(s->Name, std::move(s));
    }
    c.atlas = std::move(tex);
    return c;
}

std::future<Cache>& Pending() {
    static std::future<Cache> p;
    return p;
}
}  // namespace

void Sprites::Prepare() {
#if !defined(__EMSCRIPTEN__)
    // Repeated calls do nothing while a job is pending or once the atlas exists. Where this body
    // is left out, the first use of Atlas draws instead.
    if (C().atlas || Pending().valid()) return;
    // The job owns a share of the shapes: whatever order the statics end in at exit (the
    // job's slot waits for it), what it reads is still there.
    Pending() = std::async(std::launch::async, [shapes = Shapes()] { return DrawAtlas(*shapes); });
#endif
}

// The returned reference is to the cache's own pointer, which ClearCache empties; copy it to keep
// the texture.
const std::shared_ptr<Texture>& Sprites::Atlas() {
    Cache& c = C();
    if (!c.atlas) {
        // get waits for the worker and leaves the future invalid, so the result is taken once. An
        // exception from the job would surface here.
        Cache drawn = Pending().valid() ? Pending().get() : DrawAtlas(*Shapes());
        c.atlas = std::move(drawn.atlas);
        c.sprites.insert(drawn.sprites.begin(), drawn.sprites.end());
    }
    return c.atlas;
}

std::shared_ptr<const Sprite> Sprites::Get(std::string_view name) {
    // Must come before the lookup: it puts the built-in shapes in the map, so they win over a
    // texture of the same name.
    Atlas();
    Cache& c = C();
    if (auto it = c.sprites.find(name); it != c.sprites.end()) return it->second;
    std::shared_ptr<Sprite> s;
    if (auto tex = Texture::Load(name)) {
        s = std::make_shared<Sprite>();
        s->Name = std::string(name);
        s->Tex = tex;
        s->Width = static_cast<float>(tex->Width);
        s->Height = static_cast<float>(tex->Height);
    }
    // A null is stored too, so a failed name isn't loaded again until ClearCache.
    c.sprites.emplace(std::string(name), s);  // unknown names are reported once
    return s;
}

void Sprites::ClearCache() {
    // Waits for the worker, then drops its result, so the next use draws afresh. Sprites already
    // handed out keep their texture through their own shared pointer.
    if (Pending().valid()) Pending().wait();
    Pending() = {};
    Cache& c = C();
    c.sprites.clear();
    c.atlas.reset();
}

}  // namespace eng
