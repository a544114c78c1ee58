#pragma once
// Puts the object's world renderer (usually world text) into a sorting layer and order,
// so text layers with the sprites around it. Applied when enabled and on every change.
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/SortingLayerAttribute.h"

class TextRendererSorting : public eng::Component {
  public:
    static inline const SortingLayerAttribute sortingLayerField{"sortingLayer"};

    const std::string& sortingLayer() const { return _sortingLayer; }
    void setSortingLayer(const std::string& layer);
    int sortingOrder() const { return _sortingOrder; }
    void setSortingOrder(int order);

    void OnEnable() override { Apply(); }
    const char* TypeName() const override { return "TextRendererSorting"; }

  private:
    void Apply();
    std::string _sortingLayer;
    int _sortingOrder = 0;
};
