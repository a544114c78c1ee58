/*
 * Runs each defender in the table through its whole life with the shipped templates: bought,
 * hatched, shooting one sturdy enemy, then thrown away. The units take turns on cell 0, so each
 * round must free that cell before the next begins. Any error logged along the way fails the test
 * at the end.
 */
#include "BattleFixture.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/render/TextRenderer.h"
#include "game/battle/RegisterBattleField.h"

using namespace battletest;

namespace {

// The shipped unit, egg and hint templates instead of the stand-ins.
struct ShippedTemplatesTest : BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        eng::RegisterAnimComponents();
        RegisterBattleFieldComponents();
        // Comes after the base set-up so that templates cached there are dropped; the counts are
        // reset last, so only errors from the test itself are counted.
        eng::TemplateLoader::ClearCache();
        eng::EngineLog::ResetCounts();
    }
};

TEST_F(ShippedTemplatesTest, EveryDefenderHatchesAndShoots) {
    for (const char* path : {"Defender/DefenderEgg", "Defender/labelLevel",
                             "UI/Component/FrenzyIcon", "UI/Component/fingerAnim"})
        EXPECT_NO_THROW(eng::TemplateLoader::Load(path)) << path;
    Board({0, 0, 0, 0, 0});
    mgr->SetFrenzyTime(1000);
    FakeEnemy* e = AddEnemy({0, 200, 0}, 1);
    e->hp = BigInteger::Pow(10, 80);  // outlives every level's hits
    for (const auto& [id, row] : MetaManager::defenderMetas()) {
        SCOPED_TRACE(row.prefab);
        mgr->CreateDefenderBuy(id, false);
        Defender* d = At(0);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->spEgg);
        ASSERT_NE(d->body->GetComponent<eng::SkeletonAnimation>(), nullptr);
        d->gameObject().SendMessage("OnClick");
        // Taken per unit, so a hit by an earlier one does not count; the new unit has 240 frames
        // to land its own.
        const int hits = e->hits;
        for (int i = 0; i < 240 && e->hits == hits; ++i) Frame();
        EXPECT_GT(e->hits, hits);
        ASSERT_TRUE(d->labelLevel);
        EXPECT_EQ(d->labelLevel->transform().localPosition().y, Defender::labelLocalY);
        d->gameObject().SendMessage("OnTouchDown");
        mgr->OnDragInTrash();
        Run(0.4f);
    }
    EXPECT_EQ(eng::EngineLog::ErrorCount(), 0);
}

}  // namespace
