/*
 * Finds the circle image that sits beside these settings.
 */
#include "game/ui/UICircleImageTool.h"

#include "engine/scene/GameObject.h"
#include "game/ui/UICircleImage.h"

UICircleImage* UICircleImageTool::getComp() const {
    return gameObject().GetComponent<UICircleImage>();
}
