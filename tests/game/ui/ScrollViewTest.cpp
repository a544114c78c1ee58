/*
 * Checks a scrolling list that shows its entries through item objects, either one for each entry
 * or a fixed pool that is reused. Each test builds the list with Build, gives entries and a
 * Recorder callback to setItem, and in some cases jumps or flings the content. It then compares
 * the recorded fills and the slots with the rows that belong in view. Build has to come first,
 * since tool is null until then and Content and Slot read through it.
 */
#include <gtest/gtest.h>

#include <map>

#include "UiFixture.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ScrollViewTool.h"

using namespace uitest;
using eng::TemplateBuilder;

namespace {

struct ScrollFixture : UiFixture {
    ScrollViewTool* tool = nullptr;
    std::map<int, int> fills;  // entry index -> fill calls
    // The latest entry id given to each item object; a reused object overwrites its older id here.
    std::map<eng::GameObject*, std::string> shown;

    // A vertical list 600 units high whose content starts at the viewport's top edge.
    void Build(int maxReuse, float itemHeight) {
        // A maxReuse of 0 makes one item per entry, while 8 makes a pool of eight slots. The
        // item's height sets the row step, so 100 entries of height 100 give content 10000 high. A
        // reference such as viewport:RectTransform names a child path, then the component on that
        // child.
        TemplateBuilder("list")
            .Component("RectTransform", {{"sizeDelta", {600, 600}}})
            .Component("ScrollRect", {{"content", "viewport/content:RectTransform"},
                                      {"viewport", "viewport:RectTransform"},
                                      {"horizontal", false},
                                      {"vertical", true}})
            .Component("ScrollViewTool", {{"item", "item:ScrollViewItem"}, {"maxReuse", maxReuse}})
            .Child(TemplateBuilder("viewport")
                       .Component("RectTransform", {{"anchorMin", {0, 0}},
                                                    {"anchorMax", {1, 1}},
                                                    {"pivot", {0, 1}},
                                                    {"sizeDelta", {0, 0}}})
                       .Component("RectMask2D")
                       .Child(TemplateBuilder("content").Component("RectTransform",
                                                                   {{"anchorMin", {0, 1}},
                                                                    {"anchorMax", {1, 1}},
                                                                    {"pivot", {0, 1}},
                                                                    {"sizeDelta", {0, 0}}})))
            .Child(TemplateBuilder("item")
                       .Component("RectTransform", {{"anchorMin", {0, 1}},
                                                    {"anchorMax", {0, 1}},
                                                    {"pivot", {0, 1}},
                                                    {"sizeDelta", {600, itemHeight}}})
                       .Component("Image")
                       .Component("ScrollViewItem"))
            .Register("Test/List");
        tool = eng::TemplateLoader::Instantiate("Test/List", &root->transform())
                   ->GetComponent<ScrollViewTool>();
    }
    // The counts run on across later setItem and addItem calls, as nothing clears fills within a
    // test.
    ScrollViewTool::Callback Recorder() {
        return [this](int index, const std::string& id, eng::GameObject* go) {
            fills[index]++;
            shown[go] = id;
        };
    }
    static std::vector<std::string> Entries(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back("e" + std::to_string(i));
        return v;
    }
    // Its y grows as the list scrolls down: 600 puts row 5 of height 120 at the top, while the
    // items inside sit at negative y.
    eng::Transform& Content() { return tool->scrollView->content->transform(); }
    ScrollViewItem* Slot(int k) { return tool->items[k]->GetComponent<ScrollViewItem>(); }
};

}  // namespace

TEST_F(ScrollFixture, ItemsAreFilledOnceWhenTheyComeNearTheView) {
    Build(0, 100);
    tool->setItem(Entries(100), Recorder());
    // A view of six rows, widened by 50 units: rows 0 to 6.
    EXPECT_EQ(fills.size(), 7u);
    // Row 6 spans 600 to 700 and meets the widened view, which ends at 650; row 7 starts at 700
    // and stays unfilled.
    EXPECT_EQ(fills.rbegin()->first, 6);
    EXPECT_NEAR(tool->scrollView->content->size().y, 10000, 1e-3);
    tool->DirectToIndex(10);
    Frames(2);
    tool->DirectToIndex(0);
    Frames(2);
    // Rows 9 to 16 came near the view at 1000; nobody was filled twice.
    EXPECT_EQ(fills.size(), 15u);
    // The widened view at 1000 spans 950 to 1650. Row 8 ends at 900 and misses it, row 16 starts
    // at 1600 and is in; rows 9 to 16 add eight fills to the first seven.
    EXPECT_EQ(fills.count(8), 0u);
    EXPECT_EQ(fills.count(16), 1u);
    for (auto& [index, calls] : fills) EXPECT_EQ(calls, 1) << index;
}

TEST_F(ScrollFixture, AnEmptyEntryHidesItsItemWithoutFilling) {
    Build(0, 100);
    tool->setItem({"a", "", "c"}, Recorder());
    // The empty entry keeps its place: "c" is filled as index 2 and does not move up.
    EXPECT_EQ(fills, (std::map<int, int>{{0, 1}, {2, 1}}));
    EXPECT_FALSE(tool->items[1]->activeSelf());
    EXPECT_TRUE(tool->items[2]->activeSelf());
}

TEST_F(ScrollFixture, APoolLargerThanTheDataHidesTheSpareSlots) {
    Build(8, 120);
    tool->setItem(Entries(3), Recorder());
    EXPECT_EQ(fills, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    for (int k = 3; k < 8; ++k) {
        EXPECT_EQ(Slot(k)->id, "");
        EXPECT_FALSE(tool->items[k]->activeSelf());
    }
    // The null callback leaves the one from setItem in use, since e4 still reaches shown. Five
    // entries now occupy slots 0 to 4, so slot 5 stays hidden.
    tool->addItem({"e3", "e4"}, nullptr);  // new entries land in the slots now inside the data
    EXPECT_TRUE(tool->items[3]->activeSelf());
    EXPECT_EQ(shown[tool->items[4].Get()], "e4");
    EXPECT_FALSE(tool->items[5]->activeSelf());
}

TEST_F(ScrollFixture, AFastFlingRecyclesThePoolInEntryOrder) {
    Build(8, 120);
    const auto data = Entries(40);
    tool->setItem(data, Recorder());
    Frames(1);
    tool->scrollView->SetVelocity({0, 9000});
    Frames(240);  // the fling runs out against the end of the list
    ASSERT_LT(std::abs(tool->scrollView->velocity().y), 1.f);
    const float y = Content().localPosition().y;
    EXPECT_GT(y, 2000);

    // Sibling order is checked apart from position, because a recycled slot has to move in both.
    std::vector<int> order;
    for (eng::Transform* ch : tool->itemsContent->transform().children())
        order.push_back(ch->gameObject().GetComponent<ScrollViewItem>()->index);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));  // top to bottom
    // With the content at 4200, for example, this gives row 35, and the five rows 35 to 39 sit in
    // slots 3 to 7.
    const int firstVisible = int(y / 120);
    for (int k = 0; k < 8; ++k) {
        ScrollViewItem* s = Slot(k);
        // A slot moves by whole pool lengths, so slot 3 may hold row 3, 11 or 19 but never row 4.
        EXPECT_EQ((s->index - k) % 8, 0) << k;
        EXPECT_NEAR(s->transform().localPosition().y, -120.f * float(s->index), 1e-3);
    }
    // Every row in the view is shown by one slot, filled with its own entry.
    for (int row = firstVisible; row < firstVisible + 5 && row < 40; ++row) {
        ScrollViewItem* s = Slot(row % 8);
        EXPECT_EQ(s->index, row);
        EXPECT_TRUE(s->gameObject().activeSelf());
        EXPECT_EQ(shown[&s->gameObject()], data[size_t(row)]);
    }
}

TEST_F(ScrollFixture, DirectToIndexMovesTheContentAtOnce) {
    Build(8, 120);
    tool->setItem(Entries(40), Recorder());
    // The view now spans 600 to 1200 and needs rows 5 to 9, while the pool began on rows 0 to 7.
    // Slot 0 therefore moves one pool length, from row 0 to row 8.
    tool->DirectToIndex(5);
    EXPECT_FLOAT_EQ(Content().localPosition().y, 600);
    // The pass ran at once: the slots above the view took later entries.
    EXPECT_EQ(Slot(0)->index, 8);
}

TEST_F(ScrollFixture, SettingItemsAgainReplacesTheOldOnes) {
    Build(0, 100);
    tool->setItem(Entries(5), Recorder());
    // Handles turn false once their object is destroyed, where raw pointers would dangle. The
    // frame run after the second setItem lets the destruction take effect before they are read.
    std::vector<eng::Handle<eng::GameObject>> first;
    for (auto& [k, h] : tool->items) first.push_back(h);
    tool->setItem(Entries(2), Recorder());
    Frames(1);
    for (auto& h : first) EXPECT_FALSE(h);
    EXPECT_EQ(tool->itemsContent->transform().childCount(), 2);
}
