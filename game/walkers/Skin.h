#pragma once
// One prepared model variant of a skin: shown while its skin reward is worn.
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"

class Skin final : public Component {
public:
    const char* TypeName() const override { return "Skin"; }
    static void Reflect(FieldList<Skin>& f) { f.Field("RewardKey", &Skin::RewardKey); }

    /// The skin reward this variant shows.
    ::RewardKey RewardKey = ::RewardKey::SkinNone;
};
