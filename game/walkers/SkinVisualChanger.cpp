#include "game/walkers/SkinVisualChanger.h"

#include "game/core/PlayerData.h"
#include "game/walkers/Line.h"

HOPLANE_REGISTER_COMPONENT(SkinVisualChanger)
HOPLANE_REGISTER_COMPONENT(Skin)
HOPLANE_REGISTER_COMPONENT(Line)

void SkinVisualChanger::Awake() {
    PlayerData::SkinSelectedChanged.Add(this, &SkinVisualChanger::SkinSelectedChanged);
    SkinSelectedChanged(PlayerData::SkinSelected());
}

void SkinVisualChanger::OnDestroy() {
    PlayerData::SkinSelectedChanged.Remove(this, &SkinVisualChanger::SkinSelectedChanged);
}

void SkinVisualChanger::SkinSelectedChanged(RewardKey key) {
    for (const Ref<Skin>& ref : _skins)
        if (Skin* skin = ref.Get()) skin->GetGameObject()->SetActive(skin->RewardKey == key);
}
