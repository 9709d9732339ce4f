/*
 * Implements the handles through which callers configure and control tweens and build sequences. A
 * handle holds an index and a generation, and each call looks its Node up again through Manager,
 * doing nothing when none is found. Shape settings are accepted only until the node starts, while
 * callbacks, target and time scale can change as long as it lives. Setters return a handle even
 * when they were ignored, so chains keep working. Playback calls and sequence edits are checked
 * here, then carried out by Manager.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/tween/detail/TweenMotion.h"
#include "engine/tween/detail/TweenNode.h"

namespace eng {

using tween_detail::Manager;
using tween_detail::Node;

template <class Self>
Node* TweenHandle<Self>::Live() const {
    return Manager::Find(_index, _generation);
}

// Null for a dead handle and for a started tween alike, so setters built on it ignore late calls
// without any report.
template <class Self>
Node* TweenHandle<Self>::Settable() const {
    Node* n = Live();
    return n && !n->started ? n : nullptr;
}

namespace {
// Self must derive from TweenHandle<Self> for this cast to be valid. The result is a copy of the
// handle, naming the same node.
template <class Self>
Self Me(const TweenHandle<Self>& h) {
    return static_cast<const Self&>(h);
}
// A new flash ease must be added here too, or SetEase will give it the back overshoot as its flash
// count.
bool IsFlash(Ease e) {
    return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash;
}
bool IsTopLevel(const Node& n) {
    return n.parent == tween_detail::kNone;
}
}  // namespace

template <class Self>
bool TweenHandle<Self>::IsValid() const {
    return Live() != nullptr;
}
// A completed node can still have playing set, so both flags are needed.
template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    Node* n = Live();
    return n && n->playing && !n->complete;
}
template <class Self>
bool TweenHandle<Self>::IsComplete() const {
    Node* n = Live();
    return n && n->complete;
}
template <class Self>
bool TweenHandle<Self>::IsNested() const {
    Node* n = Live();
    return n && !IsTopLevel(*n);
}
template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    Node* n = Live();
    if (!n) return 0;
    return includeLoops ? n->FullDuration() : n->duration;
}
template <class Self>
float TweenHandle<Self>::Elapsed() const {
    Node* n = Live();
    return n ? n->elapsed : 0.0f;
}
template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    Node* n = Live();
    if (!n) return 0;
    // curLoop counts from 0 and still names the last pass on completion: a complete tween with
    // curLoop 2 reports 3 loops.
    return n->complete ? n->curLoop + 1 : n->curLoop;
}

template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease) const {
    if (Node* n = Settable()) {
        // Unset is resolved now, by node kind, because Evaluate would treat it as out-quad for
        // sequences too.
        n->ease = ease == Ease::Unset ? (n->IsSequence() ? Ease::Linear : Ease::OutQuad) : ease;
        n->useCurve = false;
        // For flash eases this number is the flash count; the default 1.70158 would round to two
        // flashes. Overshoot and period are reset each time, so nothing carries over from an
        // earlier ease.
        n->overshoot = IsFlash(ease) ? 1.0f : Eases::DefaultOvershoot;
        n->period = 0;
    }
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease, float overshoot) const {
    // Must come first: the plain overload resets overshoot and would wipe a value set before it.
    // The three-argument overload relies on the same order.
    SetEase(ease);
    if (Node* n = Settable()) n->overshoot = overshoot;
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease, float amplitude, float period) const {
    SetEase(ease);
    if (Node* n = Settable()) {
        n->overshoot = amplitude;
        n->period = period;
    }
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetEase(const EaseCurve& curve) const {
    if (Node* n = Settable()) {
        n->curve = curve;
        // The named ease stays stored but is overruled by this flag, until a later SetEase with a
        // named ease clears it.
        n->useCurve = true;
    }
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetDelay(float seconds) const {
    Node* n = Settable();
    // A nested tween keeps its delay, NaN and infinity are ignored, and a negative delay becomes
    // 0.
    if (n && IsTopLevel(*n) && std::isfinite(seconds)) n->delay = seconds > 0 ? seconds : 0.0f;
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetLoops(int loops, LoopType type) const {
    Node* n = Settable();
    if (n && IsTopLevel(*n)) {
        // Normalises the count: -5 is stored as -1, and 0 becomes a single pass.
        n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        n->loopType = type;
    }
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetRelative(bool relative) const {
    Node* n = Settable();
    // The flag also locks once the start value has been captured, which is tracked apart from
    // started.
    if (n && !n->startCaptured) n->relative = relative;
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetSnapping(bool snapping) const {
    if (Node* n = Live()) n->snapping = snapping;
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetTarget(Object* target) const {
    if (Node* n = Live()) {
        n->target = Ref<Object>(target);
        // Remembers that a target was given, so a target that has since gone can be told from one
        // never set; From depends on the difference.
        n->hasTarget = target != nullptr;
    }
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetAutoKill(bool autoKill) const {
    if (Node* n = Live()) n->autoKill = autoKill;
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetTimeScale(float scale) const {
    // A negative scale is stored as 0, and a NaN or infinite one leaves the old scale in place.
    if (Node* n = Live(); n && std::isfinite(scale)) n->timeScale = scale > 0 ? scale : 0.0f;
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::SetUnscaled(bool unscaled) const {
    if (Node* n = Live()) n->unscaled = unscaled;
    return Me(*this);
}
template <class Self>
Self TweenHandle<Self>::From(bool relative) const {
    if (Node* n = Settable(); n && !n->IsSequence()) {
        // Skips a tween whose target was set but no longer exists; one that never had a target
        // goes ahead.
        if (!(n->hasTarget && !n->target.Get())) tween_detail::ApplyFrom(*n, relative);
    }
    return Me(*this);
}

// Generates one setter per callback. Each call replaces the callback held in that field, and works
// after the start too, since it asks for Live and not Settable.
#define HOPLANE_TWEEN_CALLBACK(Name, field)                \
    template <class Self>                                  \
    Self TweenHandle<Self>::Name(TweenCallback cb) const { \
        if (Node* n = Live()) n->field = std::move(cb);    \
        return Me(*this);                                  \
    }
HOPLANE_TWEEN_CALLBACK(OnStart, onStart)
HOPLANE_TWEEN_CALLBACK(OnPlay, onPlay)
HOPLANE_TWEEN_CALLBACK(OnPause, onPause)
HOPLANE_TWEEN_CALLBACK(OnUpdate, onUpdate)
HOPLANE_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
HOPLANE_TWEEN_CALLBACK(OnComplete, onComplete)
HOPLANE_TWEEN_CALLBACK(OnKill, onKill)
#undef HOPLANE_TWEEN_CALLBACK

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
    // Nested tweens ignore this call, as they do Complete, Pause, Play and TogglePause below;
    // control goes through the handle of the outermost sequence.
    if (Node* n = Live(); n && IsTopLevel(*n)) Manager::Kill(*n, complete);
}
template <class Self>
void TweenHandle<Self>::Complete(bool withCallbacks) const {
    if (Node* n = Live(); n && IsTopLevel(*n)) Manager::Complete(*n, withCallbacks);
}
template <class Self>
void TweenHandle<Self>::Pause() const {
    if (Node* n = Live(); n && IsTopLevel(*n)) Manager::Pause(*n);
}
template <class Self>
void TweenHandle<Self>::Play() const {
    if (Node* n = Live(); n && IsTopLevel(*n)) Manager::Play(*n);
}
template <class Self>
void TweenHandle<Self>::TogglePause() const {
    if (Node* n = Live(); n && IsTopLevel(*n)) {
        if (n->playing)
            Manager::Pause(*n);
        else
            Manager::Play(*n);
    }
}

// The member templates are defined in this source file, so other files can link to them only
// through these two instantiations. They must follow the definitions, as members defined later
// would be left out.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// --- Sequence ---

namespace {
// Returns the sequence while it can still be edited, and sets child separately. Child may be null
// when the sequence is not, so callers test both before nesting.
Node* Building(const Sequence& s, Node*& child, const Tween& t) {
    Node* seq = tween_detail::Manager::Find(tween_detail::Access::Index(s),
                                            tween_detail::Access::Generation(s));
    child = tween_detail::Manager::Find(tween_detail::Access::Index(t),
                                        tween_detail::Access::Generation(t));
    return seq && seq->IsSequence() && !seq->started ? seq : nullptr;
}
Node* Building(const Sequence& s) {
    Node* seq = tween_detail::Manager::Find(tween_detail::Access::Index(s),
                                            tween_detail::Access::Generation(s));
    return seq && seq->IsSequence() && !seq->started ? seq : nullptr;
}
bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

Sequence Sequence::Append(Tween t) const {
    Node* child = nullptr;
    // The current duration is the end of the sequence, so the child starts after what is already
    // there. Join uses lastPlacement instead, to overlap with it.
    if (Node* seq = Building(*this, child, t); seq && child)
        Manager::Nest(*seq, *child, seq->duration, false);
    return *this;
}
Sequence Sequence::Join(Tween t) const {
    Node* child = nullptr;
    if (Node* seq = Building(*this, child, t); seq && child)
        Manager::Nest(*seq, *child, seq->lastPlacement, false);
    return *this;
}
Sequence Sequence::Insert(float atSeconds, Tween t) const {
    Node* child = nullptr;
    // A time that is not finite leaves the child un-nested, as a tween of its own; a negative time
    // is taken as 0.
    if (Node* seq = Building(*this, child, t); seq && child && Finite(atSeconds))
        Manager::Nest(*seq, *child, atSeconds > 0 ? atSeconds : 0.0f, false);
    return *this;
}
Sequence Sequence::Prepend(Tween t) const {
    Node* child = nullptr;
    // The last argument sets this apart from Insert at 0; the other placing calls pass false.
    if (Node* seq = Building(*this, child, t); seq && child) Manager::Nest(*seq, *child, 0, true);
    return *this;
}
Sequence Sequence::AppendInterval(float seconds) const {
    if (Node* seq = Building(*this); seq && Finite(seconds))
        Manager::AddInterval(*seq, seq->duration, seconds);
    return *this;
}
Sequence Sequence::PrependInterval(float seconds) const {
    if (Node* seq = Building(*this); seq && Finite(seconds) && seconds > 0) {
        // Shift first, then fill the gap at 0; the other way round, the new interval would be
        // among the items shifted. The test for a positive length keeps items from moving to
        // earlier times.
        Manager::ShiftItems(*seq, seconds);
        Manager::AddInterval(*seq, 0, seconds);
    }
    return *this;
}
Sequence Sequence::AppendCallback(TweenCallback cb) const {
    if (Node* seq = Building(*this)) Manager::AddCallback(*seq, seq->duration, std::move(cb));
    return *this;
}
Sequence Sequence::InsertCallback(float atSeconds, TweenCallback cb) const {
    if (Node* seq = Building(*this); seq && Finite(atSeconds))
        Manager::AddCallback(*seq, atSeconds, std::move(cb));
    return *this;
}
Sequence Sequence::PrependCallback(TweenCallback cb) const {
    // Placed at 0 without ShiftItems, since a callback needs no room.
    if (Node* seq = Building(*this)) Manager::AddCallback(*seq, 0, std::move(cb));
    return *this;
}

// A checked conversion: a dead handle or a plain tween gives a default Sequence. Otherwise the
// result carries the same index and generation, so both handles act on one node.
Sequence Tween::AsSequence() const {
    Node* n = Live();
    if (!n || !n->IsSequence()) return {};
    return tween_detail::Access::Make<Sequence>(_index, _generation);
}

}  // namespace eng
