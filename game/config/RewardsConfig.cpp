#include "game/config/RewardsConfig.h"

namespace {
// An entry is only usable with a key: without one it would silently stand in for
// the crystal prize of value 0 and push the real one out as a duplicate.
template <class T>
bool ReadKeyed(const Json& j, T& out, eng::ReadContext& ctx) {
    if (!j.IsObject()) return false;
    RewardKey key{};
    eng::ReadContext quiet;
    if (!eng::ReadValue(j["Key"], key, quiet)) return false;  // the list logs the skip
    eng::ApplyNested(out, j, ctx);
    return true;
}
}  // namespace

bool ReadValue(const Json& j, RewardConfig& out, eng::ReadContext& ctx) {
    return ReadKeyed(j, out, ctx);
}
bool ReadValue(const Json& j, BoxRewards& out, eng::ReadContext& ctx) {
    return ReadKeyed(j, out, ctx);
}
bool ReadValue(const Json& j, ChestRoomRewardConfig& out, eng::ReadContext& ctx) {
    return ReadKeyed(j, out, ctx);
}

void RewardConfig::Reflect(FieldList<RewardConfig>& f) {
    f.Field("Key", &RewardConfig::Key)
        .Field("RewardType", &RewardConfig::RewardType)
        .Field("Mesh", &RewardConfig::Mesh)
        .Field("Texture", &RewardConfig::Texture)
        .Field("Visualize", &RewardConfig::Visualize)
        .Field("LineColor", &RewardConfig::LineColor)
        .Field("IsUnlock", &RewardConfig::IsUnlock);
}

void BoxRewards::Reflect(FieldList<BoxRewards>& f) {
    f.Field("Key", &BoxRewards::Key).Field("CountLevelsToOpen", &BoxRewards::CountLevelsToOpen);
}

void ChestRoomRewardConfig::Reflect(FieldList<ChestRoomRewardConfig>& f) {
    f.Field("Key", &ChestRoomRewardConfig::Key)
        .Field("CrystalReward", &ChestRoomRewardConfig::CrystalReward)
        .Field("MinCrystal", &ChestRoomRewardConfig::MinCrystal)
        .Field("MaxCrystal", &ChestRoomRewardConfig::MaxCrystal);
}

void RewardsConfig::Reflect(FieldList<RewardsConfig>& f) {
    f.Field("_allRewards", &RewardsConfig::_allRewards)
        .Field("_boxRewardses", &RewardsConfig::_boxRewardses)
        .Field("_chestRoomRewardConfigs", &RewardsConfig::_chestRoomRewardConfigs);
}
