#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace eng::test {
namespace {

using Shortcuts = TweenFixture;

TEST_F(Shortcuts, JumpArc) {
    // One hop of height 1 from (0,0,0) to (2,1,4) over 1 s: x, z linear; y = out-quad
    // of the height difference plus the hop 4 s (1 - s).
    struct Row {
        // Absolute time since the start. As the jump lasts 1 s, it is also the fraction played.
        float s;
        Vector3 expected;
    };
    // At s = 0.5 the out-quad part is 1 - 0.5 * 0.5 = 0.75 and the hop 4 * 0.5 * 0.5 = 1, so y =
    // 1.75, above the end height of 1. At s = 1 the hop is back to 0 and only the height
    // difference is left.
    const Row rows[] = {
        {0.25f, {0.5f, 0.4375f + 0.75f, 1}},
        {0.5f, {1, 0.75f + 1, 2}},
        {1.0f, {2, 1, 4}},
    };
    Transform* t = NewObject();
    Tweens::Jump(t, {2, 1, 4}, 1, 1, 1);  // jumps are linear unless eased
    float now = 0;
    // A frame of no length must not move the object, even though the tween now exists.
    Frame(0);
    EXPECT_EQ(t->Position(), Vector3::Zero());
    for (const Row& r : rows) {
        // Rows hold absolute times, so only the difference is played: 0.25, 0.25, then 0.5 s.
        Run(r.s - now);
        now = r.s;
        EXPECT_NEAR(t->Position().x, r.expected.x, 1e-5f) << r.s;
        EXPECT_NEAR(t->Position().y, r.expected.y, 1e-5f) << r.s;
        EXPECT_NEAR(t->Position().z, r.expected.z, 1e-5f) << r.s;
    }
}

// The end equals the start, so y is the hop alone. Each hop takes 0.5 s and gets four samples, at
// a quarter, half, three quarters and the end: 0.75, 1, 0.75, 0. The 0 in the middle shows that
// the object lands between the hops.
TEST_F(Shortcuts, TwoHopsInPlace) {
    Transform* t = NewObject();
    std::vector<float> ys;
    Tweens::Jump(t, Vector3::Zero(), 1, 2, 1).OnUpdate([&] { ys.push_back(t->Position().y); });
    Run(1, 0.125f);
    const std::vector<float> expected = {0.75f, 1, 0.75f, 0, 0.75f, 1, 0.75f, 0};
    // Stops the test here on a wrong number of updates, since the loop below indexes expected by
    // the size of ys.
    ASSERT_EQ(ys.size(), expected.size());
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expected[i], 1e-5f) << i;
}

// Follows the largest offset on each axis over a whole shake. An axis with strength 0 must stay
// put up to rounding, and the others may never exceed their own strength, with or without fading.
TEST_F(Shortcuts, ShakesEndAtTheStartWithinTheirStrength) {
    struct Case {
        const char* name;
        Vector3 strength;
        int vibrato;
        float randomness;
        bool fadeOut;
    };
    const Case cases[] = {
        {"warning shake", {0, 0.25f, 0}, 10, 90, true},
        {"no fade", {1, 1, 1}, 10, 90, false},
        {"one direction", {0.5f, 0.2f, 0}, 30, 0, true},
        {"wild", {2, 2, 2}, 50, 180, false},
    };
    // A fixed seed gives the same shakes on each run, so a failure can be repeated.
    Random::InitState(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the last case left running, so only this case's tween plays.
        Tweens::Reset();
        Transform* t = NewObject();
        t->SetLocalPosition({1, 2, 3});
        const Vector3 origin = t->LocalPosition();
        float worst[3] = {0, 0, 0};
        bool moved = false;
        // The callback refers to locals of this loop pass. The run below lasts as long as the
        // shake, so the last update comes while they still exist.
        Tweens::ShakePosition(t, 0.5f, c.strength, c.vibrato, c.randomness, false, c.fadeOut)
            .OnUpdate([&] {
                const Vector3 d = t->LocalPosition() - origin;
                // Offsets are taken from a start away from zero, so adding and subtracting the
                // origin can cost a little precision. The 1e-5 in the check below allows for that.
                for (int i = 0; i < 3; ++i) worst[i] = std::max(worst[i], std::fabs(d[i]));
                moved = moved || d.SqrMagnitude() > 1e-6f;
            });
        Run(0.5f, 1.0f / 64);
        EXPECT_TRUE(moved);
        for (int i = 0; i < 3; ++i) EXPECT_LE(worst[i], c.strength[i] + 1e-5f);
        // Compared without a tolerance: the end must put back the very start value, not one close
        // to it, or repeated shakes would make an object drift.
        EXPECT_EQ(t->LocalPosition().x, origin.x);
        EXPECT_EQ(t->LocalPosition().y, origin.y);
        EXPECT_EQ(t->LocalPosition().z, origin.z);
    }
}

TEST_F(Shortcuts, OneAxisShakeUsesItsWholeStrength) {
    // The obstacles' warning shake: up and down by 0.25, fading, never sideways.
    Random::InitState(3);
    Transform* t = NewObject();
    float highest = 0, lowest = 0;
    // The sideways checks sit inside the callback, so they hold at each update and not just at the
    // end.
    Tweens::ShakePosition(t, 0.5f, Vector3{0, 0.25f, 0}).OnUpdate([&] {
        highest = std::max(highest, t->LocalPosition().y);
        lowest = std::min(lowest, t->LocalPosition().y);
        EXPECT_EQ(t->LocalPosition().x, 0.0f);
        EXPECT_EQ(t->LocalPosition().z, 0.0f);
    });
    Run(0.5f, 1.0f / 128);
    // The first swing may go up or down, so the larger of the two extremes is compared. The peak
    // can fall between two samples of 1/128 s, which is why 0.23 still passes.
    EXPECT_NEAR(std::max(highest, -lowest), 0.25f,
                0.02f);  // the first swing: full strength (sampled)
    EXPECT_GT(highest, 0.05f);
    EXPECT_LT(lowest, -0.05f);  // it goes both ways
}

// Shakes and punches run on the same object one after the other. The second half reuses q0 and s0
// as its reference, which works only because the shakes have put both back.
TEST_F(Shortcuts, RotationAndScaleShakesAndPunchesReturnExactly) {
    Transform* t = NewObject();
    t->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    t->SetLocalScale({1, 2, 1});
    const Quaternion q0 = t->LocalRotation();
    const Vector3 s0 = t->LocalScale();
    float maxAngle = 0;
    Tweens::ShakeRotation(t, 0.5f, Vector3{0, 0, 15}).OnUpdate([&] {
        // The angle to the starting rotation, not to the last frame, so it can be held against the
        // strength of 15 degrees.
        maxAngle = std::max(maxAngle, Quaternion::Angle(q0, t->LocalRotation()));
    });
    Tweens::ShakeScale(t, 0.5f, 0.3f, 10, 90, false);
    // Runs 0.125 s past the end, so a tween that wrote again after finishing would show too.
    Run(0.625f);
    EXPECT_TRUE(t->LocalRotation().Equals(q0));
    EXPECT_GT(maxAngle, 0.5f);
    EXPECT_LE(maxAngle, 15.0f + 1e-3f);
    EXPECT_EQ(t->LocalScale().x, s0.x);
    EXPECT_EQ(t->LocalScale().y, s0.y);

    // Rotation and scale are separate tweens on one transform and must not disturb each other.
    Tweens::PunchRotation(t, {0, 0, 20}, 0.5f);
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f);
    Run(0.625f);
    EXPECT_TRUE(t->LocalRotation().Equals(q0));
    EXPECT_EQ(t->LocalScale().y, s0.y);
}

// The object starts at the origin, so its position is the offset itself. The dot product with the
// punch turns negative once it swings to the far side of the start. The longest offset may reach
// the punch's own length, sqrt(1 + 0.25), about 1.118.
TEST_F(Shortcuts, PunchStaysWithinThePunchAndElasticityZeroNeverCrosses) {
    for (float elasticity : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(elasticity);
        Tweens::Reset();
        Transform* t = NewObject();
        const Vector3 punch{0, 1, 0.5f};
        float lowest = 0, longest = 0;
        Tweens::PunchPosition(t, punch, 1, 10, elasticity).OnUpdate([&] {
            const Vector3 d = t->LocalPosition();
            lowest = std::min(lowest, Vector3::Dot(d, punch));
            longest = std::max(longest, d.Magnitude());
        });
        Run(1, 1.0f / 64);
        EXPECT_LE(longest, punch.Magnitude() + 1e-5f);
        // Without elasticity the object only comes back to the start, so the dot product stays at
        // 0 or above but for rounding. With 0.5 or 1 it must clearly go beyond.
        if (elasticity == 0)
            EXPECT_GE(lowest, -1e-6f);
        else
            EXPECT_LT(lowest, -0.1f);  // swings past the start
        EXPECT_EQ(t->LocalPosition(), Vector3::Zero());
        // Checks the bare float as well, whatever equality Vector3 defines.
        EXPECT_EQ(t->LocalPosition().y, 0.0f);
    }
}

// Distances covered in each frame along the path.
std::vector<float> StepLengths(Transform* t, float duration, float dt) {
    std::vector<float> steps;
    // Read before the first frame, so the first step counts from where the path begins. Call this
    // right after making the tween.
    Vector3 last = t->Position();
    // The small margin prevents an extra frame when the summed time ends up just below the
    // duration. With 1 s and 0.125 s it runs eight frames.
    for (float time = 0; time < duration - 1e-6f; time += dt) {
        FrameLoop::RunFrame(dt);
        // The straight distance between two frames. On a curve it is a little shorter than the way
        // along it.
        steps.push_back(Vector3::Distance(last, t->Position()));
        last = t->Position();
    }
    return steps;
}

// The path is 4 long and takes eight frames, so each covers 0.5 although the waypoints split it 1
// to 3. Equal time for each segment would instead give 0.25 and then 0.75.
TEST_F(Shortcuts, LinearPathRunsAtConstantSpeed) {
    Transform* t = NewObject();
    TweenPath path;
    path.Waypoints = {{1, 0, 0}, {4, 0, 0}};  // uneven spacing: 1 then 3
    Tweens::Path(t, path, 1).SetEase(Ease::Linear);
    for (float d : StepLengths(t, 1, 0.125f)) EXPECT_NEAR(d, 0.5f, 1e-5f);
    EXPECT_EQ(t->Position(), (Vector3{4, 0, 0}));
}

// Uses the same speed check on both curve types. The path starts at the object's own position,
// which is not among the waypoints.
TEST_F(Shortcuts, CurvedPathsRunAtConstantSpeedThroughTheirPoints) {
    for (PathType type : {PathType::CatmullRom, PathType::CubicBezier}) {
        SCOPED_TRACE(static_cast<int>(type));
        Tweens::Reset();
        Transform* t = NewObject();
        TweenPath path;
        path.Type = type;
        path.Subdivisions = 40;
        if (type == PathType::CatmullRom)
            path.Waypoints = {{2, 2, 0}, {4, 0, 0}, {8, 1, 0}};
        else  // (waypoint, control leaving the start, control arriving)
            path.Waypoints = {{4, 0, 0}, {0, 3, 0}, {4, 3, 0}};
        // Starts far above any distance on these paths, so the first sample replaces it. Only the
        // Catmull-Rom branch reads the result.
        float nearest = 1e9f;  // closest sample to the first waypoint
        Tweens::Path(t, path, 1).SetEase(Ease::Linear).OnUpdate([&] {
            nearest = std::min(nearest, Vector3::Distance(t->Position(), {2, 2, 0}));
        });
        const std::vector<float> steps = StepLengths(t, 1, 1.0f / 64);
        // The lambda is called on the spot so that the mean can be const.
        const float mean = [&] {
            float s = 0;
            for (float d : steps) s += d;
            return s / static_cast<float>(steps.size());
        }();
        for (float d : steps) EXPECT_NEAR(d, mean, mean * 0.02f);  // chords of a fine polyline
        if (type == PathType::CatmullRom) {
            // If the curve goes through the point, the closest sample is at most half a step away,
            // 0.5 of the mean. The 0.6 leaves some room.
            EXPECT_LE(nearest, mean * 0.6f);  // the curve passes through it, between two samples
            EXPECT_EQ(t->Position(), (Vector3{8, 1, 0}));
        } else {
            // A Bezier segment ends at its waypoint, the first of the three entries, and the two
            // control points only bend it.
            EXPECT_EQ(t->Position(), (Vector3{4, 0, 0}));
        }
    }
}

TEST_F(Shortcuts, ClosedPathReturnsToItsStartAndBadBezierInputIsReported) {
    Transform* t = NewObject();
    t->SetPosition({1, 1, 1});
    TweenPath path;
    path.Type = PathType::CatmullRom;
    path.Closed = true;
    path.Subdivisions = 0;  // raised to 1
    path.Waypoints = {{3, 1, 1}, {3, 3, 1}};
    Tweens::Path(t, path, 0.5f);
    Run(0.5f);
    // The closing segment leads back to where the object stood when the path began, a point that
    // the waypoints don't list.
    EXPECT_EQ(t->Position(), (Vector3{1, 1, 1}));

    // Set up before the bad path is made, because the error is expected from the call itself,
    // before a frame has run.
    LogCapture capture;
    TweenPath bad;
    bad.Type = PathType::CubicBezier;
    bad.Waypoints = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {9, 9, 9}};
    Tweens::Path(t, bad, 0.25f);
    EXPECT_EQ(capture.Count(LogLevel::Error, "threes"), 1);
    Run(0.25f);
    // Of the four points only the first full group of three is used, so the path ends at its
    // waypoint and never goes to (9,9,9).
    EXPECT_EQ(t->Position(), (Vector3{1, 0, 0}));
}

// The short way is 20 degrees through 0, or 2.5 degrees a step: 352.5, 355, 357.5, 0 and so on.
// The long way would pass 180, which the range check on each sample rules out.
TEST_F(Shortcuts, FastRotationTakesTheShortWayFrom350To10) {
    Transform* t = NewObject();
    t->SetEulerAngles({0, 350, 0});
    std::vector<float> angles;
    Tweens::Rotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear).OnUpdate([&] {
        angles.push_back(t->EulerAngles().y);
    });
    Run(1, 0.125f);
    for (float a : angles) EXPECT_TRUE(a >= 349.9f || a <= 10.1f) << a;
    // The fourth sample is at 0.5 s. DeltaAngle takes 359.999 and 0.001 alike as close to 0, where
    // a plain difference would fail.
    EXPECT_NEAR(Scalar::DeltaAngle(0, angles[3]), 0.0f, 1e-3f);  // half way: 0 degrees
    EXPECT_NEAR(t->EulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(Shortcuts, RotateModes) {
    Transform* t = NewObject();
    // Beyond 360: (0, 720, 0) spins twice; a quarter of the time is half a turn.
    Tweens::Rotate(t, {0, 720, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // The linear ease matters: 720 * 0.25 = 180 degrees, while out-quad would already be at 720 *
    // 0.4375 = 315.
    Run(0.25f);
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
    Run(0.75f);
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), Quaternion::Identity()), 0.0f, 0.05f);

    // Local axis add, four quarter turns: back where it began.
    Transform* u = NewObject();
    // The tilt makes local and world y differ. Without it, both add modes would give the same
    // result.
    u->SetRotation(Quaternion::Euler(30, 0, 0));
    const Quaternion start = u->Rotation();
    for (int i = 0; i < 4; ++i) {
        // Each quarter turn starts from the rotation the last one left, so an error in one would
        // add up over the four.
        Tweens::LocalRotate(u, {0, 90, 0}, 0.25f, RotateMode::LocalAxisAdd);
        Run(0.25f);
        if (i == 0) {
            // A turn about the object's own axis multiplies on the right of the start. Checking
            // the first turn matters, as four turns about a wrong axis would also come back to the
            // start.
            EXPECT_NEAR(Quaternion::Angle(u->Rotation(), start * Quaternion::Euler(0, 90, 0)), 0.0f,
                        0.05f);
        }
    }
    EXPECT_NEAR(Quaternion::Angle(u->Rotation(), start), 0.0f, 0.05f);

    // World axis add turns about world y, not the tilted local y.
    Transform* w = NewObject();
    w->SetRotation(Quaternion::Euler(30, 0, 0));
    Tweens::Rotate(w, {0, 90, 0}, 0.25f, RotateMode::WorldAxisAdd);
    Run(0.25f);
    // The turn is on the left here, the reverse of the local case, so the tilt itself is carried
    // round.
    EXPECT_NEAR(
        Quaternion::Angle(w->Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(30, 0, 0)),
        0.0f, 0.05f);
}

TEST_F(Shortcuts, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    Transform* t = NewObject();
    Tweens::MoveY(t, 4, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // Writes y back as it is, so only x and z change under the running tween. If MoveY wrote a
    // whole stored position, it would undo the 7 and the -1.
    t->SetPosition({7, t->Position().y, -1});  // someone else moves x and z
    Run(0.5f);
    EXPECT_EQ(t->Position(), (Vector3{7, 4, -1}));
    Tweens::ScaleX(t, 3, 0.25f);
    Tweens::LocalMoveZ(t, 2, 0.25f);
    Run(0.25f);
    EXPECT_EQ(t->LocalScale(), (Vector3{3, 1, 1}));
    EXPECT_EQ(t->LocalPosition().z, 2.0f);
}

// --- adapters, against stand-ins with the members the real components offer ---

class FakeBody : public Component {
public:
    Vector3 Position() const { return _position; }
    // Takes effect at once and counts the call, so a test can see how often a tween writes.
    void MovePosition(Vector3 p) {
        _position = p;
        ++moves;
    }
    Quaternion Rotation() const { return _rotation; }
    void MoveRotation(Quaternion q) { _rotation = q; }
    int moves = 0;

private:
    Vector3 _position{};
    Quaternion _rotation{};
};

// Keeps colours by name. A name exists once SetColor has been called with it, and reading an
// unknown one gives a default Color without adding it. A tween that wrote to a missing name would
// therefore leave an entry in the map, which the test looks for.
class FakeMaterial : public Object {
public:
    Color GetColor(const std::string& name) const {
        auto it = colors.find(name);
        return it == colors.end() ? Color() : it->second;
    }
    void SetColor(const std::string& name, Color c) { colors[name] = c; }
    bool HasProperty(const std::string& name) const { return colors.count(name) != 0; }
    std::map<std::string, Color> colors;
};

class FakeGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }

private:
    float _alpha = 1;
};

class FakeGraphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }

private:
    Color _color = Color::White();
};

// Inherits the colour, so colour and fill tweens can run on one object. The fill starts at 0 and
// the colour at white.
class FakeImage : public FakeGraphic {
public:
    float FillAmount() const { return _fill; }
    void SetFillAmount(float f) { _fill = f; }

private:
    float _fill = 0;
};

class FakeRect : public Component {
public:
    Vector2 AnchoredPosition() const { return _pos; }
    void SetAnchoredPosition(Vector2 p) { _pos = p; }

private:
    Vector2 _pos{};
};

TEST_F(Shortcuts, RigidBodyAdaptersDriveThePositionTarget) {
    auto* body = GameObject::Create("Shoe")->AddComponent<FakeBody>();
    Tweens::BodyJump(body, {2, 0, 0}, 1, 1, 0.5f);
    Run(0.25f);
    // Start and end height are both 0, so half way up y is the hop's peak of 1.
    EXPECT_NEAR(body->Position().y, 1.0f, 1e-5f);
    Run(0.25f);
    EXPECT_EQ(body->Position(), (Vector3{2, 0, 0}));
    // One write for each of the four updates in 0.5 s, with no extra one at the end.
    EXPECT_EQ(body->moves, 4);

    Tweens::BodyMoveY(body, -1, 0.25f).SetEase(Ease::Linear);
    Tweens::BodyRotate(body, {0, 90, 0}, 0.25f);
    Run(0.25f);
    EXPECT_EQ(body->Position(), (Vector3{2, -1, 0}));
    EXPECT_NEAR(body->Rotation().EulerAngles().y, 90.0f, 1e-3f);

    Tween m = Tweens::BodyMove(body, {5, 5, 5}, 1).OnKill(Note("killed"));
    Run(0.25f);
    // Destroy takes effect at the end of a frame, so the tween is killed in the update after that.
    // The run below has to cover both frames.
    Scene::Destroy(body->GetGameObject());
    Run(0.25f);
    EXPECT_FALSE(m.IsValid());
    EXPECT_EQ(log, std::vector<std::string>{"killed"});
}

TEST_F(Shortcuts, MaterialColourByName) {
    FakeMaterial mat;
    mat.SetColor("_ColorTop", Color::Black());
    Tweens::MaterialColor(&mat, "_ColorTop", Color::White(), 0.5f).SetEase(Ease::Linear);
    // The name was never set, so there is no start colour to read, and the map must stay without
    // it.
    Tweens::MaterialColor(&mat, "_Missing", Color::White(), 0.5f);  // nothing animates
    Run(0.25f);
    EXPECT_EQ(mat.GetColor("_ColorTop"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(mat.colors.count("_Missing"), 0u);

    auto shared = std::make_shared<FakeMaterial>();
    shared->SetColor("_ToonColor", Color(1, 0, 0, 1));
    // Goes through a shared pointer instead of a raw one. Only the alpha changes, 1 to 0.5 half
    // way, and the red stays.
    Tweens::MaterialFade(shared, "_ToonColor", 0, 0.25f).SetEase(Ease::Linear);
    Run(0.125f);
    EXPECT_EQ(shared->GetColor("_ToonColor"), Color(1, 0, 0, 0.5f));
    // Brings the total to 0.625 s, past the end of both tweens, while mat, which lives on the
    // stack, still exists.
    Run(0.25f);
}

TEST_F(Shortcuts, UiAdapters) {
    GameObject* go = GameObject::Create("Button");
    auto* group = go->AddComponent<FakeGroup>();
    auto* image = go->AddComponent<FakeImage>();
    auto* rect = go->AddComponent<FakeRect>();
    // Four tweens on three components of one object. Half way the group's alpha is 0.5, the
    // image's alpha has gone from 1 towards 0.5 and reads 0.75, and the rect is at half its
    // offset.
    Tweens::Fade(group, 0, 0.5f).SetEase(Ease::Linear);
    Tweens::ImageFade(image, 0.5f, 0.5f).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 1, 0.5f).SetEase(Ease::Linear);
    Tweens::AnchorPos(rect, {100, -40}, 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_EQ(image->GetColor(), Color(1, 1, 1, 0.75f));
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{50, -20}));
    // The image's fade still has 0.25 s to go and ends together with this tween. The result must
    // be the full red colour, not the fade's alpha of 0.5.
    Tweens::ImageColor(image, Color::Red(), 0.25f);
    Run(0.5f);
    EXPECT_EQ(image->GetColor(), Color::Red());
}

TEST_F(Shortcuts, PlainFieldTween) {
    GameObject* go = GameObject::Create("Panel");
    auto* group = go->AddComponent<UiGroup>();
    auto* rect = go->AddComponent<AnchoredRect>();
    group->Alpha = 1;
    rect->AnchoredPosition = {0, 10};
    // Takes a pointer to a data member, so a plain public field needs no getter or setter.
    Tweens::Field(group, &UiGroup::Alpha, 0.0f, 0.5f).SetEase(Ease::Linear);
    // A projection tweens one part and leaves the rest as others set it.
    Tween x =
        Tweens::Field(
            rect, [](AnchoredRect& r) -> float& { return r.AnchoredPosition.x; }, 100.0f, 0.5f)
            .SetEase(Ease::Linear)
            .OnKill(Note("killed"));
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
    EXPECT_EQ(rect->AnchoredPosition, (Vector2{50, 10}));
    // Counts one although the group's tween is running too: the target is the component, not its
    // game object.
    EXPECT_EQ(Tweens::Kill(rect), 1);  // the object is the target
    EXPECT_FALSE(x.IsValid());
    Scene::DestroyImmediate(go);
    Run(0.5f);  // ASan: the group's tween must not touch it
    EXPECT_EQ(Tweens::Count(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"killed"});
    // A null object gives an empty handle instead of a tween. The cast is there because a bare
    // nullptr carries no type to match the member with.
    EXPECT_FALSE(Tweens::Field(static_cast<UiGroup*>(nullptr), &UiGroup::Alpha, 0.0f, 1).IsValid());
}

TEST_F(Shortcuts, MemberPropertyTween) {
    Transform* t = NewObject();
    // Getter and setter are passed as member functions and called on t, so the start of 1 is read
    // through LocalScale and 1.5 is expected half way to 2.
    Tweens::To(t, &Transform::LocalScale, &Transform::SetLocalScale, Vector3{2, 2, 2}, 0.5f)
        .SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_EQ(t->LocalScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    Scene::DestroyImmediate(t->GetGameObject());
    Run(0.25f);  // ASan: the tween must not touch it
    EXPECT_EQ(Tweens::Count(), 0);
    EXPECT_FALSE(Tweens::Move(Ref<Transform>(), {1, 1, 1}, 1).IsValid());  // no target, no tween
}

}  // namespace
}  // namespace eng::test
