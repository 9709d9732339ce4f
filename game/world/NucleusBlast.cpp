/*
 * Kills the sneakers near a landing point with a single distance test when the object is enabled,
 * without using physics contacts. OnEnable reads the walker lists of GameController and reports
 * each hit to the player or computer death call. The object's position must be final before it is
 * switched on.
 */
#include "game/world/NucleusBlast.h"

#include "game/core/GameController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/DesignerValue.h"

HOPLANE_REGISTER_COMPONENT(NucleusBlast)

void NucleusBlast::Reflect(FieldList<NucleusBlast>& f) {
    f.Field("_radius", &NucleusBlast::_radius);
}

void NucleusBlast::Awake() {
    designer::NotNegative(*this, "_radius", _radius, 0.9f);
}

void NucleusBlast::OnEnable() {
    if (!GameController::IsGameStarted()) return;
    const Vector3 centre = GetTransform()->Position();
    // Squared distances avoid a square root: a radius of 0.9 gives 0.81, so a sneaker 0.8 away
    // (0.64) is hit and one 1.0 away is not. A distance equal to the radius counts as a hit.
    const float r2 = _radius * _radius;
    auto catchOn = [&](const std::vector<Ref<SneakersParent>>& walkers, bool ai) {
        for (const Ref<SneakersParent>& ref : walkers) {
            SneakersParent* walker = ref.Get();
            if (!walker) continue;
            for (Sneaker* s : {walker->_leftSneaker.Get(), walker->_rightSneaker.Get()}) {
                if (!s || (s->Position() - centre).SqrMagnitude() > r2) continue;
                // A walker dies once: the second sneaker's report is ignored there.
                if (ai)
                    GameController::AiDead(s, false, nullptr);
                else
                    GameController::Dead(s, false, nullptr);
            }
        }
    };
    // The list a walker comes from decides which death call it gets; the flag must match the list.
    catchOn(GameController::PlayerSneakerParents(), false);
    catchOn(GameController::AiSneakerParents(), true);
}
