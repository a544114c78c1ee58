#include "game/ui/UITools.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/RectTransform.h"

void UITools::setOnClick(eng::GameObject* obj, Callback cbk) {
    if (!obj) return;
    if (auto* button = obj->GetComponent<eng::Button>()) {
        setOnClick(button, std::move(cbk));
        return;
    }
    getEventListener(obj)->onClick.AddListener(
        [cbk = std::move(cbk)](const eng::PointerEventData&) {
            if (cbk) cbk();
        });
}

void UITools::setOnClick(eng::Button* obj, Callback cbk) {
    if (!obj) return;
    obj->onClick.AddListener([cbk = std::move(cbk)] {
        if (cbk) cbk();
    });
}

void UITools::setOnPress(eng::GameObject* obj, BoolCallback cbk) {
    eng::EventListener* listener = getEventListener(obj);
    if (!listener) return;
    listener->onDown.AddListener([cbk](const eng::PointerEventData&) {
        if (cbk) cbk(true);
    });
    listener->onUp.AddListener([cbk](const eng::PointerEventData&) {
        if (cbk) cbk(false);
    });
}

eng::EventListener* UITools::getEventListener(eng::GameObject* ob) {
    return ob ? &eng::EventListener::Get(*ob) : nullptr;
}

namespace {
void SetSize(eng::RectTransform* trans, int axis, float value, bool add) {
    if (!trans) return;
    eng::Vec2 sd = trans->sizeDelta();
    float& v = axis == 0 ? sd.x : sd.y;
    v = add ? v + value : value;
    trans->SetSizeDelta(sd);
}
}  // namespace

void UITools::setRectWidth(eng::RectTransform* trans, float dw) {
    SetSize(trans, 0, dw, false);
}
void UITools::changeRectWidth(eng::RectTransform* trans, float dw) {
    SetSize(trans, 0, dw, true);
}
void UITools::setRectHeight(eng::RectTransform* trans, float dh) {
    SetSize(trans, 1, dh, false);
}
void UITools::changeRectHeight(eng::RectTransform* trans, float dh) {
    SetSize(trans, 1, dh, true);
}

void UITools::ResetAndUpdateAnchors(eng::GameObject* obj) {
    if (!obj) return;
    if (auto* rt = obj->GetComponent<eng::RectTransform>()) rt->ForceUpdate();
}
