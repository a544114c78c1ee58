/*
 * Plays merges on a test board and watches two things: the level labels of the units involved, and
 * the flash that appears where the merged unit stands. Merge puts two level-3 units on cells 0 and
 * 1, drags one onto the other and runs 0.45 s; Playing then finds the running effect under the
 * manager. Because the template and finished copies stay in the scene as inactive objects, the
 * same search also shows whether copies are reused. The last test checks the label's scale curve
 * on its own, without a board.
 */
#include <algorithm>
#include <vector>

#include "BattleFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/battle/MergeEffect.h"

using namespace battletest;

namespace {

struct MergeEffectTest : BattleFixture {
    static bool LabelShown(const Defender* d) {
        return d->labelLevel && d->labelLevel->gameObject().activeInHierarchy();
    }
    // Passing true includes inactive objects, so the hidden template and copies that have finished
    // are counted too; the reuse check at the end of the merge test depends on that.
    std::vector<MergeEffect*> Effects() const {
        std::vector<MergeEffect*> out;
        mgr->gameObject().GetComponentsInChildren(out, true);
        return out;
    }
    // Null means that no effect is both active and playing, which is how the loop below detects
    // the end.
    MergeEffect* Playing() const {
        for (MergeEffect* e : Effects())
            if (e->gameObject().activeInHierarchy() && e->playing()) return e;
        return nullptr;
    }
    // Merges the two level-3 units on cells 0 and 1 and runs until the merged unit stands.
    Defender* Merge() {
        Board({3, 3, 0, 0, 0});
        Drag(0, 1);
        Run(0.45f);
        return At(1);
    }
};

TEST_F(MergeEffectTest, TheDraggedUnitHidesItsLabelUntilItIsLetGo) {
    Board({1, 1, 0, 0, 0});
    Defender* dragged = At(0);
    dragged->gameObject().SendMessage("OnTouchDown");
    EXPECT_FALSE(LabelShown(dragged));
    EXPECT_TRUE(LabelShown(At(1)));  // the cell under it keeps its own
    mgr->CallDragCancel();
    EXPECT_TRUE(LabelShown(dragged));

    Drag(0, 2);  // moved to an empty cell
    EXPECT_TRUE(LabelShown(At(2)));
    Defender* src = At(2);
    Defender* dst = At(1);
    Drag(2, 1);  // merged: neither old label shows while the two bump together
    Run(0.2f);
    EXPECT_FALSE(LabelShown(src));
    EXPECT_FALSE(LabelShown(dst));
}

TEST_F(MergeEffectTest, AMergeFlashesAndPopsTheNewLevelANewBestMore) {
    struct Case {
        int bestBefore;
        bool newBest;
    };
    // Both merges make a level 4. With a best of 10 that is nothing new; with a best of 3 it is a
    // new best, so the rays and the number show as well.
    for (const Case c : {Case{10, false}, Case{3, true}}) {
        SCOPED_TRACE(c.bestBefore);
        GameData::setMaxDefenderId(c.bestBefore);
        Defender* merged = Merge();
        ASSERT_NE(merged, nullptr);
        MergeEffect* fx = Playing();
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->newBest(), c.newBest);
        EXPECT_EQ(fx->rays->gameObject().activeSelf(), c.newBest);
        EXPECT_EQ(fx->number->gameObject().activeSelf(), c.newBest);
        EXPECT_EQ(fx->transform().position(), merged->transform().position());
        EXPECT_EQ(fx->rays->sortingOrder, merged->sortingOrder() - 1);  // behind the unit
        if (c.newBest) {
            EXPECT_EQ(fx->number->text, merged->labelLevel->text);
        }

        // Samples the label once per frame while the effect plays, to catch the peak of the pop;
        // the limit of 90 frames ends the loop even if the effect never does.
        float biggest = 0;
        for (int i = 0; i < 90 && Playing(); ++i) {
            biggest = std::max(biggest, merged->labelLevel->transform().localScale().x);
            Frame();
        }
        EXPECT_EQ(Playing(), nullptr) << "the effect ends";
        EXPECT_GT(biggest, 1.3f);
        EXPECT_EQ(merged->labelLevel->transform().localScale().x, 1.f);
        EXPECT_TRUE(LabelShown(merged));
    }
    EXPECT_EQ(Effects().size(), 2u) << "the hidden template and one copy, reused";
}

TEST_F(MergeEffectTest, TheLabelPopRisesHigherForANewBestAndSettles) {
    EXPECT_GT(MergeEffect::LabelScale(0.14f, true), MergeEffect::LabelScale(0.14f, false));
    for (bool best : {false, true}) {
        // The scale is exactly 1 at both ends and before the start, so the label neither jumps
        // when the pop begins nor stays enlarged after it.
        EXPECT_EQ(MergeEffect::LabelScale(0, best), 1.f);
        EXPECT_EQ(MergeEffect::LabelScale(MergeEffect::kLabelPopTime, best), 1.f);
        EXPECT_EQ(MergeEffect::LabelScale(-1, best), 1.f);
    }
}

}  // namespace
