#include "game/camera/BoostFeel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"

HOPLANE_REGISTER_COMPONENT(BoostFeel)

void BoostFeel::Reflect(FieldList<BoostFeel>& f) {
    f.Field("_camera", &BoostFeel::_camera);
}

float BoostFeel::OffsetAt(bool boosted, float time, float from) {
    if (!std::isfinite(time) || time < 0) time = 0;
    if (!boosted) return time >= kOut ? 0.0f : from * (1.0f - time / kOut);
    if (time < kKickIn) {
        const float u = time / kKickIn;
        return kKick * u * (2.0f - u);  // out-quad: a snap wide
    }
    if (time < kKickIn + kSettle) return kKick + (kHold - kKick) * (time - kKickIn) / kSettle;
    return kHold;
}

void BoostFeel::Awake() {
    if (!_camera.Get())
        if (eng::Camera* c = GetGameObject()->GetComponentInChildren<eng::Camera>(true))
            _camera = c;
    const char* names[] = {"BoostTrailLeft", "BoostTrailRight"};
    for (int side = 0; side < 2; ++side) {
        GameObject* go = GameObject::Create(names[side], GetTransform());
        auto* line = go->AddComponent<eng::LineRenderer>();
        line->UseWorldSpace = true;
        line->StartWidth = line->EndWidth = 0;
        // Cyan at the sneaker fading through violet, as the boosted sneakers glow.
        line->StartColor = Color(0.35f, 0.92f, 1, 0.95f);
        line->EndColor = Color(0.95f, 0.35f, 1, 0);
        line->SharedMaterial = eng::Materials::Get("Line");
        line->SetPositions(_points[side].data(), kTrailPoints);
        _trails[side] = line;
    }
    _playerBooster =
        GameController::PlayerBoosterController.Listen(this, &BoostFeel::PlayerBoosterController);
    _gameStopped = GameController::GameStopped.Listen(this, &BoostFeel::Stop);
    _gameFinished = FinishController::GameFinished.Listen([this](SneakersParent*) { Stop(); });
    _monoUpdate = ApplicationObserver::MonoUpdate.Listen(this, &BoostFeel::MonoUpdate);
}

void BoostFeel::OnDestroy() {
    _playerBooster.Reset();
    _boostEnable.Reset();
    _gameStopped.Reset();
    _gameFinished.Reset();
    _monoUpdate.Reset();
}

void BoostFeel::PlayerBoosterController(BoosterController* booster) {
    // A new player walker: its booster starts unboosted, and the old one is not heard.
    _boostEnable.Reset();
    _booster = booster;
    if (booster)
        _boostEnable = booster->BoostEnableChanged.Listen(this, &BoostFeel::BoostEnableChanged);
    if (_boosted) BoostEnableChanged(false);
}

void BoostFeel::BoostEnableChanged(bool enabled) {
    if (enabled == _boosted) return;
    _from = _offset;
    _boosted = enabled;
    _time = 0;
}

void BoostFeel::Stop() {
    // The race is over (a finish, a restart, a level change): the view goes back at once.
    _boosted = false;
    _from = 0;
    _time = kOut;
    _offset = 0;
    ApplyFov();
    _trailWidth = 0;
    for (auto& t : _trails)
        if (eng::LineRenderer* line = t.Get()) line->StartWidth = line->EndWidth = 0;
}

void BoostFeel::MonoUpdate(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (!_boosted && _offset == 0 && _trailWidth <= 0) return;  // nothing shows
    _time += dt;
    _offset = OffsetAt(_boosted, _time, _from);
    ApplyFov();
    StepTrails(dt);
}

void BoostFeel::ApplyFov() {
    // Only the drawn picture widens: the camera's own field of view, which the edibles'
    // animation reads to find what is in view, stays as it is.
    if (eng::Camera* cam = _camera.Get()) cam->FieldOfViewKick = _offset;
}

void BoostFeel::StepTrails(float dt) {
    const auto& players = GameController::PlayerSneakerParents();
    SneakersParent* w = players.empty() ? nullptr : players.front().Get();
    const Sneaker* sneakers[2] = {w ? w->_leftSneaker.Get() : nullptr,
                                  w ? w->_rightSneaker.Get() : nullptr};
    const bool fresh = w != _walker.Get();
    if (fresh) _walker = Ref<SneakersParent>(w);
    // The streaks grow in fast and thin out after the boost.
    const float target = _boosted && w && !w->WaitDead ? kTrailWidth : 0.0f;
    const float rate = kTrailWidth / 0.15f;
    _trailWidth = target > _trailWidth ? std::min(target, _trailWidth + rate * dt)
                                       : std::max(target, _trailWidth - rate * dt);
    for (int side = 0; side < 2; ++side) {
        eng::LineRenderer* line = _trails[side].Get();
        if (!line) continue;
        auto& pts = _points[side];
        if (const Sneaker* s = sneakers[side]) {
            const Vector3 at = s->Position() + Vector3{0, 0.12f, 0};
            if (fresh || _trailWidth <= 0) pts.fill(at);  // no streak from the last place
            for (int i = kTrailPoints - 1; i > 0; --i) pts[i] = pts[i - 1];
            pts[0] = at;
        }
        line->SetPositions(pts.data(), kTrailPoints);
        line->StartWidth = _trailWidth;
        line->EndWidth = _trailWidth * 0.2f;
    }
}
