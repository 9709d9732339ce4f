/*
 * Flies paid crystals as a handful of gems from one place on the screen to another, and lets the
 * wallet's shown balance catch up as they land. FlyPaid works out the number of gems and their
 * share, then SpawnFly makes them; each gem pops up, is thrown aside in Burst, heads for the
 * finish in HomeIn and is counted off in Arrived. The gems of one flight share a Flight with its
 * callbacks, while flyGemCount, gemCountCache and the tween lists belong to the controller and
 * cover all flights.
 */
#include "game/screens/FlyController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/UiTweens.h"
#include "game/core/Wallet.h"

HOPLANE_REGISTER_COMPONENT(FlyController)

using eng::Ease;
using eng::Tweens;

GemBudget GemBudget::For(int amount, int balance) {
    GemBudget b;
    // Single precision, rounded up: 10 crystals fly as 5 gems, 100 as 10, 1000 as 15.
    const float n = amount > 0 ? std::ceil(5.0f * std::log10(static_cast<float>(amount))) : 0.0f;
    b.count = n > 0 ? static_cast<int>(n) : 0;
    // The division drops the remainder: 12 crystals give ceil(5.4) = 6 gems of 2, while 1000 give
    // 15 gems of 66, which leaves 10 over. One crystal has a logarithm of 0 and so gets no gem.
    b.perGem = b.count > 0 ? amount / b.count : 0;
    b.total = Wallet::Saturated(std::int64_t{balance} + (amount > 0 ? amount : 0));
    return b;
}

namespace {

// Paid crystals a flight has still to show; whatever is left when the flight ends, or is
// stopped and dropped, shows then.
struct HeldShare {
    int left = 0;
    explicit HeldShare(int n) : left(n) {}
    // A copy would reveal the same crystals twice, so both callbacks of a flight share one object.
    HeldShare(const HeldShare&) = delete;
    HeldShare& operator=(const HeldShare&) = delete;
    ~HeldShare() { Wallet::Reveal(left); }
    void Show(int n) {
        const int shown = std::clamp(n, 0, left);
        left -= shown;
        Wallet::Reveal(shown);
    }
};

}  // namespace

void FlyController::FlyPaid(FlyController* fly, Transform* start, Transform* finish, int amount,
                            std::function<void()> done) {
    const GemBudget budget = GemBudget::For(amount, Wallet::Shown());
    auto share = std::make_shared<HeldShare>(std::max(amount, 0));
    // Runs after the last gem and shows what the division left over, 10 of 1000 crystals for
    // example, before it calls done.
    auto end = [share, done = std::move(done)] {
        share->Show(share->left);
        if (done) done();
    };
    // With no gem to fly or no controller the crystals show at once, and done runs before this
    // call returns.
    if (budget.count <= 0 || !fly) {
        end();
        return;
    }
    fly->SpawnFly(
        1000, budget.count, start, finish, FlyImage::Gem,
        [share, perGem = budget.perGem] { share->Show(perGem); }, 1.0f, std::move(end));
}

void FlyController::Reflect(FieldList<FlyController>& f) {
    f.Field("_flyCrystalRandomStrenght", &FlyController::_flyCrystalRandomStrenght)
        .Field("gemTemplate", &FlyController::gemTemplate);
}

void FlyController::Awake() {
    instance = this;
    if (!std::isfinite(_flyCrystalRandomStrenght) || _flyCrystalRandomStrenght < 0) {
        Log::Error("FlyController: a bad burst strength, 200 is used");
        _flyCrystalRandomStrenght = 200.0f;
    }
    if (GameObject* t = gemTemplate.Get()) t->SetActive(false);
}

void FlyController::Start() {
    canvasRect = GetGameObject()->GetComponent<eng::AnchoredRect>();
}

void FlyController::OnDestroy() {
    // The tween callbacks capture a raw this, so they are stopped before the controller goes.
    FlyAllDestroy(FlyImage::Gem);
    if (instance.Get() == this) instance.Reset();
}

// Gives the centre of t relative to this object's centre, in canvas units: 300 pixels apart at a
// scale factor of 1.5 gives 200. If either rect is missing the result is zero, which is the
// centre.
Vector2 FlyController::LocalOf(Transform* t) const {
    const eng::AnchoredRect* target =
        t ? t->GetGameObject()->GetComponent<eng::AnchoredRect>() : nullptr;
    const eng::AnchoredRect* self = GetGameObject()->GetComponent<eng::AnchoredRect>();
    if (!target || !self) return {};
    Vector2 a[4], b[4];
    target->GetScreenCorners(a);
    self->GetScreenCorners(b);
    const eng::Canvas* canvas = nullptr;
    for (const Transform* p = GetTransform(); p && !canvas; p = p->Parent())
        canvas = p->GetGameObject()->GetComponent<eng::Canvas>();
    const float scale = canvas ? canvas->RootCanvas()->ScaleFactor() : 1.0f;
    const Vector2 d = (a[0] + a[2]) * 0.5f - (b[0] + b[2]) * 0.5f;
    return scale > 0 ? d / scale : d;
}

GameObject* FlyController::MakeGem() {
    GameObject* gem = nullptr;
    if (const GameObject* t = gemTemplate.Get())
        gem = eng::Templates::Instantiate(t, GetTransform());
    if (!gem) {
        // No template to copy: a bare gem, so the flight and its credits still run.
        gem = GameObject::Create("Gem", GetTransform());
        auto* rt = gem->AddComponent<eng::AnchoredRect>();
        rt->SizeDelta = {90, 90};
    }
    gem->SetActive(true);
    return gem;
}

void FlyController::SpawnFly(int sortingOrder, int count, Transform* start, Transform* finish,
                             FlyImage image, OnFlyFinishedDelegate onFlyFinished,
                             float flyTimedMult, std::function<void()> onAnimationFinished) {
    // An empty flight runs neither callback; FlyPaid deals with that case before it calls.
    if (image == FlyImage::None || count <= 0) return;
    if (!std::isfinite(flyTimedMult) || flyTimedMult <= 0) flyTimedMult = 1.0f;
    // A flight that starts while gems are in the air goes on from the count reached so far, so the
    // counter does not jump.
    if (flyGemCount == 0) gemCountCache = Wallet::Shown();
    flyGemCount += count;
    auto flight =
        std::make_shared<Flight>(Flight{std::move(onFlyFinished), std::move(onAnimationFinished)});
    const Vector2 from = LocalOf(start);
    Ref<Transform> to(finish);
    for (int i = 0; i < count; ++i) {
        GameObject* gem = MakeGem();
        gems.push_back(Ref<GameObject>(gem));
        Transform* t = gem->GetTransform();
        t->SetLocalScale(Vector3::Zero());
        if (auto* rt = gem->GetComponent<eng::AnchoredRect>()) {
            rt->SetAnchors({0.5f, 0.5f});
            rt->AnchoredPosition = from;
        }
        // Its own canvas draws it above the other screens.
        eng::Canvas* c = gem->GetComponent<eng::Canvas>();
        if (!c) c = gem->AddComponent<eng::Canvas>();
        c->OverrideSorting = true;
        c->SortingOrder = sortingOrder;
        auto run = std::make_shared<GemRun>(GemRun{Ref<GameObject>(gem), flyTimedMult, to, flight});
        scaleTween.push_back(
            Tweens::Scale(Ref<Transform>(t), 1.0f, kPopTime).SetTarget(gem).OnComplete([this, run] {
                Burst(run);
            }));
    }
}

// One random time serves both the scaling and the move; the run's mult stretches the move alone.
// The gem ends up within the burst strength of its start on each axis.
void FlyController::Burst(const std::shared_ptr<GemRun>& run) {
    GameObject* g = run->gem.Get();
    if (!g) return;
    rand = Random::Range(kBurstMin, kBurstMax);
    scaleTween.push_back(
        Tweens::Scale(Ref<Transform>(g->GetTransform()), kBurstScale, rand).SetTarget(g));
    auto* rt = g->GetComponent<eng::AnchoredRect>();
    const float s = _flyCrystalRandomStrenght;
    const Vector2 to = (rt ? rt->AnchoredPosition : Vector2{}) +
                       Vector2{Random::Range(-s, s), Random::Range(-s, s)};
    moveTween.push_back(
        uitween::AnchorPos(rt, to, rand * run->mult).SetEase(Ease::Linear).OnComplete([this, run] {
            HomeIn(run);
        }));
}

void FlyController::HomeIn(const std::shared_ptr<GemRun>& run) {
    GameObject* g = run->gem.Get();
    if (!g) return;
    rand = Random::Range(kHomeMin / 4, kHomeMax / 4) * 4;
    auto* rt = g->GetComponent<eng::AnchoredRect>();
    // The finish is looked up again here, so a target that moved during the burst is still met; a
    // destroyed one sends the gem to the centre.
    const Vector2 to = run->finish.Get() ? LocalOf(run->finish.Get()) : Vector2{};
    moveTween.push_back(
        uitween::AnchorPos(rt, to, rand * run->mult).SetEase(Ease::Linear).OnComplete([this, run] {
            Arrived(run);
        }));
}

// The cached count takes an equal part of the gap: at 100 with 110 shown and five gems in flight
// it goes up by 2, and the last gem divides by one and takes the rest. This gem's own crystals are
// revealed further down, by onFlyFinished.
void FlyController::Arrived(const std::shared_ptr<GemRun>& run) {
    // The counter's share of this arrival, before it is taken off the count in flight.
    if (flyGemCount > 0) gemCountCache += (Wallet::Shown() - gemCountCache) / flyGemCount;
    if (--flyGemCount <= 0) {
        flyGemCount = 0;
        moveTween.clear();
        scaleTween.clear();
    }
    FeedbackEvents::GemLanded.Raise(flyGemCount);
    GameObject* gem = run->gem.Get();
    if (gem) DestroyAnimation(gem);
    std::erase_if(gems, [gem](const Ref<GameObject>& r) { return !r || r.Get() == gem; });
    const std::shared_ptr<Flight> flight = run->flight;
    if (flight->onFlyFinished) flight->onFlyFinished();
    if (gems.empty() && flight->onAnimationFinished) flight->onAnimationFinished();
}

void FlyController::DestroyAnimation(GameObject* gem) {
    // Tweens still running on the gem are stopped so that they do not fight the growth started
    // below. The object is destroyed when that growth ends.
    Tweens::Kill(gem);
    Ref<GameObject> ref(gem);
    if (auto* image = gem->GetComponent<eng::Image>()) uitween::ImageAlpha(image, 0.0f, kFadeTime);
    Tweens::Scale(Ref<Transform>(gem->GetTransform()), kGoneScale, kGrowTime)
        .SetTarget(gem)
        .OnComplete([ref] {
            if (GameObject* g = ref.Get()) Scene::Destroy(g);
        });
}

int FlyController::GetGemCount() const {
    return flyGemCount > 0 ? gemCountCache : Wallet::Shown();
}

Vector2 FlyController::PixelPosition(Vector3 worldPosition) const {
    const eng::Camera* camera = eng::Camera::Main();
    const eng::AnchoredRect* self = canvasRect.Get();
    if (!camera || !self) return {};
    const Vector3 p = camera->WorldToScreenPoint(worldPosition);
    const eng::UiRect r = self->Rect();
    const Vector2 size{r.width, r.height};
    const float sw = static_cast<float>(eng::Screen::Width());
    const float sh = static_cast<float>(eng::Screen::Height());
    if (sw <= 0 || sh <= 0) return {};
    // Screen pixels become units of this rect with the origin at its centre: on a screen 1080
    // pixels wide and a rect 800 wide, x = 1080 gives 400 and x = 540 gives 0.
    return {p.x * size.x / sw - size.x * 0.5f, p.y * size.y / sh - size.y * 0.5f};
}

// The tweens are killed first, so they start no further Burst, HomeIn or Arrived, and the end
// callback is not called from there. With flyGemCount at zero GetGemCount reads the wallet again.
void FlyController::FlyAllDestroy(FlyImage image) {
    for (eng::Tween& t : moveTween) t.Kill();
    for (eng::Tween& t : scaleTween) t.Kill();
    moveTween.clear();
    scaleTween.clear();
    flyGemCount = 0;
    if (image != FlyImage::Gem) return;
    for (Ref<GameObject>& g : gems)
        if (GameObject* gem = g.Get()) DestroyAnimation(gem);
    gems.clear();
}
