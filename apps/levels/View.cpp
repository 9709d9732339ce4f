/*
 * Shows one level file in a window, with a free camera and the findings of the check as text on
 * top. View opens the window, registers a scene and loads it, which builds the surroundings, the
 * camera and the overlay and then stands the level in it. From there the frame loop calls
 * Viewer::Frame, which reads the input, moves the camera and loads the file again when its time
 * stamp changes. The scene builder and the frame hook share one Viewer that lives on View's stack,
 * so it has to be reachable before the scene is loaded and detached before View returns.
 */
#include "apps/levels/View.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/levels/LevelTool.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/Level.h"
#include "game/core/Road.h"
#include "game/flow/Services.h"
#include "game/tools/LookRun.h"
#include "game/tools/PreviewScene.h"
#include "game/world/Platform.h"

namespace leveltool {

namespace {

namespace fs = std::filesystem;

// The overlay: the check's lines at the top left, the keys at the bottom.
constexpr const char* kOverlay = R"({"name":"ViewOverlay",
 "components":[{"type":"Canvas","sortingOrder":50,"designSize":[1280,720],"fitHeight":1}],
 "children":[
  {"name":"Back","components":[{"type":"AnchoredRect","anchorMin":[0,1],"anchorMax":[0,1],
    "pivot":[0,1],"anchoredPosition":[8,-8],"sizeDelta":[1264,120]},
    {"type":"Image","color":"#000000A0","sprite":"White","takesPointer":false}]},
  {"name":"Lines","components":[{"type":"AnchoredRect","anchorMin":[0,1],"anchorMax":[0,1],
    "pivot":[0,1],"anchoredPosition":[18,-14],"sizeDelta":[1244,110]},
    {"type":"Text","text":"","fontSize":17,"alignment":"UpperLeft","wrap":true,
     "color":"#FFFFFF","takesPointer":false}]},
  {"name":"Keys","components":[{"type":"AnchoredRect","anchorMin":[0,0],"anchorMax":[0,0],
    "pivot":[0,0],"anchoredPosition":[18,10],"sizeDelta":[1244,30]},
    {"type":"Text","text":"drag or arrows / WASD: move   wheel or + -: zoom   Q E: turn   F: fit   R: read again   Esc: close","fontSize":16,
     "alignment":"LowerLeft","wrap":false,"color":"#FFFFFFE0","outlineColor":"#000000C0",
     "outlineDistance":1.5,"takesPointer":false}]}]})";

// The free camera: it looks down at a point on the ground from a distance, turned about y.
struct FreeCamera {
    // The point on the ground is the state that movement changes; the eye is worked out from it,
    // so turning and zooming keep the same point in the middle.
    Vector3 target{};
    float distance = 30, yaw = -90, pitch = 50;  // degrees; yaw -90 looks along +x

    Vector3 Forward() const {  // along the ground, the way the camera looks
        const float y = yaw * 3.14159265f / 180;
        // The quarter turn makes yaw 0 look along -z: cos 90 is 0 and -sin 90 is -1. With yaw -90
        // the angle is 0, which gives +x.
        return {std::cos(y + 3.14159265f / 2), 0, -std::sin(y + 3.14159265f / 2)};
    }
    Vector3 Right() const {
        const Vector3 f = Forward();
        // Forward turned a quarter about y. For yaw 0, forward is (0, 0, -1) and right is (1, 0,
        // 0), so +x runs to the right of the screen.
        return {-f.z, 0, f.x};
    }
    void Apply(Transform* t) const {
        const float p = pitch * 3.14159265f / 180;
        const Vector3 f = Forward();
        // Pitch splits the distance into a part back along the ground and a part up. At distance
        // 30 and pitch 50 the eye is about 19.3 behind the target and 23 above it.
        const Vector3 eye =
            target - f * (distance * std::cos(p)) + Vector3{0, distance * std::sin(p), 0};
        // The position is set first, since LookAt turns the camera from where it stands.
        t->SetPosition(eye);
        t->LookAt(target);
    }
};

// Everything the viewer keeps between frames. level is null when the file gave nothing to build,
// while camera and lines stay null if their objects were not made, so each is tested before use.
struct Viewer {
    ViewOptions options;
    std::ostream* out = nullptr;
    fs::file_time_type stamp{};
    Ref<Transform> level, camera;
    Ref<eng::Text> lines;
    FreeCamera view;
    Vector2 dragFrom{};
    bool dragging = false;
    float wheel = 0;  // wheel steps since the last frame

    // SDL calls this as events arrive, whoever takes them from the queue. Steps are added up, so
    // several between two frames all count; the return value of an event watch is ignored.
    static int OnEvent(void* self, SDL_Event* e) {
        if (e->type == SDL_MOUSEWHEEL)
            static_cast<Viewer*>(self)->wheel += static_cast<float>(e->wheel.y);
        return 0;
    }

    // Reads the file, checks it and stands it in the scene in place of the last copy.
    void Load() {
        std::error_code ec;
        // Taken before the file is read: a change made during the reading then leaves a newer time
        // on disk, and Frame loads again.
        stamp = fs::last_write_time(options.file, ec);
        // The old copy goes first, so two copies do not stand in the scene together and a file
        // that cannot be built leaves none.
        if (level) Scene::DestroyImmediate(level->GetGameObject());
        level = nullptr;
        // The check's faults and what building the copy says (refused values), once each.
        std::vector<std::string> said;
        // Handed to CheckFile, which passes it the template to build; level is set only if that
        // yields an object.
        const auto build = [&](const std::shared_ptr<const Template>& tmpl) {
            if (GameObject* go =
                    Templates::Instantiate(tmpl, ApplicationObserver::LevelContainer()))
                level = go->GetTransform();
        };
        for (const Finding& f : CheckFile(options.file, build))
            said.push_back(f.field + ": " + f.message);
        std::string shown = options.file + (said.empty() ? ": no fault" : ":");
        constexpr std::size_t kShown = 5;
        // Only the first five are listed to fit the overlay. Eight findings give five lines and
        // "... and 3 more".
        for (std::size_t i = 0; i < said.size() && i < kShown; ++i) shown += "\n" + said[i];
        if (said.size() > kShown)
            shown += "\n... and " + std::to_string(said.size() - kShown) +
                     " more (hoplane-levels check " + options.file + ")";
        if (lines) lines->SetText(shown);
        if (out) {
            *out << shown << "\n";
            out->flush();
        }
    }

    // Frames the whole level: its platforms' spread, from above and behind the start.
    void Fit() {
        // The bounds start inside out, so that the first platform replaces them all; if x0 is
        // still above x1 afterwards, none was found and the view falls back to the origin.
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        const Level* l = level ? level->GetGameObject()->GetComponent<Level>() : nullptr;
        if (l)
            for (const Ref<Road>& road : l->Roads)
                if (road)
                    for (const Ref<Platform>& p : road->Platforms)
                        if (p) {
                            const Vector3 s = p->SlotPoint();
                            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
                            z0 = std::min(z0, s.z), z1 = std::max(z1, s.z);
                        }
        if (x0 > x1) x0 = x1 = z0 = z1 = 0;
        view.target = {(x0 + x1) / 2, 0, (z0 + z1) / 2};
        view.yaw = 0;  // the lane runs left to right, as on the report's maps
        view.pitch = 60;
        const float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
        // The depth is multiplied by the aspect to compare it with the width. In a 1280 by 720
        // window, a level 100 wide and 20 deep compares 100 with about 35.6, giving 100 * 0.75 + 6
        // = 81. With no platforms the 6 is raised to 8.
        view.distance = std::clamp(std::max(x1 - x0, (z1 - z0) * aspect) * 0.75f + 6, 8.0f, 400.0f);
    }

    void Frame(int frame) {
        // The level is framed once, at the start. A later reload leaves the camera alone, so an
        // edit can be watched from the same spot.
        if (frame == 0) {
            Fit();
        } else if (frame % 60 == 0) {
            // Read again when the file changed (looked at once a second).
            std::error_code ec;
            const auto now = fs::last_write_time(options.file, ec);
            // An error is passed over, so a file that is briefly gone while an editor replaces it
            // keeps its last copy on screen until a later look finds it.
            if (!ec && now != stamp) Load();
        }
        // A frame without a measured time counts as 1/60 s, and a long one, such as after a
        // reload, as at most 0.1 s, so the camera does not leap.
        const float dt = std::min(0.1f, Time::DeltaTime() > 0 ? Time::DeltaTime() : 1.0f / 60);
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        auto held = [&](SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) {
            return keys && (keys[a] || (b != SDL_SCANCODE_UNKNOWN && keys[b]));
        };
        // Speed grows with distance, so the ground crosses the screen at a like pace at any zoom:
        // at distance 30 it is 24 units a second.
        const float speed = view.distance * 0.8f * dt;
        Vector3 move{};
        if (held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D)) move = move + view.Right() * speed;
        if (held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A)) move = move - view.Right() * speed;
        if (held(SDL_SCANCODE_UP, SDL_SCANCODE_W)) move = move + view.Forward() * speed;
        if (held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)) move = move - view.Forward() * speed;
        view.target = view.target + move;
        if (held(SDL_SCANCODE_Q)) view.yaw += 60 * dt;
        if (held(SDL_SCANCODE_E)) view.yaw -= 60 * dt;
        float zoom = wheel;
        // Cleared once taken, or a single step would go on zooming in each frame.
        wheel = 0;
        if (held(SDL_SCANCODE_EQUALS, SDL_SCANCODE_KP_PLUS)) zoom += 3 * dt;
        if (held(SDL_SCANCODE_MINUS, SDL_SCANCODE_KP_MINUS)) zoom -= 3 * dt;
        // Zoom multiplies rather than adds: one step in takes 30 to 26.4, one step out to about
        // 34.1. The held keys add three steps a second through the same power, whatever the frame
        // rate.
        view.distance = std::clamp(view.distance * std::pow(0.88f, zoom), 2.0f, 600.0f);
        if (held(SDL_SCANCODE_F)) Fit();
        if (held(SDL_SCANCODE_ESCAPE)) eng::Platform::RequestQuit();
        if (held(SDL_SCANCODE_R) && frame % 30 == 0) Load();
        // A drag moves the ground under the pointer along with it.
        const Vector2 at = eng::Input::PointerPosition();
        if (eng::Input::IsPointerHeld()) {
            // The first frame of a press only records the pointer; without that the view would
            // jump by the distance from the last drag.
            if (dragging) {
                // World units a pixel, growing with distance: at distance 30 and height 720 it is
                // about 0.046, so 100 pixels move the target about 4.6 units.
                const float perPixel = view.distance * 1.1f / static_cast<float>(options.height);
                const Vector2 d = at - dragFrom;
                view.target = view.target - view.Right() * (d.x * perPixel) +
                              view.Forward() * (d.y * perPixel);
            }
            dragFrom = at;
            dragging = true;
        } else {
            dragging = false;
        }
        // Applied after the keys, wheel and drag, so the picture shows this frame's input.
        if (camera) view.Apply(camera.Get());
        // The race's fog is set for a camera near the walker: here it starts past the
        // point looked at, so a whole level seen from afar stays clear.
        eng::RenderSettings::FogStartDistance = view.distance * 1.2f;
        // Set each frame because the distance changes with the zoom. At 100 the fog runs from 120
        // to 360.
        eng::RenderSettings::FogEndDistance = view.distance * 3 + 60;
    }
};

// Lets the scene builder in View, which captures nothing, reach the viewer. It is set only while
// View runs the window.
Viewer* _viewer = nullptr;

}  // namespace

// Returns 1 when the file or a window is not to be had, and otherwise the result of the frame
// loop.
int View(const ViewOptions& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // A folder, say, is not a regular file yet sets no error, hence the second wording of the
    // message.
    if (!fs::is_regular_file(o.file, ec)) {
        err << "hoplane-levels: cannot read " << o.file << ": "
            << (ec ? ec.message() : std::string("not a file")) << "\n";
        return 1;
    }
    eng::PlatformOptions po;
    po.width = o.width;
    po.height = o.height;
    po.title = "hoplane-levels view " + fs::path(o.file).filename().string();
    // A headless start may succeed but has nothing to show, so it is turned down as well, and shut
    // down again before returning.
    if (!eng::Platform::Init(po) || eng::Platform::IsHeadless()) {
        err << "hoplane-levels: view needs a window, and none could be opened\n";
        eng::Platform::Shutdown();
        return 1;
    }
    Viewer viewer;
    viewer.options = o;
    viewer.out = &out;
    _viewer = &viewer;
    SDL_AddEventWatch(&Viewer::OnEvent, &viewer);
    Time::SetTargetFrameRate(60);
    Scene::RegisterScene("level-view", [] {
        eng::RenderSettings::Reset();
        GameScene::ApplySceneLook();
        if (auto hub = Templates::Load("Hub")) Templates::Instantiate(hub);
        GameController::StandDown();  // the level stands still: no race
        if (GameObject* cam = preview::AddLookCamera({-10, 10, 0}, {0, 0, 0}, 50))
            _viewer->camera = cam->GetTransform();
        if (GameObject* overlay =
                Templates::Instantiate(Templates::Parse(kOverlay, "view overlay")))
            if (Transform* t = overlay->GetTransform()->Find("Lines"))
                _viewer->lines = t->GetGameObject()->GetComponent<eng::Text>();
        // Comes last because it writes into the text found just above; earlier, lines would be
        // null and the findings would not appear on screen.
        _viewer->Load();
    });
    // Runs the builder above, so the scene has to be registered and _viewer set by now.
    Scene::LoadSceneImmediate("level-view");
    looktool::LookHooks hooks;
    hooks.before = [&](int frame) { viewer.Frame(frame); };
    const int rc = looktool::RunLookFrames(o.frames, o.screenshot, hooks);
    // The watch holds the address of a local object, so it is removed before View returns and
    // viewer goes away.
    SDL_DelEventWatch(&Viewer::OnEvent, &viewer);
    _viewer = nullptr;
    return rc;
}

}  // namespace leveltool
