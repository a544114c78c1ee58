/*
 * Stores the layer and order and copies both to the object's world renderer on each change;
 * without a renderer they are just kept for the next Apply.
 */
#include "game/ui/TextRendererSorting.h"

#include "engine/render/WorldRenderer.h"
#include "engine/scene/GameObject.h"

void TextRendererSorting::setSortingLayer(const std::string& layer) {
    _sortingLayer = layer;
    Apply();
}

void TextRendererSorting::setSortingOrder(int order) {
    _sortingOrder = order;
    Apply();
}

void TextRendererSorting::Apply() {
    if (auto* r = gameObject().GetComponent<eng::WorldRenderer>()) {
        r->sortingLayerName = _sortingLayer;
        r->sortingOrder = _sortingOrder;
    }
}
