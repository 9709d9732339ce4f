/*
 * Builds, reads and evaluates keyframed ease curves. Keys are sorted once on construction and then
 * shared read-only between copies, and evaluation relies on that order to find the segment around
 * a time. Progress in [0, 1] is first stretched over the span of the keys and then goes through
 * the same evaluation as a plain curve time.
 */
#include "engine/tween/EaseCurve.h"

#include <algorithm>

namespace eng {

EaseCurve::EaseCurve(std::vector<CurveKey> keys) {
    // A stable sort keeps keys with equal times in the order given, which makes a deliberate step
    // possible: at the shared time of two inner keys the later one's value applies.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.Time < b.Time; });
    _keys = std::make_shared<const std::vector<CurveKey>>(std::move(keys));
}

EaseCurve EaseCurve::Linear() {
    return EaseCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

const std::vector<CurveKey>& EaseCurve::Keys() const {
    static const std::vector<CurveKey> none;
    return _keys ? *_keys : none;
}

float EaseCurve::Evaluate(float t) const {
    if (Empty()) return t;
    const std::vector<CurveKey>& k = *_keys;
    if (t <= k.front().Time) return k.front().Value;
    // With both ends handled, t lies strictly inside the span, so the search below finds a key
    // that has another before it.
    if (t >= k.back().Time) return k.back().Value;
    // First key strictly after t.
    auto it = std::upper_bound(k.begin(), k.end(), t,
                               [](float v, const CurveKey& key) { return v < key.Time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    const float dt = b.Time - a.Time;
    if (dt <= 0) return b.Value;
    const float s = (t - a.Time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. For the
    // Linear() curve at 0.5 this is 0.125 + 0.5 - 0.125 = 0.5.
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

float EaseCurve::EvaluateNormalized(float u) const {
    if (Empty()) return u;
    const std::vector<CurveKey>& k = *_keys;
    const float t0 = k.front().Time, t1 = k.back().Time;
    // Keys from time 2 to 6 turn u = 0.25 into time 3.
    return Evaluate(t0 + (t1 - t0) * u);
}

bool ReadValue(const Json& j, EaseCurve& out, ReadContext& /*ctx*/) {
    Json list = j.IsObject() ? j["keys"] : j;
    if (!list.IsArray()) return false;
    std::vector<CurveKey> keys;
    keys.reserve(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i) {
        Json e = list.At(i);
        CurveKey key;
        // Two to four numbers are accepted; missing tangents stay 0, and the upper limit keeps the
        // writes inside v.
        if (e.IsArray() && e.Size() >= 2 && e.Size() <= 4) {
            float v[4] = {0, 0, 0, 0};
            bool ok = true;
            for (std::size_t c = 0; c < e.Size(); ++c) {
                ok = ok && e.At(c).IsFloat();
                v[c] = e.At(c).AsFloat();
            }
            if (!ok) return false;
            key = {v[0], v[1], v[2], v[3]};
        } else if (e.IsObject() && e["time"].IsFloat() && e["value"].IsFloat() &&
                   (e["inTangent"].IsNull() || e["inTangent"].IsFloat()) &&
                   (e["outTangent"].IsNull() || e["outTangent"].IsFloat())) {
            key.Time = e["time"].AsFloat();
            key.Value = e["value"].AsFloat();
            key.InTangent = e["inTangent"].AsFloat(0);
            key.OutTangent = e["outTangent"].AsFloat(0);
        } else {
            return false;  // the field reader reports it and keeps the default
        }
        keys.push_back(key);
    }
    // Assigned only after every key has passed, so a failed read leaves out untouched. An empty
    // list is accepted and gives an empty curve.
    out = EaseCurve(std::move(keys));
    return true;
}

}  // namespace eng
