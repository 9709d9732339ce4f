/*
 * Draws all the reward pictures in one frame and saves each as its own PNG. Every entry of
 * kPictures gets a spot in the world and a camera whose viewport is one cell of a grid; the frame
 * is then read back, cut into cells, and its background made transparent. The entry's index ties
 * the two passes together, choosing the position, the viewport and the cell. Run returns 0 on
 * success, 1 when the platform does not start, 3 when no full frame can be read and 4 when a
 * picture cannot be written.
 */
#include "game/tools/RewardIconsScene.h"

#include <filesystem>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "game/config/EngineTypes.h"

namespace rewardicons {

namespace {

constexpr int kCell = 256;  // pixels, one picture
// The grid has to hold every entry of kPictures, now 12 in 4 by 3. A thirteenth would land in row
// 3, below the frame, so it needs another row here.
constexpr int kColumns = 4, kRows = 3;
constexpr float kSpacing = 20;  // world units between the models, so no camera sees two

struct Picture {
    const char* name;   // the reward's Visualize
    const char* model;  // the sneaker model
    const char* look;   // a skin look worn on it, or null
};

const Picture kPictures[] = {
    {"Sneaker1", "SneakerModel1", nullptr},  {"Sneaker2", "SneakerModel2", nullptr},
    {"Sneaker3", "SneakerModel3", nullptr},  {"Sneaker4", "SneakerModel4", nullptr},
    {"Sneaker5", "SneakerModel5", nullptr},  {"Sneaker6", "SneakerModel6", nullptr},
    {"Sneaker7", "SneakerModel7", nullptr},  {"Sneaker8", "SneakerModel8", nullptr},
    {"Sneaker9", "SneakerModel9", nullptr},  {"SkinNone", "SneakerModel1", "SkinNoneLook"},
    {"Skin1", "SneakerModel1", "Skin1Look"}, {"Skin2", "SneakerModel1", "Skin2Look"},
};

// The clear colour, keyed out of the pictures: a magenta no model uses.
constexpr std::uint8_t kKeyR = 255, kKeyG = 0, kKeyB = 255;

// Allows a little drift from the exact clear colour: (250, 5, 248) still counts as background.
bool IsKey(const std::uint8_t* p) {
    return p[0] > 240 && p[1] < 16 && p[2] > 240;
}

}  // namespace

int Run(const std::string& dir) {
    // With no directory given, the pictures go to the assets' own textures folder and replace
    // files of the same names.
    const std::string out =
        dir.empty() ? (std::filesystem::path(Assets::Root()) / "textures").string() : dir;
    eng::PlatformOptions po;
    po.width = kCell * kColumns;
    po.height = kCell * kRows;
    if (!eng::Platform::Init(po)) return 1;
    eng::RenderSettings::Reset();
    for (int i = 0; i < static_cast<int>(std::size(kPictures)); ++i) {
        const Picture& p = kPictures[i];
        const Vector3 at{kSpacing * static_cast<float>(i), 0, 0};
        GameObject* model = Templates::Instantiate(Templates::Load(p.model));
        if (model) model->GetTransform()->SetPosition(at);
        if (p.look)
            if (GameObject* look = Templates::Instantiate(Templates::Load(p.look)))
                look->GetTransform()->SetPosition(at);
        GameObject* camGo = GameObject::Create(std::string("Camera") + p.name);
        auto* cam = camGo->AddComponent<eng::Camera>();
        cam->ClearFlags = eng::CameraClear::SolidColor;
        cam->BackgroundColor = Color(kKeyR / 255.0f, kKeyG / 255.0f, kKeyB / 255.0f, 1);
        cam->FieldOfView = 26;
        cam->NearClipPlane = 0.1f;
        // Shorter than kSpacing: the neighbouring models, some 19 units or more away, fall behind
        // the far plane.
        cam->FarClipPlane = 10;
        // Entry 5 gets column 1, row 1, so its viewport starts a quarter across and a third up.
        const int col = i % kColumns, row = i / kColumns;
        // Rows from the top of the frame; viewports count from the bottom.
        cam->ViewportPosition = {static_cast<float>(col) / kColumns,
                                 static_cast<float>(kRows - 1 - row) / kRows};
        cam->ViewportSize = {1.0f / kColumns, 1.0f / kRows};
        const Vector3 target = at + Vector3{0, 0.16f, 0};
        camGo->GetTransform()->SetPosition(target + Vector3{0.8f, 0.7f, -1.42f});
        camGo->GetTransform()->LookAt(target);
    }
    for (int f = 0; f < 3; ++f) {
        eng::FrameLoop::RunFrame(1.0f / 60.0f);
        eng::Platform::Present();
    }
    // This last frame is drawn but not presented before the read, since graphics systems commonly
    // do not promise the back buffer's contents after a swap.
    eng::FrameLoop::RunFrame(1.0f / 60.0f);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    int rc = 0;
    // A frame larger than asked for is accepted; a smaller one would put some cells outside the
    // pixels read.
    if (!eng::Renderer::Backend().ReadPixels(rgba, w, h) || w < po.width || h < po.height) {
        Log::Error("reward-icons: no frame was drawn");
        rc = 3;
    } else {
        std::filesystem::create_directories(out);
        for (int i = 0; i < static_cast<int>(std::size(kPictures)); ++i) {
            const int x0 = (i % kColumns) * kCell, y0 = (i / kColumns) * kCell;
            std::vector<std::uint8_t> cell(static_cast<std::size_t>(kCell) * kCell * 4);
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    // The source row is w pixels long, which may be more than the grid's 1024,
                    // while the cell's row is kCell. For entry 5 and w = 1024, the first pixel is
                    // at (256 * 1024 + 256) * 4 = 1049600.
                    const std::uint8_t* src =
                        &rgba[(static_cast<std::size_t>(y0 + y) * w + (x0 + x)) * 4];
                    std::uint8_t* dst = &cell[(static_cast<std::size_t>(y) * kCell + x) * 4];
                    for (int c = 0; c < 4; ++c) dst[c] = src[c];
                    dst[3] = IsKey(src) ? 0 : 255;
                    // Hidden pixels turn white, or texture filtering would draw a magenta fringe
                    // around the model.
                    if (IsKey(src)) dst[0] = dst[1] = dst[2] = 255;
                }
            const std::string path = out + "/" + kPictures[i].name + ".png";
            if (!eng::WritePng(path, cell, kCell, kCell))
                rc = 4;
            else
                Log::Info("reward-icons: wrote " + path);
        }
    }
    // The world is cleared while the platform still runs, and a failed read passes through here
    // too.
    eng::FrameLoop::ResetWorld();
    eng::Platform::Shutdown();
    return rc;
}

}  // namespace rewardicons
