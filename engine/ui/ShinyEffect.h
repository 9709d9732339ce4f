#pragma once
// ShinyEffect: a bright band that sweeps across the image on the same object, masked
// by the image's sprite. It sweeps for Duration seconds, waits Interval seconds and
// sweeps again while Loop is set. Location (0..1, the band's place) may also be driven
// by a tween with Play off.
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace eng {

class ShinyEffect final : public Component {
public:
    ShinyEffect() { _uiKind = UiKind::ShinyEffect; }
    const char* TypeName() const override { return "ShinyEffect"; }
    static void Reflect(FieldList<ShinyEffect>& f);

    float Duration = 0.7f;     // seconds per sweep
    float Interval = 1.8f;     // seconds between sweeps
    float Width = 0.25f;       // band width, fraction of the image width
    float Angle = 20.0f;       // band tilt from vertical, degrees
    float Brightness = 0.55f;  // peak added brightness, 0..1
    bool Loop = true;
    bool PlayOnAwake = true;
    float Location = 0.0f;  // 0: band off the left edge, 1: off the right edge

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }

    void Awake() override;
    void Update() override;
    /// Adds the band over an image's element (the UI system calls it after the image).
    void Populate(UiMeshBuilder& out, const UiElement& e, const class Image& image) const;

private:
    bool _playing = false;
    float _wait = 0;
};

}  // namespace eng
