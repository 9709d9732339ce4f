/*
 * Switches model variants on and off to match the player's selected skin, at creation and on each
 * change after it.
 */
#include "game/walkers/SkinVisualChanger.h"

#include "game/core/PlayerData.h"
#include "game/walkers/Line.h"

HOPLANE_REGISTER_COMPONENT(SkinVisualChanger)
HOPLANE_REGISTER_COMPONENT(Skin)
HOPLANE_REGISTER_COMPONENT(Line)

void SkinVisualChanger::Awake() {
    _skinSelectedChanged =
        PlayerData::SkinSelectedChanged.Listen(this, &SkinVisualChanger::SkinSelectedChanged);
    // Listening alone would leave the initial state in place until the first change.
    SkinSelectedChanged(PlayerData::SkinSelected());
}

void SkinVisualChanger::SkinSelectedChanged(RewardKey key) {
    for (const Ref<Skin>& ref : _skins)
        if (Skin* skin = ref.Get()) skin->GetGameObject()->SetActive(skin->RewardKey == key);
}
