/*
 * Lays out a list of string entries in a scroll view, either as one item object per entry or, when
 * maxReuse is above 0, as a fixed pool whose items move on to new entries as the content scrolls.
 * Awake finds the scroll view and the source item that setItem needs. setItem clears the list,
 * measures the source item, builds the items and sizes the content; the items then fill themselves
 * through the callback, asking isItemInView unless they are noLazy. LateUpdate drives the
 * recycling through reuseUpdate, which compares item positions with two thresholds measured in
 * initializeReuse.
 */
#include "game/ui/ScrollViewTool.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/TransformTweens.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/Logs.h"
#include "game/ui/UITools.h"

namespace {
// A runaway sweep (a list laid out with no item size) must not hang the frame.
constexpr int kMaxSweeps = 10000;
}  // namespace

bool ScrollViewTool::NoLazy(const Options* options) {
    if (!options) return false;
    auto it = options->find("noLazy");
    if (it == options->end()) return false;
    // The pointer form of any_cast gives null for another type, so an int 1 stored under noLazy
    // counts as false.
    const bool* v = std::any_cast<bool>(&it->second);
    return v && *v;
}

bool ScrollViewTool::isVertical() const {
    const eng::ScrollRect* sr = scrollView.Get();
    // No scroll view, or one that scrolls both ways, counts as vertical.
    return !sr || sr->vertical;
}

bool ScrollViewTool::isHorizontal() const {
    return !isVertical();
}

eng::RectTransform* ScrollViewTool::Content() const {
    const eng::ScrollRect* sr = scrollView.Get();
    return sr ? sr->content.Get() : nullptr;
}

eng::RectTransform* ScrollViewTool::View() const {
    const eng::ScrollRect* sr = scrollView.Get();
    if (sr && sr->viewport) return sr->viewport.Get();
    return gameObject().GetComponent<eng::RectTransform>();
}

bool ScrollViewTool::HasLayoutGroup() const {
    const eng::RectTransform* c = Content();
    return c && c->gameObject().GetComponent<eng::VerticalLayoutGroup>();
}

void ScrollViewTool::Awake() {
    scrollView = gameObject().GetComponent<eng::ScrollRect>();
    if (ScrollViewItem* it = item.Get()) {
        it->gameObject().SetActive(false);
        itemnode = &it->gameObject();
    } else if (!prefab.empty()) {
        // One hidden instance of the item template to copy the items from.
        try {
            eng::GameObject* proto =
                eng::TemplateLoader::Instantiate(scene(), prefab, &transform());
            proto->SetActive(false);
            itemnode = proto;
        } catch (const std::exception& e) {
            Logs::Error("ScrollViewTool: no item template", e.what());
        }
    }
    items.clear();
    if (centerOnChild)
        if (const eng::RectTransform* view = View()) {
            const eng::Vec2 size = view->size();
            // Puts entry 0 in the middle of the view: 300 for a view 600 wide, -400 for one 800
            // high, since y falls down the list.
            startPos = isHorizontal() ? size.x * 0.5f : -size.y * 0.5f;
        }
    if (eng::ScrollRect* sr = scrollView.Get()) {
        // The listener holds a handle and not this, so a scroll event after the list is gone does
        // nothing.
        eng::Handle<ScrollViewTool> self(this);
        sr->onValueChanged.AddListener([self](eng::Vec2) {
            if (ScrollViewTool* t = self.Get()) t->OnScroll();
        });
    }
}

void ScrollViewTool::OnDestroy() {
    items.clear();
}

void ScrollViewTool::LateUpdate(float dt) {
    if (reuseInited) reuseUpdate(dt);
    // Counts down over two calls: 2 becomes 1, then 1 becomes 0 and reports the end, so setting 2
    // again in between puts the end off.
    if (scrolling == 2) {
        scrolling = 1;
    } else if (scrolling == 1) {
        scrolling = 0;
        onScrollEnded();
    }
}

void ScrollViewTool::EnsureContainer() {
    eng::RectTransform* content = Content();
    if (!content) return;
    // A layout group places the content's own children, so the items go straight into the content;
    // otherwise they get a separate box, made once and reused.
    if (HasLayoutGroup()) {
        itemsContent = &content->gameObject();
        return;
    }
    if (itemsContent) return;
    // Shaped like the content, at its origin.
    eng::GameObject* box = scene().CreateGameObject("itemsContent", &content->transform());
    auto* rt = box->AddComponent<eng::RectTransform>();
    rt->SetAnchors(content->anchorMin(), content->anchorMax());
    rt->SetPivot(content->pivot());
    rt->SetSizeDelta(content->sizeDelta());
    box->transform().SetLocalPosition({0, 0, 0});
    itemsContent = box;
}

ScrollViewItem* ScrollViewTool::MakeItem() {
    eng::GameObject* proto = itemnode.Get();
    eng::GameObject* box = itemsContent.Get();
    if (!proto || !box) return nullptr;
    eng::GameObject* go = eng::TemplateLoader::Clone(*proto, &box->transform());
    if (!go) return nullptr;
    go->SetActive(true);
    auto* svi = go->GetComponent<ScrollViewItem>();
    if (!svi) svi = go->AddComponent<ScrollViewItem>();
    svi->scrollViewTool = this;
    return svi;
}

eng::Vec2 ScrollViewTool::LayoutPosition(int index) const {
    // With startPos -50 and itemSize 100, entry 3 lies at -50 - 300 = -350.
    if (isVertical()) return {0, startPos - itemSize * float(index)};
    return {startPos + itemSize * float(index), 0};
}

void ScrollViewTool::Place(eng::GameObject& go, int index) const {
    const eng::Vec2 p = LayoutPosition(index);
    UITools::setLocalPositionXY(&go.transform(), p.x, p.y);
}

float ScrollViewTool::ContentAxis() const {
    const eng::RectTransform* c = Content();
    if (!c) return 0;
    const eng::Vec3 p = c->transform().localPosition();
    return isVertical() ? p.y : p.x;
}

eng::Vec2 ScrollViewTool::ItemPivot() const {
    const eng::GameObject* proto = itemnode.Get();
    const auto* rt = proto ? proto->GetComponent<eng::RectTransform>() : nullptr;
    return rt ? rt->pivot() : eng::Vec2{0.5f, 0.5f};
}

void ScrollViewTool::setItem(const std::vector<std::string>& newData, Callback func,
                             const Options* options) {
    // Clearing comes first because it empties data and resets reuseInited, so a list with a pool
    // builds it afresh on each setItem.
    clear();
    data = newData;
    initFunc = std::move(func);
    EnsureContainer();
    // The item size is measured before anything is placed, since layout, content size and
    // recycling all depend on it; without a rectangle on the source item the previous value stays.
    if (const eng::GameObject* proto = itemnode.Get())
        if (const auto* rt = proto->GetComponent<eng::RectTransform>())
            itemSize = isVertical() ? rt->size().y : rt->size().x;
    const bool noLazy = NoLazy(options);
    if (maxReuse <= 0) {
        for (int k = 0; k < int(data.size()); ++k)
            if (!AddEntryItem(k, initFunc, noLazy)) break;
    } else {
        if (!reuseInited) initializeReuse();
        reuseSetInitFunc(initFunc);
        reuseSetData(data, options);
    }
    ResetContentSize();
}

ScrollViewItem* ScrollViewTool::AddEntryItem(int k, const Callback& func, bool noLazy) {
    ScrollViewItem* svi = MakeItem();
    if (!svi) return nullptr;
    Place(svi->gameObject(), k);
    // Entered in items before the update below, because isItemInView looks the item up there and
    // would report false without it.
    items[k] = &svi->gameObject();
    svi->index = k;
    svi->id = data[size_t(k)];
    svi->initFunc = func;
    svi->noLazy = noLazy;
    svi->inited = false;
    if (!noLazy) svi->update();
    return svi;
}

void ScrollViewTool::addItem(const std::vector<std::string>& more, Callback func) {
    const int first = int(data.size());
    data.insert(data.end(), more.begin(), more.end());
    // The size comes before the recycling pass, which on a horizontal list compares positions with
    // the content width.
    ResetContentSize();
    if (maxReuse > 0) {
        reuseUpdate(1);
        for (int k = 0; k < maxReuse; ++k) {
            eng::GameObject* go = items[k].Get();
            auto* svi = go ? go->GetComponent<ScrollViewItem>() : nullptr;
            if (!svi) continue;
            const int i = svi->index;
            // An index past the old end may have gained an entry, so each pool item reads its
            // entry from data again and is refilled with the callback it already has.
            svi->setData(i, i >= 0 && i < int(data.size()) ? data[size_t(i)] : "");
            svi->update();
        }
        return;
    }
    EnsureContainer();
    for (int k = first; k < int(data.size()); ++k)
        if (!AddEntryItem(k, func, false)) break;
}

void ScrollViewTool::clear() {
    items.clear();
    data.clear();
    reuseInited = false;
    if (eng::GameObject* box = itemsContent.Get()) {
        const auto children = box->transform().children();
        // The source item may be a child of the same container and must survive for the next
        // setItem.
        for (eng::Transform* ch : children)
            if (&ch->gameObject() != itemnode.Get()) scene().Destroy(&ch->gameObject());
    }
    if (eng::RectTransform* c = Content()) {
        if (isVertical())
            UITools::setRectHeight(c, 0);
        else
            UITools::setRectWidth(c, 0);
    }
}

void ScrollViewTool::ResetContentSize() {
    eng::RectTransform* c = Content();
    if (!c || HasLayoutGroup()) return;
    const float n = float(data.size());
    const bool vertical = isVertical();
    // With startPos -50, 5 vertical entries of 100 give 500 + 50 = 550.
    float size = vertical ? itemSize * n - startPos : startPos + itemSize * n;
    if (centerOnChild)
        if (const eng::RectTransform* view = View()) {
            const eng::Vec2 v = view->size();
            // Takes out the half view that startPos added and one item, leaving the distance from
            // the first entry to the last: 5 entries of 100 give 400.
            size += -(vertical ? v.y : v.x) * 0.5f - itemSize;
        }
    if (vertical)
        UITools::setRectHeight(c, size);
    else
        UITools::setRectWidth(c, size);
}

bool ScrollViewTool::isItemInView(int index) {
    // Pool items are kept near the view by recycling, so they fill without a check.
    if (maxReuse > 0) return true;
    auto it = items.find(index);
    eng::GameObject* go = it == items.end() ? nullptr : it->second.Get();
    const eng::RectTransform* c = Content();
    const eng::RectTransform* view = View();
    if (!go || !c || !view) return false;
    const eng::Vec3 cp = c->transform().localPosition();
    const eng::Vec3 ip = go->transform().localPosition();
    const eng::Vec2 size = view->size();
    const eng::Vec2 pivot = ItemPivot();
    if (isVertical()) {
        // Edges are in the content's space: with the content at y 250 and a view 500 high, the
        // view spans -250 to -750, and kViewMargin widens it at both ends so that items fill a
        // little early.
        const float viewTop = -cp.y, viewBottom = -cp.y - size.y;
        const float top = ip.y + (1 - pivot.y) * itemSize, bottom = top - itemSize;
        return top > viewBottom - kViewMargin && bottom < viewTop + kViewMargin;
    }
    const float viewLeft = -cp.x, viewRight = size.x - cp.x;
    const float left = ip.x - pivot.x * itemSize, right = left + itemSize;
    return right > viewLeft - kViewMargin && left < viewRight + kViewMargin;
}

void ScrollViewTool::initializeReuse() {
    EnsureContainer();
    for (int k = 0; k < maxReuse; ++k) {
        ScrollViewItem* svi = MakeItem();
        if (!svi) break;
        Place(svi->gameObject(), k);
        items[k] = &svi->gameObject();
        svi->index = k;
        svi->id.clear();
        svi->inited = false;
    }
    reuseUpdateTimer = 0;
    reuseInited = true;

    // The thresholds, in the container's space with the content at its start.
    eng::RectTransform* c = Content();
    const eng::RectTransform* view = View();
    const eng::GameObject* box = itemsContent.Get();
    const auto* own = gameObject().GetComponent<eng::RectTransform>();
    if (!c || !view || !box) return;
    const eng::Vec3 saved = c->transform().localPosition();
    const bool vertical = isVertical();
    // The content is moved to its start for the measurement and put back below, because
    // getPositionInView adds the content's offset itself.
    c->transform().SetLocalPosition(vertical ? eng::Vec3{saved.x, 0, saved.z}
                                             : eng::Vec3{0, saved.y, saved.z});
    eng::Vec2 corners[4];
    view->GetWorldCorners(corners);
    const eng::Vec2 topLeft = box->transform().InverseTransformPoint(corners[1]);
    const eng::Vec2 ownSize = own ? own->size() : view->size();
    if (vertical) {
        // For topLeft.y 0, itemSize 100 and a height of 500 the limits are 100 and -500: an item
        // whose top is at 100 has wholly left above, and one whose top is at -500 lies wholly
        // below.
        reuseBufferZoneUp = topLeft.y + itemSize;
        reuseBufferZoneDown = topLeft.y - ownSize.y;
    } else {
        reuseBufferZoneUp = topLeft.x + ownSize.x;
        reuseBufferZoneDown = topLeft.x - itemSize;
    }
    c->transform().SetLocalPosition(saved);
}

void ScrollViewTool::reuseSetInitFunc(Callback func) {
    initFunc = func;
    for (auto& [slot, h] : items)
        if (eng::GameObject* go = h.Get())
            if (auto* svi = go->GetComponent<ScrollViewItem>()) svi->registerInit(func);
}

void ScrollViewTool::reuseSetData(const std::vector<std::string>& newData, const Options* options) {
    // Back to the start, because the pool slots are given entries 0 to maxReuse - 1 again;
    // lastContentPos goes to 0 to match.
    if (eng::RectTransform* c = Content()) {
        eng::Vec3 p = c->transform().localPosition();
        const eng::ScrollRect* sr = scrollView.Get();
        if (!sr || sr->vertical) p.y = 0;
        if (sr && sr->horizontal) p.x = 0;
        c->transform().SetLocalPosition(p);
    }
    if (eng::ScrollRect* sr = scrollView.Get()) sr->StopMovement();
    lastContentPos = 0;
    data = newData;
    const bool noLazy = NoLazy(options);
    for (int k = 0; k < maxReuse; ++k) {
        eng::GameObject* go = items[k].Get();
        auto* svi = go ? go->GetComponent<ScrollViewItem>() : nullptr;
        if (!svi) continue;
        Place(*go, k);
        svi->noLazy = noLazy;
        svi->setData(k, k < int(data.size()) ? data[size_t(k)] : "");
        if (!noLazy) svi->update();
    }
    ResetContentSize();
}

void ScrollViewTool::flushData() {
    // The fill callback can run inside this loop, so it must not rebuild the list.
    for (auto& [slot, h] : items)
        if (eng::GameObject* go = h.Get())
            if (auto* svi = go->GetComponent<ScrollViewItem>()) svi->refresh();
}

float ScrollViewTool::getPositionInView(eng::GameObject& itemObject) {
    const eng::RectTransform* c = Content();
    const eng::Vec3 cp = c ? c->transform().localPosition() : eng::Vec3{};
    const eng::Vec3 ip = itemObject.transform().localPosition();
    const eng::Vec2 pivot = ItemPivot();
    // The result is the item's top edge, or its left edge on a horizontal list, which is what the
    // recycling limits are measured for.
    if (isVertical()) return cp.y + ip.y + (1 - pivot.y) * itemSize;
    return cp.x + ip.x - pivot.x * itemSize;
}

void ScrollViewTool::OrderPoolBySiblings() {
    // Kept between calls: recycling while scrolling allocates nothing.
    std::vector<std::pair<int, eng::GameObject*>>& pool = m_poolOrder;
    pool.clear();
    for (auto& [slot, h] : items)
        if (eng::GameObject* go = h.Get())
            if (auto* svi = go->GetComponent<ScrollViewItem>()) pool.emplace_back(svi->index, go);
    // Entry indices of a pool are distinct, so a plain sort keeps the order stable.
    std::sort(pool.begin(), pool.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Sent to the end one after another in ascending order, so indices 8, 1, 2, 3 end up as 1, 2,
    // 3, 8.
    for (auto& [index, go] : pool) go->transform().SetAsLastSibling();
}

void ScrollViewTool::reuseUpdate(float dt) {
    if (!reuseInited) return;
    reuseUpdateTimer += dt;
    // Time adds up across calls until the interval is reached; addItem and DirectToIndex put in a
    // whole second instead of a frame's time.
    if (reuseUpdateTimer < kRecycleInterval) return;
    reuseUpdateTimer = 0;
    const float pos = ContentAxis();
    if (itemSize <= 0 || maxReuse <= 0) {
        lastContentPos = pos;
        return;
    }
    const bool vertical = isVertical();
    const bool backwards = vertical ? pos < lastContentPos : pos > lastContentPos;
    const float contentWidth = Content() ? Content()->size().x : 0;
    const int count = int(data.size());
    // A sweep moves an item by one pool length at most, so a long jump takes several: with 8
    // centred items of 100, startPos -50, an upper limit of 100 and the content at 2000, the item
    // of entry 0 goes to 8, 16 and 24.
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        bool moved = false;
        for (int k = 0; k < maxReuse; ++k) {
            eng::GameObject* go = items[k].Get();
            auto* svi = go ? go->GetComponent<ScrollViewItem>() : nullptr;
            if (!svi) continue;
            const float p = getPositionInView(*go);
            int to = svi->index;
            if (vertical) {
                // A vertical item may land outside the data, even at a negative index; it then
                // gets an empty id and hides until it moves back.
                if (!backwards && p >= reuseBufferZoneUp)
                    to += maxReuse;
                else if (backwards && p <= reuseBufferZoneDown)
                    to -= maxReuse;
            } else if (!backwards && p <= reuseBufferZoneDown) {
                // A horizontal item stays put if its new place would lie past the content's end,
                // or before 0 on the way back.
                if (LayoutPosition(to + maxReuse).x < contentWidth) to += maxReuse;
            } else if (backwards && p >= reuseBufferZoneUp) {
                if (LayoutPosition(to - maxReuse).x >= 0) to -= maxReuse;
            }
            if (to == svi->index) continue;
            Place(*go, to);
            svi->setData(to, to >= 0 && to < count ? data[size_t(to)] : "");
            moved = true;
        }
        OrderPoolBySiblings();
        if (!moved) break;
    }
    lastContentPos = pos;
}

void ScrollViewTool::ScrollToIndexByTime(int index, float time) {
    eng::RectTransform* c = Content();
    eng::ScrollRect* sr = scrollView.Get();
    if (!c) return;
    if (sr) sr->StopMovement();
    // On a vertical list offset 0 shows entry 0, so startPos plays no part: entry 3 of size 100 is
    // at 300.
    const float to = itemSize * float(index);
    if (sr && sr->horizontal)
        eng::TransformTweens::MoveLocalX(c->transform(), to, time).SetEase(eng::Ease::OutBack);
    if (!sr || sr->vertical) eng::TransformTweens::MoveLocalY(c->transform(), to, time);
}

void ScrollViewTool::DirectToIndex(int index) {
    eng::RectTransform* c = Content();
    if (!c) return;
    if (eng::ScrollRect* sr = scrollView.Get()) sr->StopMovement();
    const float to = itemSize * float(index);
    if (isVertical())
        UITools::setLocalPositionY(&c->transform(), to);
    else
        UITools::setLocalPositionX(&c->transform(), to);
    // A jump has to bring the pool along at once, or the view could stay without items until the
    // next pass.
    if (maxReuse > 0) reuseUpdate(1);
}

void ScrollViewTool::onScrollEnded() {
    if (!centerOnChild || itemSize <= 0) return;
    // Snaps to the nearest whole item: a vertical offset of 260 with size 100 rounds to 3.
    ScrollToIndex(int(std::lround(ContentAxis() / itemSize)));
}
