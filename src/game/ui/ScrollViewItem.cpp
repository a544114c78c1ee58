/*
 * Keeps one list item's entry and fills it lazily: setData and refresh clear inited, and CheckFill
 * sets it again once it has hidden or filled the item.
 */
#include "game/ui/ScrollViewItem.h"

#include "engine/scene/GameObject.h"
#include "game/ui/ScrollViewTool.h"

void ScrollViewItem::setData(int newIndex, const std::string& newId) {
    index = newIndex;
    id = newId;
    inited = false;
    if (!id.empty()) gameObject().SetActive(true);
}

void ScrollViewItem::refresh() {
    inited = false;
    if (!id.empty()) gameObject().SetActive(true);
    CheckFill();
}

void ScrollViewItem::CheckFill() {
    ScrollViewTool* tool = scrollViewTool.Get();
    if (inited || !tool) return;
    if (id.empty()) {
        gameObject().SetActive(false);
        inited = true;
        return;
    }
    if (noLazy || tool->isItemInView(index)) {
        // Set before the callback, so that a setData made inside it still asks for a new fill.
        inited = true;
        if (initFunc) initFunc(index, id, &gameObject());
    }
}
