#include "game/tools/StrandWatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/Road.h"

#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/walkers/BaseMovementController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Platform.h"

StrandWatch::StrandWatch() {
    _frame = eng::FrameLoop::FrameEnded.Listen([this] { FrameEnded(); });
}

void StrandWatch::Clear() {
    _watched.clear();
    _strands.clear();
    _longest = 0;
}

bool StrandWatch::OnNothing(const SneakersParent& w) {
    if (w.WaitDead || !w.baseMovementController || w.baseMovementController->IsDead) return false;
    const Sneaker* l = w._leftSneaker.Get();
    const Sneaker* r = w._rightSneaker.Get();
    const SneakerMover* lm = l ? l->SneakerMover.Get() : nullptr;
    const SneakerMover* rm = r ? r->SneakerMover.Get() : nullptr;
    if (!lm || !rm) return false;
    return !lm->MyPlatform && !rm->MyPlatform;
}

static void Dump(const SneakersParent& w) {
    auto sn = [](const char* n, const Sneaker* s) {
        const SneakerMover* m = s->SneakerMover.Get();
        const auto* rb = s->RigidBody.Get();
        Vector3 p = s->Position(), v = rb ? rb->Velocity() : Vector3{};
        std::fprintf(stderr, "  %s p=(%.2f %.2f %.2f) v=(%.2f %.2f %.2f) kin=%d jumping=%d\n", n,
                     p.x, p.y, p.z, v.x, v.y, v.z, rb ? rb->IsKinematic() : -1,
                     m ? m->IsJumping : -1);
    };
    std::fprintf(stderr, "STRAND %s t=%.2f movestarted? dead=%d\n", w.IsAI ? "ai" : "player",
                 eng::Time::GameTime(), w.baseMovementController->IsDead);
    sn("L", w._leftSneaker.Get());
    sn("R", w._rightSneaker.Get());
    if (const Transform* g = w.GouseLine()) {
        Vector3 p = g->Position();
        std::fprintf(stderr, "  body (%.2f %.2f %.2f)\n", p.x, p.y, p.z);
    }
    const Road* road = w._myRoad.Get();
    const float x = w._leftSneaker->Position().x;
    for (const auto& pr : road->Platforms) {
        const Platform* p = pr.Get();
        if (!p) continue;
        const Vector3 c = p->GetTransform()->Position();
        if (std::abs(c.x - x) > 4) continue;
        const auto* box = p->GetGameObject()->GetComponent<eng::BoxCollider>();
        Vector3 sz = box ? box->Size() : Vector3{};
        Vector3 sc = p->GetTransform()->LossyScale();
        Vector3 ce = box ? box->Center() : Vector3{};
        std::fprintf(stderr,
                     "  plat %s %s c=(%.2f %.2f %.2f) size=(%.2f %.2f %.2f) center=(%.2f %.2f "
                     "%.2f) scale=(%.2f %.2f %.2f)\n",
                     p->GetGameObject()->Name().c_str(), p->TypeName(), c.x, c.y, c.z, sz.x, sz.y,
                     sz.z, ce.x, ce.y, ce.z, sc.x, sc.y, sc.z);
    }
}

void StrandWatch::FrameEnded() {
    if (!GameController::IsGameStarted()) {
        _watched.clear();  // a stretch ends with its race
        return;
    }
    const double dt = eng::Time::DeltaTime();
    for (Watched& w : _watched) w.seen = false;
    auto look = [&](SneakersParent* walker) {
        if (!walker) return;
        auto it = std::find_if(_watched.begin(), _watched.end(),
                               [walker](const Watched& w) { return w.walker.Get() == walker; });
        if (!OnNothing(*walker)) {
            if (it != _watched.end()) _watched.erase(it);
            return;
        }
        if (it == _watched.end()) {
            _watched.push_back({eng::Ref<SneakersParent>(walker)});
            it = _watched.end() - 1;
        }
        it->seen = true;
        it->seconds += dt;
        _longest = std::max(_longest, it->seconds);
        if (it->strand < 0 && it->seconds > kLimit) {
            const Sneaker* l = walker->_leftSneaker.Get();
            const Sneaker* r = walker->_rightSneaker.Get();
            Strand s;
            s.player = !walker->IsAI;
            s.where = (l->Position() + r->Position()) * 0.5f;
            if (std::getenv("STRAND_DEBUG")) Dump(*walker);
            it->strand = static_cast<int>(_strands.size());
            _strands.push_back(s);
        }
        if (it->strand >= 0) _strands[static_cast<std::size_t>(it->strand)].seconds = it->seconds;
    };
    for (const auto& w : GameController::PlayerSneakerParents()) look(w.Get());
    for (const auto& w : GameController::AiSneakerParents()) look(w.Get());
    // Walkers gone from the lists (dead and removed) end their stretch.
    std::erase_if(_watched, [](const Watched& w) { return !w.seen; });
}

std::string StrandWatch::Describe() const {
    if (_strands.empty()) return "";
    std::string out = std::to_string(_strands.size()) +
                      (_strands.size() == 1 ? " stranded walker (" : " stranded walkers (");
    for (std::size_t i = 0; i < _strands.size(); ++i) {
        const Strand& s = _strands[i];
        char part[96];
        std::snprintf(part, sizeof part, "%s%s at x %.1f for %.1f s", i ? "; " : "",
                      s.player ? "player" : "computer", s.where.x, s.seconds);
        out += part;
    }
    return out + ")";
}
