#include "engine/ui/LayoutElement.h"

#include "engine/ui/RectTransform.h"

namespace eng {

void LayoutElement::Awake() {
    RectTransform::Ensure(gameObject()).parts().element = this;
}

}  // namespace eng
