/*
 * Turns the canvases' object trees into a flat list of graphics in drawing order, then uses that
 * list both to draw and to find what the pointer is over. BuildFrame fills it by walking each
 * sorting root, passing placement, alpha, clip and input flags down by value. ProcessPointer
 * rebuilds the list, casts against it from the top down and turns changes of the pointer into
 * hover, press, drag and click calls. Draw rebuilds it for the first canvas range and reuses it
 * for later ones, so the first range has to come first. Everything lives in one static state
 * without locking, so all calls belong on one thread.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ShinyEffect.h"
#include "engine/ui/UiParts.h"

namespace eng {

namespace {

// What is remembered of the pointer from one ProcessPointer call to the next. Handlers may change
// the scene in between, so the object references are read through Get and tested for null at each
// use.
struct Pointer {
    bool held = false;
    Vector2 position;
    Vector2 pressPosition;
    bool touch = false;
    Ref<GameObject> press;     // got Down (or the click handler when nothing handles Down)
    Ref<GameObject> rawPress;  // the object hit at the press
    Ref<GameObject> drag;      // the drag handler found at the press
    bool dragging = false;
    bool eligibleForClick = false;
    std::vector<Ref<GameObject>> hovered;  // the hovered object and its ancestors
};

// The scratch vectors live here to keep their capacity between frames. They are shared, so a
// function using one must finish with it before it runs again: a second StateOf call overwrites
// the chain of the first.
struct State {
    std::vector<UiDrawItem> items;
    UiMeshBuilder mesh;
    Pointer pointer;
    std::vector<GameObject*> chain;         // scratch for StateOf
    std::vector<Ref<GameObject>> newHover;  // scratch for hover changes
    std::vector<Canvas*> roots;
    State() {
        items.reserve(256);
        pointer.hovered.reserve(16);
        newHover.reserve(16);
    }
};

State& S() {
    static State s;
    return s;
}

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

// Layout of one node inside its parent's placement (see AnchoredRect.h); rt is its
// AnchoredRect, or null.
UiElement Place(const GameObject* go, const AnchoredRect* rt, const UiElement& parent) {
    const UiRect pr = parent.rect;
    const Vector2 psize{pr.width, pr.height};
    const Transform* t = go->GetTransform();
    // Without an AnchoredRect the node takes its parent's size and is centred in it.
    Vector2 size = psize, pivot{0.5f, 0.5f}, pivotPos = pr.Center();
    if (rt) {
        size = rt->SizeIn(psize);
        pivot = rt->Pivot;
        // Anchors are fractions of the parent's rect. For a parent from x -100 with width 200,
        // anchors 0.25 and 0.75 give -50 and 50; a pivot of 0.5 then puts the pivot point at 0,
        // before AnchoredPosition is added.
        const Vector2 aMin{pr.x + psize.x * rt->AnchorMin.x, pr.y + psize.y * rt->AnchorMin.y};
        const Vector2 aMax{pr.x + psize.x * rt->AnchorMax.x, pr.y + psize.y * rt->AnchorMax.y};
        pivotPos = {aMin.x + (aMax.x - aMin.x) * pivot.x + rt->AnchoredPosition.x,
                    aMin.y + (aMax.y - aMin.y) * pivot.y + rt->AnchoredPosition.y};
        // Pinned to an edge of a parent with a safe area: clear of that edge's inset.
        const Vector2 lo = rt->AnchorMin, hi = rt->AnchorMax;
        // Both anchors must sit on the same edge. An element stretched from 0 to 1 is not moved,
        // so a background still reaches under the unsafe area.
        if (lo.x == 0 && hi.x == 0) pivotPos.x += parent.safeLeft;
        if (lo.x == 1 && hi.x == 1) pivotPos.x -= parent.safeRight;
        if (lo.y == 0 && hi.y == 0) pivotPos.y += parent.safeBottom;
        if (lo.y == 1 && hi.y == 1) pivotPos.y -= parent.safeTop;
    }
    pivotPos += Flat(t->LocalPosition());
    const Vector3 s = t->LocalScale();
    // Most elements are not rotated: skip the angle's trigonometry for them (an
    // unrotated quaternion gives exactly 0).
    const Quaternion q = t->LocalRotation();
    const float rz = (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) ? 0.0f : q.EulerAngles().z;
    // The rightmost factor acts first: points are scaled, then rotated around the pivot, then
    // moved to it. Another order would swing the element around its parent's origin or skew it.
    Affine2 local = Affine2::Translate(pivotPos);
    if (rz != 0.0f) local = local * Affine2::Rotate(rz);
    local = local * Affine2::Scale({s.x, s.y});
    UiElement e;
    e.toScreen = parent.toScreen * local;
    // The pivot is the origin of the element's own space. A size of 200 by 100 with pivot (0, 1)
    // gives a rect from (0, -100) to (200, 0).
    e.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    e.alpha = parent.alpha;
    // An element covering its parent exactly (a page's full-screen group) hands the safe
    // area on to what it holds.
    const Vector2 at = pivotPos - Flat(t->LocalPosition());
    // at minus pivot times size is the element's lower-left corner, compared with the parent's.
    // The small tolerance absorbs rounding. Any turn, scale or shift makes the insets wrong for
    // the children, so they are then not passed on.
    const bool covers = rz == 0.0f && s.x == 1.0f && s.y == 1.0f &&
                        std::abs(size.x - psize.x) < 0.01f && std::abs(size.y - psize.y) < 0.01f &&
                        std::abs(at.x - pivot.x * size.x - pr.x) < 0.01f &&
                        std::abs(at.y - pivot.y * size.y - pr.y) < 0.01f &&
                        t->LocalPosition().x == 0.0f && t->LocalPosition().y == 0.0f;
    if (covers) {
        e.safeLeft = parent.safeLeft;
        e.safeRight = parent.safeRight;
        e.safeBottom = parent.safeBottom;
        e.safeTop = parent.safeTop;
    }
    return e;
}

// The root's origin is the centre of the screen and one canvas unit is scale pixels. Safe insets
// come in pixels and are divided back: 88 pixels at scale 2 are 44 units. The scale must not be
// zero.
UiElement CanvasRootElement(const Canvas& c) {
    const float scale = c.ScaleFactor();
    const Vector2 size = c.Size();
    UiElement e;
    e.toScreen = Affine2::Translate({Screen::Width() * 0.5f, Screen::Height() * 0.5f}) *
                 Affine2::Scale({scale, scale});
    e.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    e.safeLeft = static_cast<float>(Screen::SafeLeft()) / scale;
    e.safeRight = static_cast<float>(Screen::SafeRight()) / scale;
    e.safeBottom = static_cast<float>(Screen::SafeBottom()) / scale;
    e.safeTop = static_cast<float>(Screen::SafeTop()) / scale;
    return e;
}

// Narrows the clip to a mask: the screen-aligned bounds of its object's rect.
void ApplyMask(const RectMask* m, UiNodeState& s) {
    if (!m || !m->Enabled()) return;
    const UiRect r = s.element.rect;
    // All four corners are needed because a rotated rect can have its extremes at any of them.
    const Vector2 c[4] = {s.element.toScreen.Apply({r.x, r.y}),
                          s.element.toScreen.Apply({r.x, r.y + r.height}),
                          s.element.toScreen.Apply({r.x + r.width, r.y + r.height}),
                          s.element.toScreen.Apply({r.x + r.width, r.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Rounds edges to the nearest pixel: 10.4 becomes 10 and 10.5 becomes 11. Edges are rounded
    // rather than the size, so masks that share an edge meet without a gap.
    int ix0 = static_cast<int>(std::floor(x0 + 0.5f)),
        iy0 = static_cast<int>(std::floor(y0 + 0.5f));
    int ix1 = static_cast<int>(std::floor(x1 + 0.5f)),
        iy1 = static_cast<int>(std::floor(y1 + 0.5f));
    // A nested mask can only shrink the clip: 0 to 100 with a mask from 60 to 140 leaves 60 to
    // 100, a width of 40.
    if (s.clipped) {
        ix0 = std::max(ix0, s.clip.x), iy0 = std::max(iy0, s.clip.y);
        ix1 = std::min(ix1, s.clip.x + s.clip.w), iy1 = std::min(iy1, s.clip.y + s.clip.h);
    }
    s.clipped = true;
    // Masks that do not overlap would give a negative size; it becomes an empty clip instead.
    s.clip = {ix0, iy0, std::max(ix1 - ix0, 0), std::max(iy1 - iy0, 0)};
}

// Applies an object's group (or null) to the running state.
void ApplyGroup(const UiGroup* g, UiNodeState& s) {
    if (!g || !g->Enabled()) return;
    const float a = g->ClampedAlpha();
    // Such a group replaces what came from above, while others combine with it: alpha 0.5 inside
    // 0.5 gives 0.25, and a single false flag holds for everything below.
    if (g->IgnoreParentGroups) {
        s.element.alpha = a;
        s.interactable = g->Interactable;
        s.blocksRaycasts = g->BlocksRaycasts;
    } else {
        s.element.alpha *= a;
        s.interactable = s.interactable && g->Interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->BlocksRaycasts;
    }
    // Alpha 0 hides the whole subtree, even groups below that ignore their parents.
    if (a <= 0.0f) s.hidden = true;
}

// Lays out go under its parent's state (the root's state is its own) and adds its
// graphics, then its subtree.
void Walk(GameObject* go, const UiNodeState& parent, int order, bool isRoot) {
    if (!go->ActiveInHierarchy()) return;
    const UiParts parts(go);
    if (!isRoot && parts.canvas) {
        if (!parts.canvas->Enabled()) return;       // a disabled nested canvas draws nothing
        if (parts.canvas->OverrideSorting) return;  // drawn with its own order
    }
    // Works on a copy, so what this node changes reaches its children but not its siblings.
    UiNodeState s = parent;
    // The root arrives already placed by BuildFrame; placing it again would apply its transform
    // twice.
    if (!isRoot) s.element = Place(go, parts.rect, parent.element);
    ApplyGroup(parts.group, s);
    if (s.hidden) return;
    // The mask's own graphic is not clipped by it; what lies below is.
    if (parts.graphics) {
        // Graphics are added before the children are walked, so children draw over their parent
        // and later siblings over earlier ones. Raycast relies on the same order.
        for (const auto& comp : go->Components()) {
            if (comp->GetUiKind() != Component::UiKind::Graphic) continue;
            auto* g = static_cast<Graphic*>(comp.get());
            if (!g->Enabled() || g->IsPendingDestroy()) continue;
            S().items.push_back(
                {g, s.element, s.interactable, s.blocksRaycasts, order, s.clipped, s.clip});
        }
    }
    ApplyMask(parts.mask, s);
    for (Transform* child : go->GetTransform()->Children())
        Walk(child->GetGameObject(), s, order, false);
}

// Climbs from go to the first object with a live, enabled component that implements H, so a hit on
// a button's label reaches the button. A null go gives null.
template <class H>
Component* FindHandler(GameObject* go) {
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& c : t->GetGameObject()->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled() && !c->IsPendingDestroy())
                return c.get();
    return nullptr;
}

template <class H>
GameObject* HandlerObject(GameObject* go) {
    Component* c = FindHandler<H>(go);
    return c ? c->GetGameObject() : nullptr;
}

// Sends to every enabled handler of H on exactly this object.
template <class H, class F>
void SendTo(GameObject* go, F call) {
    if (!go || !go->ActiveInHierarchy()) return;
    // The loop goes by index and reads the size anew each time, because a handler may add
    // components and so move the list's storage.
    for (std::size_t i = 0; i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        if (auto* h = dynamic_cast<H*>(c); h && c->IsActiveAndEnabled() && !c->IsPendingDestroy())
            call(*h);
    }
}

// Sends to the nearest handler of H from go upwards.
template <class H, class F>
GameObject* SendUp(GameObject* go, F call) {
    Component* c = FindHandler<H>(go);
    if (!c) return nullptr;
    // Read before the call, so the component is not touched again after its handler has run.
    GameObject* target = c->GetGameObject();
    if (auto* h = dynamic_cast<H*>(c)) call(*h);
    return target;
}

// A snapshot of the pointer taken at the time of the call. The front of hovered is the innermost
// object, as SetHover stores that one first; delta is left for the drag code to fill in.
PointerEventData EventData() {
    const Pointer& p = S().pointer;
    PointerEventData e;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.touch = p.touch;
    e.pointerPress = p.press;
    e.dragging = p.dragging;
    e.hovered = p.hovered.empty() ? Ref<GameObject>() : p.hovered.front();
    return e;
}

// Moves the hover to over (and its ancestors): Exit to objects left, Enter to new ones.
void SetHover(GameObject* over) {
    State& st = S();
    Pointer& p = st.pointer;
    auto& next = st.newHover;
    next.clear();
    // Ancestors count as hovered too. Moving from one child to its sibling therefore sends Exit to
    // the first and Enter to the second, and nothing to their common parent.
    for (Transform* t = over ? over->GetTransform() : nullptr; t; t = t->Parent())
        next.push_back(t->GetGameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& r) {
        return std::find(v.begin(), v.end(), r) != v.end();
    };
    // Taken before the swap below, so the event still names the object hovered until now.
    const PointerEventData e = EventData();
    for (const Ref<GameObject>& old : p.hovered)
        if (!contains(next, old))
            SendTo<HoverExitListener>(old.Get(), [&](HoverExitListener& h) { h.OnPointerExit(e); });
    // Goes backwards through the chain so that parents are entered before their children; the
    // exits above run from the innermost object outwards.
    for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (!contains(p.hovered, *it))
            SendTo<HoverEnterListener>(it->Get(),
                                       [&](HoverEnterListener& h) { h.OnPointerEnter(e); });
    // Swapping instead of copying lets both vectors keep their storage for the next change.
    p.hovered.swap(next);
}

}  // namespace

// Forgets the pointer without sending Exit, Up or EndDrag to anyone. Assigning a new Pointer also
// drops the reserved room, hence the second reserve.
void UiSystem::Reset() {
    Pointer& p = S().pointer;
    p = Pointer{};
    p.hovered.reserve(16);
    S().items.clear();
}

// The items hold plain pointers to graphics, so the list is good only until the objects change;
// BuildFrame renews it.
const std::vector<UiDrawItem>& UiSystem::Items() {
    return S().items;
}
const UiMeshBuilder& UiSystem::Mesh() {
    return S().mesh;
}

void UiSystem::BuildFrame() {
    State& st = S();
    st.items.clear();
    st.roots.clear();
    // Room for every canvas there may be, made at the first frame, not when one opens mid-race.
    st.roots.reserve(std::max<std::size_t>(Canvas::All().size(), 64));
    for (Canvas* c : Canvas::All())
        if (c->Enabled() && c->IsSortingRoot()) st.roots.push_back(c);
    // Draw order: sorting order, then enabling order.
    StableSortSmall(st.roots, [](const Canvas* a, const Canvas* b) {
        return a->EffectiveOrder() < b->EffectiveOrder();
    });
    for (Canvas* c : st.roots) {
        UiNodeState s;
        if (c->RootCanvas() == c) {
            s.element = CanvasRootElement(*c);
            s.canvas = c;
        } else if (!StateOf(c->GetGameObject(), s) || s.hidden) {
            continue;
        } else {
            // StateOf applied this object's own group already; Walk applies it again.
            s.element.alpha = 1;
            // With a group at 0.5 below a parent at 0.8, StateOf gives 0.4. Falling back to the
            // parent's 0.8 lets Walk reach 0.4 again, where starting from 0.4 would draw at 0.2.
            s.interactable = s.blocksRaycasts = true;
            UiNodeState parent;
            if (Transform* pt = c->GetTransform()->Parent();
                pt && StateOf(pt->GetGameObject(), parent)) {
                s.element.alpha = parent.element.alpha;
                s.interactable = parent.interactable;
                s.blocksRaycasts = parent.blocksRaycasts;
                if (parent.hidden) continue;
            }
        }
        Walk(c->GetGameObject(), s, c->EffectiveOrder(), true);
    }
}

// Works out for a single object what the walk would pass to it. It climbs to the top to collect
// the chain, then applies placement, groups and masks on the way down. Without a canvas above it
// returns false and leaves out untouched.
bool UiSystem::StateOf(const GameObject* go, UiNodeState& out) {
    State& st = S();
    auto& chain = st.chain;
    chain.clear();
    Canvas* root = nullptr;
    std::size_t rootIndex = 0;
    for (Transform* t = go->GetTransform(); t; t = t->Parent()) {
        chain.push_back(t->GetGameObject());
        if (Canvas* c = FindUiPart<Canvas>(t->GetGameObject(), Component::UiKind::Canvas)) {
            // Overwritten at each canvas on the way up, so the outermost one remains.
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root) return false;
    UiNodeState s;
    s.canvas = root;
    s.element = CanvasRootElement(*root);
    s.hidden = !root->Enabled() || !root->GetGameObject()->ActiveInHierarchy();
    // Runs from the root down to go, which is entry 0. For the chain button, panel, canvas,
    // rootIndex is 2 and i takes 2, 1, 0; the test before the decrement keeps the unsigned index
    // from wrapping.
    for (std::size_t i = rootIndex + 1; i-- > 0;) {
        GameObject* node = chain[i];
        const UiParts parts(node);
        if (i != rootIndex) s.element = Place(node, parts.rect, s.element);
        if (parts.canvas && i != rootIndex && !parts.canvas->Enabled()) s.hidden = true;
        ApplyGroup(parts.group, s);
        if (i != 0) ApplyMask(parts.mask, s);  // masks above go clip it
    }
    out = s;
    return true;
}

// Searches the list left by the last BuildFrame, so that must be current. interactable is written
// only on a hit; the caller has to set it beforehand.
GameObject* UiSystem::Raycast(Vector2 screen, bool* interactable) {
    const auto& items = S().items;
    // The last item is drawn on top, so the first match from the end is what the user sees.
    for (std::size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& it = items[i];
        if (!it.graphic->TakesPointer || !it.blocksRaycasts) continue;
        if (it.clipped && !(screen.x >= it.clip.x && screen.y >= it.clip.y &&
                            screen.x <= it.clip.x + it.clip.w && screen.y <= it.clip.y + it.clip.h))
            continue;
        // Testing in the element's own space keeps the hit exact for rotated and scaled elements.
        const Vector2 local = it.element.toScreen.Inverse().Apply(screen);
        if (!it.element.rect.Contains(local)) continue;
        if (interactable) *interactable = it.interactable;
        return it.graphic->GetGameObject();
    }
    return nullptr;
}

void UiSystem::ProcessPointer() {
    State& st = S();
    Pointer& p = st.pointer;
    const bool held = Input::IsPointerHeld();
    const Vector2 pos = Input::PointerPosition();
    const Vector2 delta = pos - p.position;
    p.position = pos;
    // Press and release are the changes since the previous call, so this must run once per frame;
    // p.held may be updated only after both have been worked out.
    const bool pressed = held && !p.held;
    const bool released = !held && p.held;
    p.held = held;
    // Stored at the press and kept, so the release is still treated as a touch once the finger is
    // gone.
    if (pressed) p.touch = Input::PointerIsTouch();
    // Spares the rebuild while no finger is down. The release frame still passes, as it has events
    // to send.
    if (!held && !released && p.touch && p.hovered.empty())
        return;  // a finger that is up hovers nothing

    BuildFrame();
    bool interactable = true;
    GameObject* over = Raycast(pos, &interactable);
    if (!interactable) over = nullptr;  // a non-interactable group blocks but gets nothing

    // A mouse hovers all the time; a finger only while it is down.
    if (!p.touch || held || pressed) SetHover(over);

    if (pressed) {
        p.pressPosition = pos;
        p.dragging = false;
        p.eligibleForClick = true;
        p.rawPress = over;
        PointerEventData e = EventData();
        GameObject* target =
            SendUp<PressListener>(over, [&](PressListener& h) { h.OnPointerDown(e); });
        // With no press handler the tap handler counts as pressed, so a plain button can still be
        // clicked. If a press handler on another object takes the press, the tap handler above it
        // gets no click, as the release compares the two.
        if (!target) target = HandlerObject<TapListener>(over);
        p.press = target;
        p.drag = HandlerObject<IDragHandler>(over);
    }

    if (held && !pressed) {
        GameObject* drag = p.drag.Get();
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100
        // against 100 and starts the drag. Smaller movements leave the press a click.
        if (drag && !p.dragging &&
            (pos - p.pressPosition).SqrMagnitude() >= DragThreshold * DragThreshold) {
            p.dragging = true;
            PointerEventData e = EventData();
            e.dragging = true;
            SendUp<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            // A press that became someone else's drag ends now, without a click.
            if (p.press.Get() != drag) {
                if (GameObject* pr = p.press.Get())
                    SendUp<ReleaseListener>(pr, [&](ReleaseListener& h) { h.OnPointerUp(e); });
                p.press.Reset();
                p.eligibleForClick = false;
            }
        }
        // Also runs in the frame the drag begins, right after OnBeginDrag, so that frame's
        // movement is not lost.
        if (p.dragging && drag && delta.SqrMagnitude() > 0) {
            PointerEventData e = EventData();
            e.delta = delta;
            SendUp<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
        }
    }

    if (released) {
        // Built before the fields are cleared below, so handlers still see the pressed object and
        // whether a drag was going on.
        PointerEventData e = EventData();
        GameObject* pressObj = p.press.Get();
        if (pressObj)
            SendUp<ReleaseListener>(pressObj, [&](ReleaseListener& h) { h.OnPointerUp(e); });
        GameObject* clickObj = HandlerObject<TapListener>(over);
        // A click needs the release to be over the same tap handler as the press. press is read
        // once more because OnPointerUp may have destroyed the object or reset the system.
        if (pressObj && clickObj == pressObj && p.eligibleForClick && p.press.Get())
            SendUp<TapListener>(pressObj, [&](TapListener& h) { h.OnPointerClick(e); });
        if (p.dragging)
            if (GameObject* drag = p.drag.Get())
                SendUp<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        p.press.Reset();
        p.rawPress.Reset();
        p.drag.Reset();
        p.dragging = false;
        p.eligibleForClick = false;
        // A lifted finger leaves whatever it was over.
        if (p.touch) SetHover(nullptr);
    }
}

void UiSystem::Draw(RenderBackend& backend) {
    Draw(backend, CanvasRange{});
}

void UiSystem::Draw(RenderBackend& backend, const CanvasRange& range) {
    State& st = S();
    // The mesh is started once per frame and later ranges append to it.
    if (range.first) {
        BuildFrame();
        st.mesh.Begin(Screen::Height());
    }
    st.mesh.Break();
    // Batches of earlier ranges remain in the mesh. Only those from this index on are sent below,
    // so nothing is drawn twice.
    const std::size_t firstBatch = st.mesh.Batches().size();
    for (const UiDrawItem& it : st.items) {
        if (!it.graphic->Draws() || !range.Contains(it.order)) continue;
        // Set for every item, with null where there is no mask; otherwise an item would inherit
        // the clip of the one before.
        st.mesh.SetClip(it.clipped ? &it.clip : nullptr);
        it.graphic->Populate(st.mesh, it.element);
        // Few graphics shine: look for the effect before asking whether it is an image.
        if (auto* shine = FindUiPart<ShinyEffect>(it.graphic->GetGameObject(),
                                                  Component::UiKind::ShinyEffect);
            shine && shine->Enabled())
            if (auto* image = dynamic_cast<Image*>(it.graphic))
                shine->Populate(st.mesh, it.element, *image);
    }
    // The vertex data is read only after all graphics have added theirs, since growing the buffer
    // may move it.
    const auto& v = st.mesh.Vertices();
    const auto& batches = st.mesh.Batches();
    for (std::size_t i = firstBatch; i < batches.size(); ++i) {
        const auto& b = batches[i];
        backend.DrawScreen(v.data() + b.first, b.count, b.texture, b.blend,
                           b.clipped ? &b.clip : nullptr);
    }
}

}  // namespace eng
