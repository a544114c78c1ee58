#pragma once
// One item object of a recycling list: the entry it shows and the lazy fill. The list's
// fill callback runs once per entry, when the item comes within reach of the view (or at
// once with noLazy); an item without an entry ("") hides itself.
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/ui/ScrollViewCallback.h"

class ScrollViewTool;

class ScrollViewItem : public eng::Component {
  public:
    int index = 0;
    std::string id;
    ScrollViewCallback initFunc;
    bool inited = false;
    eng::Handle<ScrollViewTool> scrollViewTool;
    bool noLazy = false;

    void registerInit(ScrollViewCallback func) { initFunc = std::move(func); }
    // A new entry: filled again when near the view; shown unless it is "".
    void setData(int newIndex, const std::string& newId);
    // Fills the current entry again (now, if it is near the view).
    void refresh();
    void update() { CheckFill(); }

    void Update(float) override { CheckFill(); }
    const char* TypeName() const override { return "ScrollViewItem"; }

  private:
    void CheckFill();
};
