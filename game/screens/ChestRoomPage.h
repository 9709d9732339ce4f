#pragma once
// The chest room: a grid of closed chests, the room's main prize and the keys row. Each
// tap on a closed chest spends a key and opens it: one chest holds the main prize (a
// sneaker, a skin or a crystal amount), the others hold the small or the large crystal
// amount, which flies into the crystal count. With no key left the page offers three
// more (granted at once) and, 3 s later, a no-thanks; with every chest open, a next
// button. Both lead back to the game screen.
//
//   ChestRoomPage     Canvas, ChestRoomPage
//     Top             title and the keys row (CountKeysIndicator)
//     Middle          the main prize and the chests (ChestRoomItem, each with a HitArea
//                     and a ButtonScript taking the tap)
//     Bottom          the key offer, the no-thanks, the next button
//     Fly             the gem flight of the chests' crystals (FlyController)
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/config/RewardsConfig.h"
#include "game/screens/BasePage.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/FlyController.h"
#include "game/screens/KeyIndicator.h"

class ChestRoomItem;

class ChestRoomPage final : public BasePage {
public:
    static constexpr const char* kTypeName = "ChestRoomPage";
    const char* TypeName() const override { return kTypeName; }
    static void Reflect(FieldList<ChestRoomPage>& f);

    static constexpr float kNoThanksDelay = 3.0f;  // seconds before the no-thanks shows
    static constexpr float kNoThanksFade = 3.0f;   // seconds of its fade-in

    // The heading beside the room's main prize, before and after it is won.
    static constexpr const char* kPrizeHeading = "BEST PRIZE";
    static constexpr const char* kPrizeWonHeading = "PRIZE WON!";

    /// Raised when the page closes; every chest closes again.
    static inline Event<> ChestRoomClose;

    void Open() override;
    void Close() override;
    /// The chest-room offer: three keys at once.
    void InterstitialFreeKeysClick();
    void NoThanksButtonClick();
    void NextButtonCLick();
    /// The main chest was opened: the heading says its prize is won.
    void MainPrizeWon();

    const std::vector<Ref<ChestRoomItem>>& Items() const { return _chestRoomItems; }
    ButtonScript* ClaimRewardButton() const { return _claimRewardButton.Get(); }
    ButtonScript* NextButton() const { return _nextButton.Get(); }
    ButtonScript* NoThanksButton() const { return _noThanksButton.Get(); }
    /// The no-thanks group (alpha 0 and inactive while hidden).
    eng::UiGroup* NoThanks() const { return _noThanks.Get(); }
    int MainChest() const { return _mainChest; }
    /// The gem flight the chests' crystals take to the count.
    FlyController* Fly() const { return _flyController.Get(); }
    /// Nobody listening to the room's close, chests not tappable (tests).
    static void Reset();

    void Awake() override;
    void OnDestroy() override;

    float _chestAnimationOpenTime = 0.05f;  // seconds: one chest's pop and the stagger
    float _topPanelShowDuration = 0.1f;     // seconds
    float _middlePanelShowDuration = 0.1f;  // seconds
    float _downPanelShowDuration = 0.1f;    // seconds

private:
    void CountKeysChanged(int count);
    void SetPrizeHeading(const char* heading);
    void ShowChests();
    void StopNoThanks();
    void RestartNoThanks();

    Ref<eng::UiGroup> _topPanel, _middlePanel, _downPanel;
    Ref<ButtonScript> _claimRewardButton;
    std::vector<Ref<ChestRoomItem>> _chestRoomItems;
    Ref<eng::UiGroup> _noThanks;
    Ref<ButtonScript> _noThanksButton;
    Ref<eng::Image> _mainReward;
    Ref<GameObject> _crystalReward;
    Ref<Transform> _prizeHeading;  // the heading's label (may be absent)
    Ref<CountKeysIndicator> _countKeysIndicator;
    Ref<ButtonScript> _nextButton;
    Ref<FlyController> _flyController;
    eng::Sequence _openSequence;
    eng::Sequence _waitShowNoShanks;
    int _mainChest = -1;
    Subscription _countKeysChanged, _claimClick, _noThanksClick, _nextClick;
};

class ChestRoomItem final : public Component {
public:
    enum class State { Close = 0, Open = 1 };

    const char* TypeName() const override { return "ChestRoomItem"; }
    static void Reflect(FieldList<ChestRoomItem>& f);

    static constexpr float kPopScale = 1.1f;
    static constexpr float kPopOvershoot = 2.0f;
    static constexpr float kParticleTime = 1.0f;  // seconds of sparkle

    /// Chests take taps only while this is set (the page sets it once they pop in).
    static inline bool IsRewardReady = false;

    void ShowChest(float delay, float duration);
    void HideChest();
    void SetReward(const ChestRoomRewardConfig& config, bool isMainReward);
    /// The tap: spends a key and opens the chest (ignored before the room is ready, on an
    /// open chest and with no key left).
    void ClaimRewardButtonCLick();

    State MyState() const { return _myState; }
    /// Crystals in the chest; -1 for a sneaker or skin prize and after a reset.
    int CountCrystals() const { return _countCrystals; }
    std::optional<RewardKey> PrizeKey() const { return _rewardKey; }
    ButtonScript* Button() const { return _button.Get(); }
    /// Gems still on their way to the count.
    int GemsInFlight() const { return _gemsInFlight; }

    void Awake() override;
    void OnDestroy() override;

    float _duration = 0.1f;  // seconds, each half of the face swap
    eng::Color _chestBackColor{0.25f, 0.66f, 0.96f, 1};
    eng::Color _rewardBackColor{1, 1, 1, 1};

private:
    void SetClose(bool isForce);
    void SetOpen(bool isForce);
    void StartParticles();
    void FlyCrystals(int count);
    void LandGem();
    void LandAllGems();
    void RoomClosed();

    Ref<Transform> _gemStart, _gemFinish;
    Ref<ChestRoomPage> _chestRoomPage;
    Ref<eng::Image> _back;
    Ref<Transform> _chestGroup, _rewardGroup, _chestGroupImage;
    Ref<eng::Text> _countCrystalsText;
    Ref<eng::Image> _rewardCrystal, _rewardBoots;
    std::string _crystalSprite = "Gem";
    Ref<GameObject> _switchStateParticle;
    Ref<GameObject> _mainRewardBack, _defaultRewardBack;
    Ref<ButtonScript> _button;

    eng::Sequence _stateTween;
    eng::Tween _backTween;
    eng::Tween _showChestTween;
    eng::Tween _particle;
    std::optional<RewardKey> _rewardKey;
    int _countCrystals = -1;
    std::optional<ChestRoomRewardConfig> _myConfig;
    State _myState = State::Close;
    // The flight under way: what is still owed to the balance. Arrivals of an earlier
    // flight (one paid off when the room closed) carry an older number and pay nothing.
    int _gemsInFlight = 0, _perGem = 0, _owed = 0;
    int _flightNumber = 0;
    Subscription _roomClose, _click;
};
