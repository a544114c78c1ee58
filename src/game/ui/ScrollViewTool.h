#pragma once
// A long list in a scroll view (the shop, the leaderboard): the caller hands over string
// ids and one fill callback; the tool lays out one item per entry (one below the other on
// a vertical list, side by side on a horizontal one) and has each filled only when it
// comes near the view. With a pool (maxReuse > 0) it makes only that many items and
// recycles them as the player scrolls: an item that leaves one side jumps to the other end
// and takes the entry there.
//
// Positions along the axis are the content's and the items' local positions; the layout
// expects the content's origin at the viewport's top (vertical) or left edge (horizontal)
// when scrolled to the start, as the list templates place it.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/ui/ScrollViewCallback.h"
#include "game/ui/ScrollViewItem.h"

namespace eng {
class RectTransform;
class ScrollRect;
}  // namespace eng

class ScrollViewTool : public eng::Component {
  public:
    using Callback = ScrollViewCallback;
    // The only option is "noLazy" (bool): fill every item at once.
    using Options = std::map<std::string, std::any>;
    static constexpr float kViewMargin = 50;
    static constexpr float kRecycleInterval = 0.1f;

    // --- set in the template ---
    eng::Handle<ScrollViewItem> item;  // an item inside the window, hidden at start
    std::string prefab;                // an item template, when `item` is not set
    float startPos = 0;
    int maxReuse = 0;
    bool centerOnChild = false;

    // --- state ---
    eng::Handle<eng::ScrollRect> scrollView;
    eng::Handle<eng::GameObject> itemnode;
    std::map<int, eng::Handle<eng::GameObject>> items;
    int scrolling = 0;
    std::vector<std::string> data;
    Callback initFunc;
    eng::Handle<eng::GameObject> itemsContent;
    float itemSize = 0;
    bool reuseInited = false;
    float reuseUpdateTimer = 0;
    float reuseBufferZoneUp = 0, reuseBufferZoneDown = 0;
    float lastContentPos = 0;

    void setItem(const std::vector<std::string>& newData, Callback func,
                 const Options* options = nullptr);
    void addItem(const std::vector<std::string>& more, Callback func);
    void clear();
    void ResetContentSize();
    bool isItemInView(int index);
    void initializeReuse();
    void reuseSetInitFunc(Callback func);
    void reuseSetData(const std::vector<std::string>& newData, const Options* options = nullptr);
    void flushData();
    float getPositionInView(eng::GameObject& itemObject);
    void reuseUpdate(float dt);
    void ScrollToIndex(int index) { ScrollToIndexByTime(index, 0.3f); }
    void ScrollToIndexByTime(int index, float time);
    void DirectToIndex(int index);
    // A scroll reached the view (the view's change notification calls it).
    void OnScroll() { scrolling = 2; }

    bool isVertical() const;
    bool isHorizontal() const;

    void Awake() override;
    void LateUpdate(float dt) override;
    void OnDestroy() override;
    const char* TypeName() const override { return "ScrollViewTool"; }

  private:
    eng::RectTransform* Content() const;
    eng::RectTransform* View() const;
    bool HasLayoutGroup() const;
    void EnsureContainer();
    // A new item object from the template, shown, in the container.
    ScrollViewItem* MakeItem();
    // Creates, places and fills the item of entry k (one object per entry, no pooling).
    ScrollViewItem* AddEntryItem(int k, const Callback& func, bool noLazy);
    eng::Vec2 LayoutPosition(int index) const;
    void Place(eng::GameObject& go, int index) const;
    float ContentAxis() const;
    eng::Vec2 ItemPivot() const;
    void OrderPoolBySiblings();
    void onScrollEnded();
    static bool NoLazy(const Options* options);
    std::vector<std::pair<int, eng::GameObject*>> m_poolOrder;
};
