/*
 * Boils the race's state down to one 64-bit number, so two runs can be compared by value.
 * Positions feeds the player's walkers, then the computer's, then the current level's roads into
 * one hasher whose state carries over, so the order of these steps is part of the result. Fold
 * resumes from a given state and so chains samples into one number.
 */
#include "game/tools/RaceHash.h"

#include "engine/core/BitCast.h"

#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"

namespace {

// FNV-1a, 64 bits, a word at a time.
struct Hasher {
    std::uint64_t h = RaceHash::kStart;
    void Word(std::uint64_t v) {
        // Lowest byte first, whatever the machine's own byte order.
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    void Float(float f) {
        if (f == 0) f = 0;  // -0 and +0 are one place
        Word(eng::BitCast<std::uint32_t>(f));
    }
    void Position(const eng::Transform* t) {
        if (!t) {
            // A missing transform still adds a word, so its place in the sequence is not silently
            // skipped.
            Word(0xDEAD);
            return;
        }
        const eng::Vector3 p = t->Position();
        Float(p.x);
        Float(p.y);
        Float(p.z);
    }
};

void Walkers(Hasher& h, const std::vector<Ref<SneakersParent>>& walkers) {
    h.Word(walkers.size());
    for (const Ref<SneakersParent>& ref : walkers) {
        const SneakersParent* w = ref.Get();
        h.Word(w != nullptr);
        if (!w) continue;
        h.Position(w->GetTransform());
        const Sneaker* l = w->_leftSneaker.Get();
        const Sneaker* r = w->_rightSneaker.Get();
        h.Position(l ? l->GetTransform() : nullptr);
        h.Position(r ? r->GetTransform() : nullptr);
    }
}

}  // namespace

namespace RaceHash {

std::uint64_t Positions() {
    Hasher h;
    Walkers(h, GameController::PlayerSneakerParents());
    Walkers(h, GameController::AiSneakerParents());
    const Level* level = LevelGenerator::CurrentLevel.Get();
    h.Word(level != nullptr);
    if (level) {
        h.Word(level->Roads.size());
        for (const Ref<Road>& road : level->Roads) {
            const Road* r = road.Get();
            // A missing road counts like one with no platforms.
            h.Word(r ? r->Platforms.size() : 0);
            if (!r) continue;
            for (const Ref<Platform>& p : r->Platforms)
                h.Position(p ? p.Get()->GetTransform() : nullptr);
        }
    }
    return h.h;
}

std::uint64_t Fold(std::uint64_t chain, std::int64_t frame, std::uint64_t sample) {
    Hasher h{chain};
    // The frame goes in too, so the result depends on when a sample was taken.
    h.Word(static_cast<std::uint64_t>(frame));
    h.Word(sample);
    return h.h;
}

}  // namespace RaceHash
