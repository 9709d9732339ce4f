/*
 * Measures, frame by frame, how long each walker of the running race has had no platform under
 * both sneakers, and records those that pass the limit. Each frame end marks the watched entries
 * unseen, looks at every listed walker and drops the entries left unmarked. An entry lives for one
 * unbroken stretch, while its record in _strands outlasts it.
 */
#include "game/tools/StrandWatch.h"

#include <algorithm>
#include <cstdio>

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
    // Entries hold indices into _strands, so both lists have to be emptied together.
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
    // A walker lacking a sneaker or mover cannot be judged and counts as not stranded.
    if (!lm || !rm) return false;
    return !lm->MyPlatform && !rm->MyPlatform;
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
            // The finished record keeps its last duration; a later stretch starts from zero and
            // can add a second record for the same walker.
            if (it != _watched.end()) _watched.erase(it);
            return;
        }
        if (it == _watched.end()) {
            _watched.push_back({eng::Ref<SneakersParent>(walker)});
            // push_back may move the storage, so the iterator is taken anew.
            it = _watched.end() - 1;
        }
        it->seen = true;
        it->seconds += dt;
        _longest = std::max(_longest, it->seconds);
        // Strictly above the limit, and once per stretch: at 0.5 s a frame, the fourth frame
        // reaches 2.0 and records nothing, the fifth does.
        if (it->strand < 0 && it->seconds > kLimit) {
            // Both sneakers exist here, since OnNothing returned true.
            const Sneaker* l = walker->_leftSneaker.Get();
            const Sneaker* r = walker->_rightSneaker.Get();
            Strand s;
            s.player = !walker->IsAI;
            s.where = (l->Position() + r->Position()) * 0.5f;
            it->strand = static_cast<int>(_strands.size());
            _strands.push_back(s);
        }
        // Keeps the record growing until the stretch ends.
        if (it->strand >= 0) _strands[static_cast<std::size_t>(it->strand)].seconds = it->seconds;
    };
    for (const auto& w : GameController::PlayerSneakerParents()) look(w.Get());
    for (const auto& w : GameController::AiSneakerParents()) look(w.Get());
    // Walkers gone from the lists (dead and removed) end their stretch.
    std::erase_if(_watched, [](const Watched& w) { return !w.seen; });
}

std::string StrandWatch::Describe(const std::vector<Strand>& strands) {
    if (strands.empty()) return "";
    std::string out = std::to_string(strands.size()) +
                      (strands.size() == 1 ? " stranded walker (" : " stranded walkers (");
    for (std::size_t i = 0; i < strands.size(); ++i) {
        const Strand& s = strands[i];
        // snprintf cuts a longer part short instead of overrunning the buffer.
        char part[96];
        std::snprintf(part, sizeof part, "%s%s at x %.1f for %.1f s", i ? "; " : "",
                      s.player ? "player" : "computer", s.where.x, s.seconds);
        out += part;
    }
    return out + ")";
}
