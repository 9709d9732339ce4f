#include "game/tools/PreviewScene.h"

#include "game/core/GameScene.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/camera/CameraMover.h"
#include "game/config/ColorSettings.h"
#include "game/config/EngineTypes.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/progression/RewardManager.h"
#include "game/tools/LookRun.h"
#include "game/world/AppleChanger.h"

namespace preview {

namespace {

constexpr const char* kLevel = "Easy01";
Ref<Transform> _level;  // the preview's level copy

GameObject* Spawn(const char* name, Transform* parent, Vector3 position, Vector3 euler = {},
                  Vector3 scale = {1, 1, 1}) {
    GameObject* go = Templates::Instantiate(Templates::Load(name), parent);
    if (!go) return nullptr;
    Transform* t = go->GetTransform();
    t->SetLocalPosition(position);
    t->SetLocalEulerAngles(euler);
    t->SetLocalScale(scale);
    return go;
}

// Gives every renderer of a body that uses the shared body material an own copy in the
// road's colour, as the walker does with its goose and boy materials.
void PaintBody(GameObject* body, const char* materialName, Color color, Color emission) {
    auto paint = eng::Materials::Get(materialName)->Copy();
    paint->SetColor(color);
    paint->SetColor("_Intensity", emission);
    std::vector<eng::MeshRenderer*> renderers;
    body->GetComponentsInChildren(renderers, true);
    for (auto* r : renderers)
        if (r->SharedMaterial()->Name == materialName) r->SetSharedMaterial(paint);
    std::vector<eng::LineRenderer*> lines;
    body->GetComponentsInChildren(lines, true);
    for (auto* l : lines) l->SharedMaterial = paint;
}

Color LineColorOf(int sneaker) {
    const Reward* reward = RewardManager::GetReward(
        static_cast<RewardKey>(static_cast<int>(RewardKey::Boots1) + sneaker - 1));
    return reward ? reward->LineColor() : Color::White();
}

struct WalkerLook {
    int sneaker;  // 1..9
    bool goose;   // else the boy
    int colours;  // entry of ColorSettings.ModelColorses
};

// A walker standing still on its stand points: two sneaker models, the body above them
// and the legs drawn from the sneakers to the body's rope point.
void PlaceWalker(Transform* platform, const WalkerLook& look) {
    Transform* left = platform->Find("L");
    Transform* right = platform->Find("R");
    if (!left || !right) return;
    const Vector3 yaw{0, platform->EulerAngles().y, 0};
    GameObject* walker = GameObject::Create("Walker");
    Transform* root = walker->GetTransform();
    root->SetPosition((left->Position() + right->Position()) * 0.5f);
    root->SetEulerAngles(yaw);

    const std::string model = "SneakerModel" + std::to_string(look.sneaker);
    const float half = 0.5f * (left->Position() - right->Position()).Magnitude();
    Spawn(model.c_str(), root, {0, 0, half}, {}, {1, 1, -1});  // the left one is mirrored
    Spawn(model.c_str(), root, {0, 0, -half});

    const auto& colours = ColorSettings::ModelColors();
    const ModelColors tint = look.colours < static_cast<int>(colours.size())
                                 ? colours[static_cast<std::size_t>(look.colours)]
                                 : ModelColors{};
    const Color glow(0.12f, 0.12f, 0.12f, 1);
    GameObject* body = Spawn(look.goose ? "GooseBody" : "BoyBody", root, {0.02f, 1.0f, 0});
    if (!body) return;
    if (look.goose)
        PaintBody(body, "GooseBody", tint.GouseColor, glow);
    else
        PaintBody(body, "BoyBody", tint.BoyColor, Color(0, 0, 0, 1));

    Transform* rope = body->GetTransform()->Find("RopePoint");
    if (!rope) return;
    auto* legs = walker->AddComponent<eng::LineRenderer>();
    const Vector3 up{0, 0.2f, 0};
    const Vector3 points[] = {root->TransformPoint(Vector3{-0.05f, 0, half}) + up, rope->Position(),
                              root->TransformPoint(Vector3{-0.05f, 0, -half}) + up};
    legs->SetPositions(points, 3);
    legs->StartWidth = legs->EndWidth = 0.07f;
    legs->StartColor = legs->EndColor = LineColorOf(look.sneaker);
    legs->SharedMaterial = eng::Materials::Get("Line");
}

// After the first frame, when the services have started and the platforms have filled
// their slots: the player's walker on its start platform, the computer walkers a few
// platforms ahead on theirs, as a moment early in a race.
void DressRace() {
    Transform* level = _level.Get();
    if (!level) return;
    const WalkerLook looks[] = {{1, true, 0}, {3, false, 1}, {2, true, 2}};
    const char* where[] = {"Lane0/P00", "Lane1/P03", "Lane2/P02"};
    for (int lane = 0; lane < 3; ++lane)
        if (Transform* platform = level->Find(where[lane])) PlaceWalker(platform, looks[lane]);
}

void BuildModels() {
    eng::RenderSettings::Reset();
    GameScene::ApplySceneLook();
    GameObject* ground = GameObject::Create("Ground");
    auto* r = ground->AddComponent<eng::MeshRenderer>();
    r->MeshName = "RoundedBox";
    r->Size = {7.4f, 0.4f, 3.2f};
    r->MaterialName = "Platform";
    ground->GetTransform()->SetPosition({1.2f, -0.2f, 0});
    // Nine sneakers in three rows, side on to the camera, outer side showing.
    for (int i = 0; i < 9; ++i) {
        const std::string name = "SneakerModel" + std::to_string(i + 1);
        Spawn(name.c_str(), nullptr, {-0.6f + 0.75f * (i / 3), 0, -0.85f + 0.85f * (i % 3)},
              {0, 90, 0});
    }
    GameObject* goose = Spawn("GooseBody", nullptr, {2.2f, 0.55f, -0.6f}, {0, -60, 0});
    if (goose) PaintBody(goose, "GooseBody", Color::White(), Color(0.12f, 0.12f, 0.12f, 1));
    Spawn("BoyBody", nullptr, {2.2f, 0.45f, 0.7f}, {0, -120, 0});
    const char* edibles[] = {"AppleModel", "CrystalModel", "KeyModel", "ShitModel"};
    for (int i = 0; i < 4; ++i)
        Spawn(edibles[i], nullptr, {-1.3f, 0, -0.9f + 0.6f * i}, {0, i == 2 ? 60.0f : 0.0f, 0});
    Spawn("AppleHolderModel", nullptr, {-1.3f, 0, -0.9f});
    Spawn("CheckPointFlag", nullptr, {3.4f, 0, -1.3f});
    Spawn("FinishBand", nullptr, {3.9f, 0, 0}, {0, 0, 0}, {1, 1, 0.6f});
    Spawn("FinishArch", nullptr, {4.1f, 0, 0}, {0, 0, 0}, {1, 1, 0.6f});
    Spawn("StartMarker", nullptr, {-1.9f, 0, 0.6f});
    Spawn("PortalModel", nullptr, {3.0f, 0, 1.1f}, {0, 0, 0}, {0.8f, 0.8f, 0.8f});
    AddLookCamera({-5.4f, 3.6f, 0}, {1.2f, 0.3f, 0}, 50);
}

// Puts an apple model on every apple holder that the platforms took from the pool and
// that shows no pooled apple of its own.
void ShowApples() {
    Transform* eat = ApplicationObserver::EatContainer();
    if (!eat) return;
    for (int i = 0; i < eat->ChildCount(); ++i) {
        Transform* holder = eat->GetChild(i);
        const AppleChanger* changer = holder->GetGameObject()->GetComponent<AppleChanger>();
        if (!changer || changer->GetApple() || holder->Find("AppleModel")) continue;
        if (GameObject* apple = Spawn("AppleModel", holder, {})) apple->SetName("AppleModel");
    }
}

// Dresses the race once the services have started and the platforms have filled their
// slots (on their first frame).
class PreviewDresser final : public Component {
public:
    const char* TypeName() const override { return "PreviewDresser"; }
    void Start() override { StartRoutine(Dress()); }

private:
    Routine Dress() {
        co_await NextFrame{};
        DressRace();
        ShowApples();
    }
};

void BuildRace(Vector3 camera, Vector3 lookAt) {
    eng::RenderSettings::Reset();
    GameScene::ApplySceneLook();
    if (auto hub = Templates::Load("Hub")) Templates::Instantiate(hub);
    GameController::StandDown();  // this scene lays out its own level
    GameObject* level =
        Templates::Instantiate(Templates::LoadLevel(kLevel), ApplicationObserver::LevelContainer());
    _level = level ? level->GetTransform() : nullptr;
    AddLookCamera(camera, lookAt, 55);
    GameObject::Create("PreviewDresser")->AddComponent<PreviewDresser>();
}

}  // namespace

GameObject* AddLookCamera(Vector3 position, Vector3 lookAt, float fieldOfView) {
    GameObject* go = Templates::Instantiate(Templates::Load("GameCamera"));
    if (!go) return nullptr;
    // The follower would snap to the player's walker whenever walkers are placed.
    if (auto* mover = go->GetComponent<CameraMover>()) Scene::DestroyImmediate(mover);
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->LookAt(lookAt);
    if (auto* cam = go->GetComponentInChildren<eng::Camera>()) cam->FieldOfView = fieldOfView;
    return go;
}

void RegisterPreviewScenes() {
    static bool done = false;
    if (done) return;
    done = true;
    Scene::RegisterScene("preview", [] { BuildRace({-4.4f, 3.7f, -1.3f}, {2.8f, 0.6f, 0.7f}); });
    // The last stretch of the lane: the checkpoint flag and the finish arch.
    Scene::RegisterScene("preview-finish", [] {
        BuildRace({25.5f, 3.4f, -1.8f}, {34.0f, 0.6f, 0.6f});
    });
    Scene::RegisterScene("preview-models", BuildModels);
}

bool IsPreviewScene(const std::string& name) {
    return name == "preview" || name == "preview-models" || name == "preview-finish";
}

int RunPreview(const PreviewOptions& o) {
    RegisterPreviewScenes();
    eng::PlatformOptions po;
    po.width = o.width;
    po.height = o.height;
    po.headless = o.headless;
    po.vsync = std::getenv("HOPLANE_NO_VSYNC") == nullptr;
    if (!eng::Platform::Init(po)) return 1;
    if (o.headless && !o.screenshot.empty()) {
        Log::Error("--screenshot needs a window: headless runs draw nothing");
        eng::Platform::Shutdown();
        return 2;
    }
    Time::SetTargetFrameRate(60);
    Scene::LoadSceneImmediate(o.scene);
    return looktool::RunLookFrames(o.frames, o.screenshot);
}

}  // namespace preview
