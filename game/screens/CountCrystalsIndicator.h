#pragma once
// The crystal count of the waiting screen, faded in and out with the screen's look.
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"

class CountCrystalsIndicator final : public Component {
public:
    const char* TypeName() const override { return "CountCrystalsIndicator"; }
    static void Reflect(FieldList<CountCrystalsIndicator>& f);

    static constexpr float kFadeTime = 0.2f;  // seconds

    /// Fades the count in (nothing when shown).
    void Show();
    /// Fades the count out, then deactivates its group (nothing when hidden).
    void Hide();
    bool IsShow = true;

    void Awake() override;
    void OnDestroy() override;

private:
    // Shows what the wallet shows: a payout that gems carry in counts up as they land.
    void CountCrystalsChanged(int count);

    Ref<eng::Text> _text;
    Ref<eng::UiGroup> _canvas;
    eng::Tween _showHide;
    Subscription _countCrystalsChanged;
    Subscription _revealed;
};
