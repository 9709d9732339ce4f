#pragma once
// Internal to engine/tween: what each kind of tween does with its value.
#include "engine/tween/detail/TweenNode.h"

namespace eng::tween_detail {

/// Reads the start value and derives end and change (first update, or when a parent
/// sequence first reaches the tween).
void CaptureStart(Node& n);
/// Sets the value for eased progress e (0 = start, 1 = end; may overshoot).
void ApplyValue(Node& n, float e);
/// Incremental loops: moves start and end by `loops` times (end - start).
void AddLoopIncrement(Node& n, int loops);
/// From(): start = given end (or current + end when relative), end = current; shown now.
void ApplyFrom(Node& n, bool relative);

}  // namespace eng::tween_detail
