/*
 * Relays collision entries of one body part to the detector set in its reflected field; without a
 * detector the collision is dropped.
 */
#include "game/walkers/GouseBodyChild.h"

#include "game/walkers/GouseBodyDeadDetector.h"

HOPLANE_REGISTER_COMPONENT(GouseBodyChild)

void GouseBodyChild::Reflect(FieldList<GouseBodyChild>& f) {
    f.Field("_gouseBodyDeadDetector", &GouseBodyChild::_gouseBodyDeadDetector);
}

void GouseBodyChild::OnCollisionEnter(const eng::Collision& collision) {
    if (GouseBodyDeadDetector* detector = _gouseBodyDeadDetector.Get())
        detector->ChildrenDetectedCollision(collision);
}
