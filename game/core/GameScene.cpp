#include "game/core/GameScene.h"

#include <iterator>

#include "engine/data/Template.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "game/config/ColorSettings.h"
#include "game/config/EngineTypes.h"

namespace {

// The game scene's templates, in the order it builds them: the camera first (the hub's
// start-up may aim it), then the hub, then the screens (the page manager opens the game
// screen on its first frame).
constexpr const char* kMainTemplates[] = {"GameCamera", "Hub", "Screens"};

void BuildMain() {
    GameScene::ApplySceneLook();  // sky, fog, first theme until the colour themes recolour them
    for (const char* name : kMainTemplates)
        if (auto t = eng::Templates::Load(name)) eng::Templates::Instantiate(t);
}

void BuildIntro() {
    // Without its template (the load has logged why) the intro would never move on:
    // the game scene comes at once.
    auto intro = eng::Templates::Load("Intro");
    if (!intro || !eng::Templates::Instantiate(intro)) eng::Scene::LoadScene(GameScene::kMain);
}

}  // namespace

void GameScene::Register() {
    eng::Scene::RegisterScene(kIntro, BuildIntro);
    eng::Scene::RegisterScene(kMain, BuildMain);
}

bool GameScene::PreloadTemplate(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kMainTemplates))) return false;
    eng::Templates::Load(kMainTemplates[index]);  // a failure logs once, as the load would
    return true;
}

void GameScene::ApplySceneLook() {
    // The sky is the background material that the colour themes recolour.
    auto sky = ColorSettings::GetBackgroundMaterial();
    eng::RenderSettings::Skybox = sky;
    eng::RenderSettings::Fog = true;
    eng::RenderSettings::FogStartDistance = 14;
    eng::RenderSettings::FogEndDistance = 55;
    const auto& themes = ColorSettings::GetColorDatas();
    if (themes.empty()) return;
    // As the colour themes apply a theme: the gradient colours cross over.
    const ColorData& theme = themes.front();
    for (const auto& m :
         {ColorSettings::GetPlatformMaterial(), ColorSettings::GetMovingPlatformMaterial(),
          ColorSettings::GetCheckPointPlatform()})
        m->SetColor(theme.PlatformColor);
    ColorSettings::GetBackWalls()->SetColor(theme.BackWalls);
    sky->SetColor("_ColorBot", theme.TopGradient);
    sky->SetColor("_ColorTop", theme.BottomGradient);
    eng::RenderSettings::FogColor = theme.Fog;
}
