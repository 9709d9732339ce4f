#include "game/screens/ReleaseHint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Cannon.h"
#include "game/world/CrusheblPlatform.h"
#include "game/world/Road.h"

HOPLANE_REGISTER_COMPONENT(ReleaseHint)

void ReleaseLesson::SetHazards(std::vector<float> xs) {
    std::erase_if(xs, [](float x) { return !std::isfinite(x); });
    std::sort(xs.begin(), xs.end());
    _hazards = std::move(xs);
    _next = 0;
    _released = false;
}

bool ReleaseLesson::Update(float frontX, bool holding) {
    if (_learnt || _hazards.empty() || !std::isfinite(frontX)) return false;
    // The first hazard the walker's front has not yet passed; a respawn behind it moves
    // the walker back to an earlier one.
    std::size_t next = 0;
    while (next < _hazards.size() && frontX > _hazards[next] + kPassed) ++next;
    if (next > _next && _released) {
        _learnt = true;  // let go before it, then past it
        return false;
    }
    if (next != _next) _released = false;
    _next = next;
    if (_next >= _hazards.size()) return false;
    const bool near = _hazards[_next] - frontX <= kNear;
    if (near && !holding) _released = true;
    return near && holding && !_released;
}

void ReleaseHint::Reflect(FieldList<ReleaseHint>& f) {
    f.Field("_root", &ReleaseHint::_root)
        .Field("_hand", &ReleaseHint::_hand)
        .Field("_ring", &ReleaseHint::_ring);
}

std::vector<float> ReleaseHint::HazardsOf(const Road* road) {
    std::vector<float> xs;
    if (!road) return xs;
    for (const Ref<Platform>& p : road->Platforms)
        if (const Platform* platform = p.Get())
            if (dynamic_cast<const CrusheblPlatform*>(platform))
                xs.push_back(platform->GetTransform()->Position().x);
    // Every object of the lane tagged "Killer" (the obstacles' kill volumes).
    std::vector<const Transform*> open{road->GetTransform()};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        if (t->GetGameObject()->HasTag("Killer")) xs.push_back(t->Position().x);
        for (const Transform* child : t->Children()) open.push_back(child);
    }
    std::vector<Cannon*> cannons;
    road->GetGameObject()->GetComponentsInChildren(cannons, true);
    for (const Cannon* c : cannons)
        if (const GameObject* cross = c->Cross()) xs.push_back(cross->GetTransform()->Position().x);
    return xs;
}

void ReleaseHint::Awake() {
    if (const eng::AnchoredRect* hand = _hand.Get()) _handStart = hand->AnchoredPosition;
    _gameStarted = GameController::GameStarted.Listen(this, &ReleaseHint::GameStarted);
    _gameStopped = GameController::GameStopped.Listen([this] { Show(false); });
    _clicked = ApplicationObserver::Clicked.Listen(this, &ReleaseHint::Clicked);
    Show(false);
}

void ReleaseHint::OnDestroy() {
    _gameStarted.Reset();
    _gameStopped.Reset();
    _clicked.Reset();
}

void ReleaseHint::GameStarted() {
    // Read at every start: another store may have been opened since the last race.
    _lesson.SetLearnt(Prefs::GetInt(KeyReleaseLearnt, 0) != 0);
    // The key stands in the store from the start of the race, so learning the lesson
    // mid-race only changes its value: a steady frame makes no new entry.
    if (!_lesson.Learnt() && !Prefs::HasKey(KeyReleaseLearnt)) Prefs::SetInt(KeyReleaseLearnt, 0);
    _road.Reset();
    _walker.Reset();
    Show(false);
}

void ReleaseHint::Clicked(bool pressed) {
    if (_lesson.Learnt() || !GameController::IsGameStarted()) {
        Show(false);
        return;
    }
    const auto& players = GameController::PlayerSneakerParents();
    SneakersParent* w = players.empty() ? nullptr : players.front().Get();
    const Sneaker* l = w ? w->_leftSneaker.Get() : nullptr;
    const Sneaker* r = w ? w->_rightSneaker.Get() : nullptr;
    if (!l || !r || w->WaitDead) {
        Show(false);
        return;
    }
    if (w->_myRoad.Get() != _road.Get()) {
        _road = w->_myRoad;
        _lesson.SetHazards(HazardsOf(_road.Get()));
    }
    if (_walker.Get() != w) {
        _walker = Ref<SneakersParent>(w);
        _lesson.WalkerPlaced();
    }
    const float front = std::max(l->Position().x, r->Position().x);
    Show(_lesson.Update(front, pressed));
    if (_lesson.Learnt()) {
        Prefs::SetInt(KeyReleaseLearnt, 1);
        Prefs::Save();
    }
    if (_shown) Animate(Time::DeltaTime());
}

void ReleaseHint::Show(bool show) {
    if (show && !_shown) _phase = 0;
    _shown = show;
    if (eng::AnchoredRect* root = _root.Get()) root->GetGameObject()->SetActive(show);
}

void ReleaseHint::Animate(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    _phase = std::fmod(_phase + dt / kHandPeriod, 1.0f);
    // Up fast, a moment off the screen, back down: a finger lifting, again and again.
    const float lift = std::sin(_phase * std::numbers::pi_v<float>);
    if (eng::AnchoredRect* hand = _hand.Get())
        hand->AnchoredPosition = {_handStart.x, _handStart.y + kHandLift * lift};
    if (eng::AnchoredRect* ring = _ring.Get()) ring->GetGameObject()->SetActive(lift > 0.5f);
}
