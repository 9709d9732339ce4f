/*
 * Flips an image through a list of sprites. Start looks the sprites up, shows one and leaves
 * number at the frame after it; Update repeats that show-then-advance step when both of its timers
 * allow. Play and Stop switch the flag Update obeys and show the first frame, leaving number as it
 * was.
 */
#include "game/screens/SpriteAnim.h"

#include <cmath>

HOPLANE_REGISTER_COMPONENT(SpriteAnim)

void SpriteAnim::Reflect(FieldList<SpriteAnim>& f) {
    f.Field("sprites", &SpriteAnim::sprites)
        .Field("wait_time", &SpriteAnim::wait_time)
        .Field("delay_time", &SpriteAnim::delay_time)
        .Field("play", &SpriteAnim::play)
        .Field("radom", &SpriteAnim::radom);
}

void SpriteAnim::Start() {
    // Designer times: a negative or non-finite one would flip every frame or never.
    if (!std::isfinite(wait_time) || wait_time < 0) {
        Log::Error("SpriteAnim: wait_time must be a time, 0.1 used");
        wait_time = 0.1f;
    }
    if (!std::isfinite(delay_time) || delay_time < 0) {
        Log::Error("SpriteAnim: delay_time must be a time, 0 used");
        delay_time = 0;
    }
    _frames.clear();
    _frames.reserve(sprites.size());
    for (const std::string& name : sprites) _frames.push_back(eng::Sprites::Get(name));
    if (_frames.empty()) return;
    if (radom) number = Random::Range(0, static_cast<int>(_frames.size()));
    frameImage = GetGameObject()->GetComponent<eng::Image>();
    Show(number);
    Advance();
}

void SpriteAnim::Update() {
    if (!play || _frames.empty()) return;
    const float dt = Time::DeltaTime();
    timer += dt;
    if (delay_time > 0)
        timerDelay += dt;
    else
        timerDelay = 100;  // always past any hold
    // timerDelay restarts when frame 0 is shown, so the hold delays the change to the frame after
    // it: with wait_time 0.1 and delay_time 1, frame 0 stays about 1 s and the others about 0.1 s.
    if (timerDelay < delay_time || timer < wait_time) return;
    timer = 0;
    Show(number);
    if (number == 0) timerDelay = 0;
    Advance();
}

void SpriteAnim::Play() {
    play = true;
    Show(0);
}

void SpriteAnim::Stop() {
    play = false;
    Show(0);
}

void SpriteAnim::Show(int index) {
    eng::Image* image = frameImage.Get();
    if (!image || index < 0 || index >= static_cast<int>(_frames.size())) return;
    image->SetSprite(_frames[index]);
}
