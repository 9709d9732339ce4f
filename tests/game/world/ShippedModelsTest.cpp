// The shipped art loads cleanly: every template and level instantiates without an error
// line, every renderer names a shipped material and a known primitive, platforms wear a
// look the size of their collider, and the models fit the lanes they are made for.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/LevelCasher.h"
#include "game/world/Platform.h"
#include "tests/game/GameTestEnv.h"

namespace {

namespace fs = std::filesystem;
using eng::LineRenderer;
using eng::Materials;
using eng::MeshRenderer;
using eng::ShaderKind;

// HOPLANE_SOURCE_DIR has to be a string literal, because it is joined to "/assets" at compile
// time.
const fs::path kAssets = HOPLANE_SOURCE_DIR "/assets";

// Returns file names without their extension, from the folder itself and not its subfolders. They
// are sorted because directory_iterator gives no fixed order, which keeps runs and their messages
// alike. A missing folder throws.
std::vector<std::string> Names(const char* kind) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kAssets / kind))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Bounds {
    // The box starts inside out, so the first point added sets both min and max. If nothing is
    // added, Size is about -2e9 on each axis, which fails a check for a size near 1.
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    void Add(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    Vector3 Size() const { return max - min; }
};

// The corners of every renderer's mesh below root, in the space of frame (world if null).
Bounds MeshBounds(GameObject* root, const Transform* frame = nullptr) {
    Bounds b;
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        const auto mesh = r->GetMesh();
        // A renderer without a mesh adds nothing to the box; ExpectRenderersResolve is the check
        // that reports it.
        if (!mesh) continue;
        const Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
        // The three low bits of i choose the high or low side of x, y and z: i = 5 (binary 101) is
        // high x, low y, high z.
        for (int i = 0; i < 8; ++i) {
            const Vector3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
            // All eight corners are transformed, not just min and max, because under a rotation
            // any of them can become the outermost one.
            const Vector3 w = r->GetTransform()->TransformPoint(c);
            b.Add(frame ? frame->InverseTransformPoint(w) : w);
        }
    }
    return b;
}

class ShippedModelsTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The root is switched after the base set-up and before anything is loaded, so the hub
        // below already comes from the shipped assets.
        eng::Assets::SetRoot(kAssets.string());
        Materials::Reset();
        // The services the pooled objects' hooks reach for.
        ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
    }
    void TearDown() override {
        Materials::Reset();
        GameTest::TearDown();
    }

    // Every renderer below root draws a known primitive with a shipped material.
    void ExpectRenderersResolve(GameObject* root, const std::string& where) {
        std::vector<MeshRenderer*> renderers;
        root->GetComponentsInChildren(renderers, true);
        for (MeshRenderer* r : renderers) {
            // These are EXPECTs, so one run lists every bad renderer below root instead of
            // stopping at the first.
            EXPECT_NE(r->GetMesh(), nullptr)
                << where << ": " << r->GetGameObject()->Name() << " mesh " << r->MeshName;
            // The material is looked for as a file on disk. An empty name becomes the path ".json"
            // and fails too, and the quotes in the message make such a name visible.
            EXPECT_TRUE(fs::exists(kAssets / "materials" / (r->MaterialName + ".json")))
                << where << ": " << r->GetGameObject()->Name() << " material '" << r->MaterialName
                << "'";
        }
    }
};

TEST_F(ShippedModelsTest, EveryMaterialLoadsWithoutAnErrorLine) {
    const auto names = Names("materials");
    // With an empty folder the loop would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    LogCapture log;
    for (const std::string& name : names) {
        const auto m = Materials::Get(name);
        EXPECT_EQ(m->Name, name);
        // A sky material is the one kind that may lack _Color.
        EXPECT_TRUE(m->HasProperty("_Color") || m->Shader == ShaderKind::Sky) << name;
    }
    // The message is evaluated only when the check fails, so index 0 is never read from an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    // The materials the code recolours by name, with the properties it writes.
    EXPECT_EQ(Materials::Get("Background")->Shader, ShaderKind::Sky);
    for (const char* name : {"Platform", "CheckPointPlatform", "MovingPlatform", "BackWalls"})
        EXPECT_EQ(Materials::Get(name)->Shader, ShaderKind::Toon) << name;
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(Materials::Get("Sneaker" + std::to_string(i))->HasProperty("_Intensity")) << i;
    EXPECT_TRUE(Materials::Get("GooseBody")->HasProperty("_Intensity"));
}

TEST_F(ShippedModelsTest, EveryTemplateAndLevelInstantiatesCleanly) {
    LogCapture log;
    for (const std::string& name : Names("templates")) {
        if (name == "Hub") continue;  // made once in SetUp: it starts the services
        GameObject* copy = Templates::Instantiate(Templates::Load(name));
        ASSERT_NE(copy, nullptr) << name;
        ExpectRenderersResolve(copy, name);
        gametest::Frames(2);  // first-frame hooks too
        // The copy is destroyed at once rather than at a later frame, so it is gone before the
        // next template is instantiated.
        Scene::DestroyImmediate(copy);
    }
    for (const std::string& name : Names("levels")) {
        GameObject* copy = Templates::Instantiate(Templates::LoadLevel(name));
        ASSERT_NE(copy, nullptr) << name;
        ExpectRenderersResolve(copy, name);
        gametest::Frames(2);  // the platforms fill their slots from the pool
        Scene::DestroyImmediate(copy);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
}

TEST_F(ShippedModelsTest, PlatformsWearALookTheSizeOfTheirColliderAndLanesAKillZone) {
    // The map has two uses: it lists the children a look must have for each platform type, and its
    // keys decide which types are checked at all. Plain Platform needs its empty entry, or it
    // would be skipped below as a type with its own model.
    const std::map<std::string, std::vector<std::string>> markers = {
        {"StartPlatform", {"StartMarker"}},
        {"CheckPointPlatform", {"Flag"}},
        {"FinishPlatform", {"Band", "Arch"}},
        {"Platform", {}}};
    for (const std::string& name : Names("levels")) {
        GameObject* level = Templates::Instantiate(Templates::LoadLevel(name));
        ASSERT_NE(level, nullptr) << name;
        Transform* root = level->GetTransform();
        for (int l = 0; l < root->ChildCount(); ++l) {
            Transform* lane = root->GetChild(l);
            // Extremes over the lane's checked platforms, compared with the kill zone once the
            // inner loop is done.
            float lowestTop = 1e9f, minX = 1e9f, maxX = -1e9f;
            for (int i = 0; i < lane->ChildCount(); ++i) {
                Transform* p = lane->GetChild(i);
                if (!p->GetGameObject()->GetComponent<eng::BoxCollider>()) continue;
                // Moving, door and crumbling platforms wear their own models, unscaled.
                const Platform* kind = p->GetGameObject()->GetComponent<Platform>();
                // A child with a box collider but no Platform component is still checked; only
                // platform types absent from the map are passed over.
                if (kind && !markers.count(kind->TypeName())) continue;
                Transform* look = p->Find("Look");
                ASSERT_NE(look, nullptr) << name << " " << p->GetGameObject()->Name();
                // In the platform's own unit-cube space the look fills the collider.
                const Bounds b = MeshBounds(look->GetGameObject(), p);
                // Measures the look's own mesh without its children, since a flag or an arch would
                // make the box taller than the collider. Two opposite corners are enough while the
                // look is not turned at an odd angle. A look without a renderer leaves the box
                // inside out, and the size checks fail.
                const Bounds body = [&] {
                    Bounds own;
                    auto* r = look->GetGameObject()->GetComponent<MeshRenderer>();
                    if (!r) return own;
                    const auto mesh = r->GetMesh();
                    for (Vector3 c : {mesh->BoundsMin(), mesh->BoundsMax()})
                        own.Add(p->InverseTransformPoint(look->TransformPoint(c)));
                    return own;
                }();
                // In the platform's space its scale is divided out: a platform scaled to 1.6 wide
                // needs a look 1.6 wide in the world, which measures 1 here.
                EXPECT_NEAR(body.Size().x, 1, 1e-3) << name << " " << p->GetGameObject()->Name();
                EXPECT_NEAR(body.Size().y, 1, 1e-3) << name << " " << p->GetGameObject()->Name();
                EXPECT_NEAR(body.Size().z, 1, 1e-3) << name << " " << p->GetGameObject()->Name();
                // The unit cube's bottom face is at y -0.5; the box tested here includes the
                // markers.
                EXPECT_GE(b.min.y, -0.5f - 1e-3f) << name;  // markers stand on top, never below
                std::vector<Component*> comps;
                p->GetGameObject()->GetComponents(comps);
                // Components whose type name is not in the map, such as the collider, ask for no
                // markers.
                for (Component* c : comps) {
                    auto it = markers.find(c->TypeName());
                    if (it == markers.end()) continue;
                    for (const std::string& m : it->second)
                        EXPECT_NE(look->Find(m), nullptr) << name << " " << it->first << " " << m;
                }
                // Local y 0.5 is the middle of the top face, so minX and maxX are platform centres
                // and not their outer edges.
                const Vector3 top = p->TransformPoint({0, 0.5f, 0});
                lowestTop = std::min(lowestTop, top.y);
                minX = std::min(minX, top.x);
                maxX = std::max(maxX, top.x);
            }
            Transform* zone = lane->Find("Obstacles/KillZone");
            ASSERT_NE(zone, nullptr) << name << " lane " << l;
            EXPECT_EQ(zone->GetGameObject()->Tag(), "Dead");
            auto* trigger = zone->GetGameObject()->GetComponent<eng::BoxCollider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->IsTrigger());
            // Opposite corners of a unit box in the zone's space. They are its upper and lower
            // limits in the world as long as the zone is not rotated.
            const Vector3 hi = zone->TransformPoint({0.5f, 0.5f, 0.5f});
            const Vector3 lo = zone->TransformPoint({-0.5f, -0.5f, -0.5f});
            // With the lowest top face at y 0.5, the zone's upper side has to be below -1.5.
            EXPECT_LT(hi.y, lowestTop - 2) << name << ": the zone lies well below the lane";
            EXPECT_LT(lo.x, minX) << name;
            EXPECT_GT(hi.x, maxX) << name;
        }
        Scene::DestroyImmediate(level);
    }
}

TEST_F(ShippedModelsTest, SneakerModelsFitTheStandPointsAndDifferFromEachOther) {
    // Sets drop duplicates, so nine entries at the end mean that no two of the nine models share a
    // value.
    std::set<std::string> uppers, shapes;
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "SneakerModel" + std::to_string(i);
        GameObject* s = Templates::Instantiate(Templates::Load(name));
        ASSERT_NE(s, nullptr) << name;
        const Bounds b = MeshBounds(s);
        // Side by side 0.6 apart on their stand points, on a platform 1.2 long.
        EXPECT_NEAR(b.min.y, 0, 0.011) << name << ": stands on its sole";
        // At a spacing of 0.6, a width under 0.34 leaves more than 0.26 between the two sneakers
        // of a pair.
        EXPECT_LT(b.Size().z, 0.34f) << name;
        EXPECT_LT(b.Size().x, 0.72f) << name;
        EXPECT_GT(b.Size().x, 0.5f) << name;
        EXPECT_LT(b.max.y, 0.5f) << name;
        Transform* upper = s->GetTransform()->Find("Upper");
        ASSERT_NE(upper, nullptr) << name << ": the part the boost tints";
        uppers.insert(upper->GetGameObject()->GetComponent<MeshRenderer>()->MaterialName);
        std::string shape;
        // The key is the list of child names in order, with the model's height added after the
        // loop. Models built from the same parts still count as different if their heights differ
        // in the six decimals that to_string prints.
        for (int c = 0; c < s->GetTransform()->ChildCount(); ++c)
            shape += s->GetTransform()->GetChild(c)->GetGameObject()->Name() + ",";
        shapes.insert(shape + std::to_string(b.Size().y));
        Scene::DestroyImmediate(s);
    }
    EXPECT_EQ(uppers.size(), 9u) << "every sneaker has its own colour";
    EXPECT_EQ(shapes.size(), 9u) << "every sneaker has its own shape";
}

TEST_F(ShippedModelsTest, BodiesCarryTheAttachmentPointsTheRigLooksFor) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"GooseBody",
         {"Head", "RopePoint", "LeftFoot", "RightFoot", "LeftWing", "RightWing", "Beak"}},
        {"BoyBody",
         {"Head", "RopePoint", "LeftFoot", "RightFoot", "LeftHand", "RightHand", "LeftShoulder",
          "RightShoulder", "LeftArm", "RightArm"}},
        {"CrystalModel", {"Mesh"}},
        {"KeyModel", {"Mesh"}},
    };
    for (const auto& [name, points] : cases) {
        GameObject* body = Templates::Instantiate(Templates::Load(name));
        ASSERT_NE(body, nullptr) << name;
        // Points are found by name, so renaming one in a template fails here, with the template
        // and the point in the message.
        for (const std::string& p : points)
            EXPECT_NE(body->GetTransform()->Find(p), nullptr) << name << " " << p;
        Scene::DestroyImmediate(body);
    }
    GameObject* boy = Templates::Instantiate(Templates::Load("BoyBody"));
    // The arms are lines in the boy's own material, as its hands are.
    EXPECT_EQ(boy->GetTransform()
                  ->Find("LeftArm")
                  ->GetGameObject()
                  ->GetComponent<LineRenderer>()
                  ->SharedMaterial,
              Materials::Get("BoyBody"));
    // The arm is compared by material object and the hand by material name. The first works only
    // if Materials::Get returns the same shared object for a name each time; a private copy on the
    // arm would fail.
    EXPECT_EQ(boy->GetTransform()
                  ->Find("LeftHand")
                  ->GetGameObject()
                  ->GetComponent<MeshRenderer>()
                  ->MaterialName,
              "BoyBody");
    // Feet below the body's middle, where the legs meet it.
    EXPECT_LT(boy->GetTransform()->Find("RopePoint")->LocalPosition().y, 0);
}

}  // namespace
