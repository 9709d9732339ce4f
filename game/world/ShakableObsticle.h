#pragma once
// The warning shake an obstacle plays before it strikes: a short position shake of
// one transform, embedded as a record in each obstacle that shakes.
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

struct ShakableObsticle {
    float ShakeDuration = 0.25f;         // seconds
    Vector3 StrenghtShake{0, 0.25f, 0};  // world units per axis
    static void Reflect(FieldList<ShakableObsticle>& f);

    /// A position shake of t lasting ShakeDuration (vibrato 10, randomness 90, fading
    /// out); action runs when it completes, if given.
    eng::Tween GetTween(Transform* t, eng::TweenCallback action = {}) const;
    /// Appends GetTween(t, action) to sequence and returns the sequence.
    eng::Sequence AddShakeToSequence(eng::Sequence sequence, Transform* t,
                                     eng::TweenCallback action = {}) const;
    /// Refuses designer values that are not finite or negative (one error line each,
    /// the default kept); owner names the node in the line.
    void Check(const Component& owner);
};
