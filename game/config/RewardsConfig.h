#pragma once
// The reward catalogue asset (configs/RewardsConfig.json):
//   { "_allRewards": [ { "Key": "Boots1", "RewardType": "Sneaker", "Mesh": "SneakerModel1",
//                        "Texture": "SneakerTexture1", "Visualize": "Sneaker1",
//                        "LineColor": "#FF6B6B", "IsUnlock": true } ],
//     "_boxRewardses": [ { "Key": "Boots2", "CountLevelsToOpen": 30 } ],
//     "_chestRoomRewardConfigs": [ { "Key": "Skin1", "CrystalReward": 0,
//                                    "MinCrystal": 50, "MaxCrystal": 100 } ] }
// Mesh, Texture and Visualize are names the renderer resolves. An entry without a
// readable Key is left out of its list with one error line naming its place.
#include <string>
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/config/RewardType.h"

/// One authored entry of the catalogue.
struct RewardConfig {
    RewardKey Key = RewardKey::Crystals;
    ::RewardType RewardType = ::RewardType::Sneaker;
    std::string Mesh;             // the sneaker's 3D model
    std::string Texture;          // its texture (a skin's body texture)
    std::string Visualize;        // the picture shown in screens
    Color LineColor{1, 1, 1, 1};  // the walker's leg lines while worn
    bool IsUnlock = false;        // owned from the first start

    static void Reflect(FieldList<RewardConfig>& f);
};
bool ReadValue(const Json& j, RewardConfig& out, eng::ReadContext& ctx);

/// One step of the box reward sequence.
struct BoxRewards {
    RewardKey Key = RewardKey::Crystals;
    int CountLevelsToOpen = 0;  // progress value the entry compares against

    static void Reflect(FieldList<BoxRewards>& f);
};
bool ReadValue(const Json& j, BoxRewards& out, eng::ReadContext& ctx);

/// One chest room prize set.
struct ChestRoomRewardConfig {
    RewardKey Key = RewardKey::Crystals;  // the main prize; a crystal key pays CrystalReward
    int CrystalReward = 0;                // crystals
    int MinCrystal = 0;                   // crystals in an ordinary chest, smaller amount
    int MaxCrystal = 0;                   // crystals in an ordinary chest, larger amount

    static void Reflect(FieldList<ChestRoomRewardConfig>& f);
};
bool ReadValue(const Json& j, ChestRoomRewardConfig& out, eng::ReadContext& ctx);

class RewardsConfig {
public:
    /// The loaded asset (empty lists when it cannot be read).
    static const RewardsConfig& Instance() { return Assets::Load<RewardsConfig>("RewardsConfig"); }

    /// The whole catalogue, in authored order.
    const std::vector<RewardConfig>& GetAllRewardsConfig() const { return _allRewards; }
    /// The box reward sequence.
    const std::vector<BoxRewards>& GetBoxRewards() const { return _boxRewardses; }
    /// The chest room prizes.
    const std::vector<ChestRoomRewardConfig>& GetChestRoomRewardConfigs() const {
        return _chestRoomRewardConfigs;
    }

    static void Reflect(FieldList<RewardsConfig>& f);

private:
    std::vector<RewardConfig> _allRewards;
    std::vector<BoxRewards> _boxRewardses;
    std::vector<ChestRoomRewardConfig> _chestRoomRewardConfigs;
};
