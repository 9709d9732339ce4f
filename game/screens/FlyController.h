#pragma once
// The gem flight of the end screens: gem images pop at a start point, burst outward,
// home in on a finish point (the crystal counter) and fade there. Each arrival calls
// back (the screens credit one gem's worth), the last one calls the completion.
//
// How many gems fly for an amount of crystals, and what each is worth, is one rule
// for every screen (GemBudget): ceil(5 log10(c)) gems of c / n crystals; the last
// arrival sets the balance to the total worked out before the flight, so the
// division's remainder is not lost. One crystal or none flies no gem.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "game/config/EngineTypes.h"

/// The gems that carry an amount of crystals into the counter.
struct GemBudget {
    int count = 0;   // gems that fly (0 for one crystal or none)
    int perGem = 0;  // crystals each arrival credits
    int total = 0;   // the balance after the last arrival
    /// For amount crystals on top of balance.
    static GemBudget For(int amount, int balance);
};

class FlyController final : public Component {
public:
    enum class FlyImage { None = 0, Gem = 1 };
    using OnFlyFinishedDelegate = std::function<void()>;

    const char* TypeName() const override { return "FlyController"; }
    static void Reflect(FieldList<FlyController>& f);

    static constexpr float kPopTime = 0.05f;                            // seconds
    static constexpr float kBurstMin = 0.2f, kBurstMax = 0.35f;         // seconds
    static constexpr float kHomeMin = 0.075f * 4, kHomeMax = 0.1f * 4;  // seconds
    static constexpr float kBurstScale = 1.5f;
    static constexpr float kFadeTime = 0.24f, kGrowTime = 0.25f, kGoneScale = 2.0f;

    /// Flies count gems from start to finish; onFlyFinished after each arrival,
    /// onAnimationFinished after the last. FlyImage::None or no gem: nothing runs.
    void SpawnFly(int sortingOrder, int count, Transform* start, Transform* finish, FlyImage image,
                  OnFlyFinishedDelegate onFlyFinished, float flyTimedMult,
                  std::function<void()> onAnimationFinished);
    /// Shows amount crystals that the wallet holds back (paid with PayShownLater) as a
    /// flight of gems into the counter: each arrival shows its share, the last the rest
    /// (the division's remainder too), then done runs. One crystal or none, or no
    /// controller, shows it all and runs done at once. A flight cut short shows the rest.
    static void FlyPaid(FlyController* fly, Transform* start, Transform* finish, int amount,
                        std::function<void()> done);
    /// The count a crystal counter would show while gems fly.
    int GetGemCount() const;
    /// A world position as canvas units from the canvas centre.
    Vector2 PixelPosition(Vector3 worldPosition) const;
    /// Stops every flight at once; for Gem the gems fade out where they are.
    void FlyAllDestroy(FlyImage image);

    /// Gems in flight.
    int FlyGemCount() const { return flyGemCount; }
    const std::vector<Ref<GameObject>>& Gems() const { return gems; }

    static FlyController* Instance() { return instance.Get(); }
    static void Reset() { instance.Reset(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    float _flyCrystalRandomStrenght = 200.0f;  // canvas units, half-width of the burst
    Ref<GameObject> gemTemplate;               // the gem image, copied for every gem

private:
    struct Flight {
        OnFlyFinishedDelegate onFlyFinished;
        std::function<void()> onAnimationFinished;
    };
    GameObject* MakeGem();
    /// Where a transform's rectangle centre is, in this controller's canvas units.
    Vector2 LocalOf(Transform* t) const;
    // One gem's way, shared by its stage callbacks.
    struct GemRun {
        Ref<GameObject> gem;
        float mult = 1;
        Ref<Transform> finish;
        std::shared_ptr<Flight> flight;
    };
    void Burst(const std::shared_ptr<GemRun>& run);
    void HomeIn(const std::shared_ptr<GemRun>& run);
    void Arrived(const std::shared_ptr<GemRun>& run);
    void DestroyAnimation(GameObject* gem);

    static inline Ref<FlyController> instance;
    int gemCountCache = 0;
    int flyGemCount = 0;
    float rand = 0;
    std::vector<Ref<GameObject>> gems;
    std::vector<eng::Tween> moveTween;
    std::vector<eng::Tween> scaleTween;
    Ref<eng::AnchoredRect> canvasRect;
};
