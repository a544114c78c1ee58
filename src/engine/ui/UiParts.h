#pragma once
// The interface components on one object, kept by its RectTransform. Each signs in when it
// wakes, so the canvas's walks (layout, drawing, raycasts) never search an object's
// components. Entries of destroyed components read as null.
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class Mask;
class Text;
class VerticalLayoutGroup;

struct UiParts {
    Handle<VerticalLayoutGroup> group;
    Handle<ContentSizeFitter> fitter;
    Handle<LayoutElement> element;
    Handle<Text> text;
    Handle<CanvasGroup> canvasGroup;
    Handle<Mask> mask;
    Handle<Canvas> canvas;
    std::vector<Handle<Graphic>> graphics;  // in the order they were added

    // The part if it is there and active and enabled.
    template <class T>
    static T* Active(const Handle<T>& h) {
        T* c = h.Get();
        return c && c->isActiveAndEnabled() ? c : nullptr;
    }
};

}  // namespace eng
