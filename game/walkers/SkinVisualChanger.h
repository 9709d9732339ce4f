#pragma once
// Shows the variant of the player's selected skin among prepared model variants.
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/walkers/Skin.h"

class SkinVisualChanger final : public Component {
public:
    const char* TypeName() const override { return "SkinVisualChanger"; }
    static void Reflect(FieldList<SkinVisualChanger>& f) {
        f.Field("_skins", &SkinVisualChanger::_skins);
    }

    /// Shows each variant whose key is key, hides the rest (handler of SkinSelectedChanged).
    void SkinSelectedChanged(RewardKey key);

    void Awake() override;

private:
    std::vector<Ref<Skin>> _skins;
    Subscription _skinSelectedChanged;  // from creation to destruction
};
