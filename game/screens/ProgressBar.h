#pragma once
// The boost bar: fills with the player's apples toward the boost, turns red and
// drains while a boost runs, turns green again when it ends. It follows the booster
// of the last player walker announced.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"

class BoosterController;

class ProgressBar final : public Component {
public:
    const char* TypeName() const override { return "ProgressBar"; }
    static void Reflect(FieldList<ProgressBar>& f);

    static constexpr float kMinFill = 0.1f;     // the bar never looks empty
    static constexpr float kFillTime = 0.5f;    // seconds, an apple-count refresh
    static constexpr float kDrainTime = 10.0f;  // seconds, full drain during a boost

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayerBoosterController(BoosterController* booster);
    void CountAppleChanged(int count);
    void BoostEnableChanged(bool enabled);
    void TimeToEndBoostChanged(float time);
    void ShowSprite(bool boost);

    Ref<eng::Image> _image;
    // The engine's sprites are white shapes tinted by the image colour: a look is a
    // sprite name and a colour.
    std::string _greenSprite = "Pill";
    std::string _redSprite = "Pill";
    eng::Color _greenColor{0.36f, 0.85f, 0.27f, 1};
    eng::Color _redColor{0.95f, 0.26f, 0.22f, 1};

    // Only read inside its own events' handlers, where it is alive.
    BoosterController* _boosterController = nullptr;
    eng::Tween timer;  // the running drain
    Subscription _playerBooster;
    Subscription _countApple, _boostEnable, _timeToEnd;
};
