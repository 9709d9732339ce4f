#pragma once
// What the timed obstacles share: who touched them, how they kill, and the checks of
// their designer values.
#include <string>

#include "game/config/EngineTypes.h"

class Sneaker;
namespace eng {
class Collider;
}

namespace ObsticleRules {

/// The push a sliding obstacle gives the sneaker it kills (impulse, along world +z).
inline constexpr float kPushImpulse = 20.0f;
/// Longest list of rotation steps a rotating killer accepts.
inline constexpr std::size_t kMaxSteps = 64;

/// The sneaker whose "BootsTrigger" volume is other, while a race runs; otherwise none.
Sneaker* EnteringSneaker(eng::Collider& other);
/// Frees the sneaker's body of every constraint, so it tumbles.
void Loosen(Sneaker* sneaker);
/// The kill: a push along +z first when asked, then the race flow's death wrapper
/// (computer or player), no portal.
void Kill(Sneaker* sneaker, bool push);
/// A routine that runs Kill at the end of the frame (the sneaker may be gone by then).
Routine KillAtEndOfFrame(Ref<Sneaker> sneaker);

/// "Время пауры меньше времени шейка (name)": a rest no longer than the shake.
void LogShortPause(const GameObject& obstacle);

/// The node's path from the level root, for error lines.
std::string NodePath(const GameObject& node);
/// A designer time must be finite and not negative: otherwise one error line and fallback.
void CheckTime(const Component& owner, const char* field, float& value, float fallback);
/// A designer vector must be finite: otherwise one error line and fallback.
void CheckVector(const Component& owner, const char* field, Vector3& value, Vector3 fallback);

}  // namespace ObsticleRules
