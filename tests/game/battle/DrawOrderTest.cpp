#include <algorithm>
#include <vector>

#include "BattleFieldFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/battle/Bullet.h"
#include "game/battle/Defender.h"
#include "game/battle/DefenderEgg.h"
#include "game/battle/Enemy.h"
#include "game/battle/HealthBar.h"
#include "game/state/PlayerSettings.h"

using battletest::BattleFieldFixture;

namespace {

struct DrawOrderTest : BattleFieldFixture {
    static std::vector<eng::WorldRenderer*> Renderers(const eng::GameObject& go) {
        std::vector<eng::WorldRenderer*> out;
        go.GetComponentsInChildren(out, false);
        return out;
    }
    // The enemy's drawn pieces besides its body and health bar: the hit effects shown on it.
    static std::vector<eng::WorldRenderer*> HitEffects(Enemy& e) {
        std::vector<eng::WorldRenderer*> out;
        const eng::WorldRenderer* body = e.ske->GetRenderer();
        const eng::GameObject& bar = e.healthBar->gameObject();
        for (eng::WorldRenderer* r : Renderers(e.gameObject())) {
            bool inBar = false;
            for (const eng::Transform* t = &r->transform(); t && !inBar; t = t->parent())
                inBar = &t->gameObject() == &bar;
            if (r != body && !inBar) out.push_back(r);
        }
        return out;
    }
};

// Body, then its health bar, then the hits on it; every unit's level label above them all;
// an egg at its unit's own depth, under the label.
TEST_F(DrawOrderTest, HitsDrawInFrontOfTheEnemyAndFollowItAsItWalks) {
    gp->defenderManager->CreateDefenderBuy(1, false);
    Defender* unit = gp->defenderManager->DefenderAt(0);
    ASSERT_NE(unit, nullptr);
    Frames(1);
    ASSERT_TRUE(unit->spEgg && unit->spEgg->gameObject().activeInHierarchy());
    const eng::TextRenderer* label = unit->labelLevel.Get();
    ASSERT_NE(label, nullptr);
    for (eng::WorldRenderer* r : Renderers(unit->spEgg->gameObject())) {
        EXPECT_EQ(r->sortingOrder, unit->sortingOrder());
        EXPECT_LT(r->sortingOrder, label->sortingOrder);
    }
    unit->gameObject().SendMessage("OnClick");  // hatch
    Frames(90);
    ASSERT_TRUE(unit->IsActive());

    Enemy* e = spawner->CreateEnemy(1, false);
    e->hp = BigInteger::Pow(10, 30);  // lives through every hit of the test
    const eng::SpriteRenderer* body = e->ske->GetRenderer();
    int checkedFrames = 0;
    std::vector<eng::WorldRenderer*> before;
    for (int i = 0; i < 600 && checkedFrames < 10; ++i) {
        Frames(1);
        const auto hits = HitEffects(*e);
        for (const eng::WorldRenderer* r : Renderers(e->healthBar->gameObject())) {
            EXPECT_EQ(r->sortingLayerName, body->sortingLayerName);
            EXPECT_EQ(r->sortingOrder, body->sortingOrder + 1);
        }
        for (eng::WorldRenderer* r : hits) {
            EXPECT_EQ(r->sortingLayerName, body->sortingLayerName);
            EXPECT_GT(r->sortingOrder, body->sortingOrder);
            EXPECT_LT(r->sortingOrder, label->sortingOrder);
            // Placed in the frame of the hit, then kept over the body as the enemy walks on.
            if (std::find(before.begin(), before.end(), r) != before.end()) {
                EXPECT_EQ(r->sortingOrder, body->sortingOrder + Bullet::kHitEffectLift);
                ++checkedFrames;
            }
        }
        before = hits;
    }
    EXPECT_EQ(checkedFrames, 10) << "no hit effect showed on the enemy";
    EXPECT_EQ(label->sortingLayerName, body->sortingLayerName);
}

TEST_F(DrawOrderTest, ShotsAreTintedBySkillKind) {
    const eng::Color plain = Bullet::ShotColor(0);
    std::vector<eng::Color> seen{plain};
    for (int skill = 1; skill <= 3; ++skill) {
        const eng::Color c = Bullet::ShotColor(skill);
        for (const eng::Color& other : seen) EXPECT_NE(c, other) << "skill " << skill;
        seen.push_back(c);
    }
    EXPECT_EQ(Bullet::ShotColor(99), plain);
}

// Colour-blind marks: the skills keep apart by the glow's shape and the row's glyph, not only
// by colour, and the palette drops the red beside green.
TEST_F(DrawOrderTest, ColourBlindMarksGiveEachSkillItsOwnShape) {
    EXPECT_EQ(Bullet::SkillMark(1), "");
    const std::string round = Bullet::GlowArt(0);
    EXPECT_EQ(Bullet::GlowArt(1), round);
    const eng::Color usualSlow = Bullet::ShotColor(1);
    PlayerSettings::setColorblind(true);
    std::vector<std::string> shapes{round}, marks{""};
    for (int skill = 1; skill <= 3; ++skill) {
        const std::string art = Bullet::GlowArt(skill), mark = Bullet::SkillMark(skill);
        EXPECT_EQ(std::count(shapes.begin(), shapes.end(), art), 0) << "skill " << skill;
        EXPECT_EQ(std::count(marks.begin(), marks.end(), mark), 0) << "skill " << skill;
        shapes.push_back(art);
        marks.push_back(mark);
    }
    EXPECT_EQ(Bullet::SkillMark(0), "");
    EXPECT_NE(Bullet::ShotColor(1), usualSlow);
    PlayerSettings::setColorblind(false);
}

}  // namespace
