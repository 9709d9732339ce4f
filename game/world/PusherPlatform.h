/*
 * A sliding obstacle whose own transform both shakes and slides, and which switches off a mesh
 * along with the far-pose marker.
 */
#pragma once
// A pusher: shakes, then slides to the far-pose marker and back, without end.
#include "engine/render/MeshRenderer.h"
#include "game/world/SlidingObsticle.h"

class PusherPlatform final : public SlidingObsticle {
public:
    const char* TypeName() const override { return "PusherPlatform"; }
    static void Reflect(FieldList<PusherPlatform>& f) {
        ReflectSliding(f);
        f.Field("_finishMesh", &PusherPlatform::_finishMesh);
    }
    Transform* Moving() const override { return GetTransform(); }

protected:
    // Called from the base Awake once the marker's position has been read; _finishMesh may be
    // unset.
    void HideMarker() override {
        SlidingObsticle::HideMarker();
        if (eng::MeshRenderer* mesh = _finishMesh.Get()) mesh->SetEnabled(false);
    }

private:
    Ref<eng::MeshRenderer> _finishMesh;
};
