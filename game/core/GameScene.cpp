#include "game/core/GameScene.h"

#include "engine/data/Template.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "game/config/ColorSettings.h"
#include "game/core/EngineTypes.h"

namespace {

void BuildMain() {
    GameScene::ApplySceneLook();  // sky, fog, first theme until the colour themes recolour them
    // The camera first: the hub's start-up may aim it.
    if (auto camera = eng::Templates::Load("MainCamera")) eng::Templates::Instantiate(camera);
    if (auto hub = eng::Templates::Load("Hub")) eng::Templates::Instantiate(hub);
    // The screens: the page manager opens the game screen on its first frame.
    if (auto screens = eng::Templates::Load("Screens")) eng::Templates::Instantiate(screens);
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
