#include "game/core/GameScene.h"

#include "engine/data/Template.h"
#include "engine/scene/Scene.h"
#include "game/core/EngineTypes.h"
#include "game/tools/PreviewScene.h"

namespace {

void BuildMain() {
    preview::ApplySceneLook();  // sky, fog, first theme until the colour themes recolour them
    // The camera first: the hub's start-up may aim it.
    if (auto camera = eng::Templates::Load("MainCamera")) eng::Templates::Instantiate(camera);
    if (auto hub = eng::Templates::Load("Hub")) eng::Templates::Instantiate(hub);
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
