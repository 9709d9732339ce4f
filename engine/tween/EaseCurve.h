#pragma once
// EaseCurve: a designer-drawn ease. Keyframes (time, value, in and out tangents) joined
// by cubic Hermite segments; value 0 means the start of the tween, 1 its end, and values
// outside [0, 1] overshoot. The tween's progress in [0, 1] is mapped onto the span from
// the first key's time to the last key's, so a flat last segment holds at the end.
//
// JSON (a designer field or an asset): a list of keys, each either an object
//   {"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}   (tangents default to 0)
// or an array [time, value, inTangent, outTangent]; or {"keys": [...]}.
// Keys are sorted by time when read.
#include <memory>
#include <vector>

#include "engine/data/Reflect.h"

namespace eng {

struct CurveKey {
    float Time = 0;        // curve time (any unit; the curve is normalised to its span)
    float Value = 0;       // 0 = tween start, 1 = tween end
    float InTangent = 0;   // slope arriving at the key, value per unit of time
    float OutTangent = 0;  // slope leaving the key
};

class EaseCurve {
public:
    EaseCurve() = default;
    /// A curve through the given keys (sorted by time here).
    explicit EaseCurve(std::vector<CurveKey> keys);
    /// The straight curve from (0, 0) to (1, 1).
    static EaseCurve Linear();

    /// Value at curve time t; clamps to the first and last key outside their span.
    float Evaluate(float t) const;
    /// Value at tween progress u in [0, 1], mapped onto [first key, last key]. An empty
    /// curve behaves as linear (a curve left empty by a designer must still move).
    float EvaluateNormalized(float u) const;

    bool Empty() const { return !_keys || _keys->empty(); }
    int KeyCount() const { return _keys ? static_cast<int>(_keys->size()) : 0; }
    const std::vector<CurveKey>& Keys() const;

private:
    // Shared and immutable: copying a curve into a tween never allocates.
    std::shared_ptr<const std::vector<CurveKey>> _keys;
};

/// Reads a curve designer field (see the header comment for the format).
bool ReadValue(const Json& j, EaseCurve& out, ReadContext& ctx);

}  // namespace eng
