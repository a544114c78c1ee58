/*
 * Wraps each callback in a lambda and adds it to an event of the object's button or pointer
 * listener. Clicks prefer the button, while press and hover use the listener and pair two opposite
 * events as true and false. The lambdas own their copy of the callback and test it when the event
 * fires, so an empty one does nothing.
 */
#include "game/core/PointerCallbacks.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventListener.h"

void PointerCallbacks::setOnClick(eng::GameObject* obj, Callback cbk) {
    if (!obj) return;
    if (auto* button = obj->GetComponent<eng::Button>()) {
        setOnClick(button, std::move(cbk));
        return;
    }
    // obj is non-null here, so the listener is too and needs no check.
    getEventListener(obj)->onClick.AddListener(
        [cbk = std::move(cbk)](const eng::PointerEventData&) {
            if (cbk) cbk();
        });
}

void PointerCallbacks::setOnClick(eng::Button* obj, Callback cbk) {
    if (!obj) return;
    obj->onClick.AddListener([cbk = std::move(cbk)] {
        if (cbk) cbk();
    });
}

void PointerCallbacks::setOnPress(eng::GameObject* obj, BoolCallback cbk) {
    eng::EventListener* listener = getEventListener(obj);
    if (!listener) return;
    // Copied, not moved: the up handler below needs the same callback.
    listener->onDown.AddListener([cbk](const eng::PointerEventData&) {
        if (cbk) cbk(true);
    });
    listener->onUp.AddListener([cbk](const eng::PointerEventData&) {
        if (cbk) cbk(false);
    });
}

void PointerCallbacks::setOnHover(eng::GameObject* obj, BoolCallback cbk) {
    eng::EventListener* listener = getEventListener(obj);
    if (!listener) return;
    listener->onEnter.AddListener([cbk](const eng::PointerEventData&) {
        if (cbk) cbk(true);
    });
    listener->onExit.AddListener([cbk](const eng::PointerEventData&) {
        if (cbk) cbk(false);
    });
}

eng::EventListener* PointerCallbacks::getEventListener(eng::GameObject* ob) {
    return ob ? &eng::EventListener::Get(*ob) : nullptr;
}
