#pragma once
// Pointer event handlers. A component receives an event by deriving from the handler
// interface; an event goes to the nearest object, from the one hit upwards, with an
// enabled component handling it.
//
// Order, for one pointer: Enter when it comes over an object (a finger: at the
// press); Down at the press; Exit when it leaves; at the release Up to the object
// that got Down, then Click if the release is over that same object, then, for a
// finger, Exit. A press that turns into a drag gets BeginDrag, Drag and EndDrag on
// the nearest drag handler; the pressed object then gets Up at once and no Click.
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace eng {

class GameObject;

struct PointerEventData {
    Vector2 position;              // pixels from the bottom-left
    Vector2 pressPosition;         // where the press began
    Vector2 delta;                 // movement since the last event, pixels
    bool touch = false;            // a finger (else a mouse)
    Ref<GameObject> pointerPress;  // the object that got Down
    Ref<GameObject> hovered;       // the object under the pointer
    bool dragging = false;
};

struct HoverEnterListener {
    virtual ~HoverEnterListener() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct HoverExitListener {
    virtual ~HoverExitListener() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct PressListener {
    virtual ~PressListener() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct ReleaseListener {
    virtual ~ReleaseListener() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct TapListener {
    virtual ~TapListener() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace eng
