/*
 * Checks the badge that marks a defender's level tier in colour-blind mode. Levels repeat over ten
 * tiers, and the tier picks the badge's art. The tests place units through the defender manager,
 * switch PlayerSettings and then read the unit's TierMark and its sprite renderer. They follow the
 * badge through a drag and through the egg stage, where it has to stay hidden whatever the setting
 * says.
 */
#include <set>
#include <string>

#include "BattleFieldFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/Resources.h"
#include "game/battle/Bullet.h"
#include "game/battle/Defender.h"
#include "game/battle/DefenderEgg.h"
#include "game/battle/TierMark.h"
#include "game/state/PlayerSettings.h"
#include "game/tables/DefenderMeta.h"
#include "game/tables/MetaManager.h"

using battletest::BattleFieldFixture;

namespace {

struct TierMarkTest : BattleFieldFixture {
    // Creates the unit and reads it back from the cell, so the result is null if no unit ended up
    // there.
    Defender* Place(int cell, int level) {
        gp->defenderManager->CreateDefenderInit(cell, level);
        return gp->defenderManager->DefenderAt(cell);
    }
    static const eng::SpriteRenderer* MarkSprite(const Defender& d) {
        const TierMark* mark = d.tierMark.Get();
        return mark ? mark->gameObject().GetComponent<eng::SpriteRenderer>() : nullptr;
    }
    // False both when the unit has no mark and when its mark is hidden.
    static bool Shown(const Defender& d) {
        const TierMark* mark = d.tierMark.Get();
        return mark && mark->Visible();
    }
};

TEST(TierMarkArt, TenTiersTenBadgesThatShip) {
    std::set<std::string> arts;
    for (int tier = 0; tier < TierMark::kTiers; ++tier) {
        const std::string art = TierMark::Art(tier);
        EXPECT_TRUE(eng::Resources::Locate(art, {".svg"})) << art;
        arts.insert(art);
    }
    // The set drops duplicates, so the sizes match only if no two tiers share an art name.
    EXPECT_EQ(arts.size(), size_t(TierMark::kTiers));
    EXPECT_EQ(TierMark::TierOf(0), -1);
}

TEST_F(TierMarkTest, EachUnitWearsTheBadgeOfItsLevelsTier) {
    PlayerSettings::setColorblind(true);
    const struct {
        // The tier is (level - 1) % 10: level 55 gives 54 % 10 = 4, and level 11 starts again at
        // 0.
        int level, tier;
    } cases[] = {{1, 0}, {2, 1}, {10, 9}, {11, 0}, {12, 1}, {55, 4}, {91, 0}, {100, 9}, {120, 9}};
    int cell = 0;
    for (const auto& c : cases) {
        // A unit already on the cell is removed, and a frame passes before the new one is placed.
        if (Defender* old = gp->defenderManager->DefenderAt(cell)) old->DestroyMe(false);
        Frames(1);
        Defender* d = Place(cell, c.level);
        ASSERT_NE(d, nullptr) << c.level;
        Frames(1);
        EXPECT_EQ(TierMark::TierOf(c.level), c.tier) << c.level;
        ASSERT_NE(MarkSprite(*d), nullptr) << c.level;
        EXPECT_TRUE(Shown(*d)) << c.level;
        EXPECT_EQ(MarkSprite(*d)->sprite, TierMark::Art(c.tier)) << c.level;
        // Over its own disc, in its layer, and clear of the level label below.
        const eng::SpriteRenderer* body = d->body->GetComponent<eng::SpriteRenderer>();
        EXPECT_EQ(MarkSprite(*d)->sortingLayerName, body->sortingLayerName);
        EXPECT_GT(MarkSprite(*d)->sortingOrder, body->sortingOrder);
        // The badge's position is taken as its centre, so half its height reaches the lower edge;
        // the label's top is taken as its position plus the font size.
        const float markBottom = d->tierMark->transform().position().y - MarkSprite(*d)->size.y / 2;
        const float labelTop = d->labelLevel->transform().position().y + d->labelLevel->fontSize;
        EXPECT_GT(markBottom, labelTop) << c.level;
        cell = (cell + 1) % 12;
    }
}

TEST_F(TierMarkTest, SwitchingTheSettingShowsAndHidesBadgesAndSkillMarksAtOnce) {
    // Takes the first defender in the table that has a skill; 0 stands for none found, which the
    // assertion below catches.
    int skilled = 0;
    for (const auto& [id, meta] : MetaManager::defenderMetas())
        if (meta.skill != DefenderMeta::SkillNone && !skilled) skilled = id;
    ASSERT_GT(skilled, 0);
    Defender* plain = Place(0, 1);
    Defender* skill = Place(1, skilled);
    Frames(1);
    EXPECT_FALSE(Shown(*plain));
    EXPECT_FALSE(Shown(*skill));
    const std::string usualLabel = skill->labelLevel->text;

    PlayerSettings::setColorblind(true);
    // No frame runs between the switch and these checks, so the setter itself has to update units
    // already on the field.
    EXPECT_TRUE(Shown(*plain));
    EXPECT_TRUE(Shown(*skill));
    EXPECT_EQ(skill->labelLevel->text, Bullet::SkillMark(skill->meta->skill) + usualLabel);
    EXPECT_NE(skill->labelLevel->text, usualLabel);

    PlayerSettings::setColorblind(false);
    EXPECT_FALSE(Shown(*plain));
    EXPECT_FALSE(Shown(*skill));
    EXPECT_EQ(skill->labelLevel->text, usualLabel);
}

TEST_F(TierMarkTest, TheBadgeFollowsADragAndWaitsForAnEggToHatch) {
    PlayerSettings::setColorblind(true);
    Defender* d = Place(0, 7);
    Frames(1);
    d->OnTouchDown();
    Frames(1);
    EXPECT_TRUE(Shown(*d)) << "kept while dragged, unlike the label";
    EXPECT_EQ(MarkSprite(*d)->sortingLayerName, "before");
    d->OnDragCancel();
    EXPECT_EQ(MarkSprite(*d)->sortingLayerName, "sprite");

    // The purchase chooses the cell itself, so the loop searches for id 3. The dragged unit has id
    // 7 and can't be mistaken for it.
    gp->defenderManager->CreateDefenderBuy(3, false);
    Defender* egg = nullptr;
    for (int cell = 0; cell < 12 && !egg; ++cell)
        if (Defender* u = gp->defenderManager->DefenderAt(cell); u && u->id == 3) egg = u;
    ASSERT_NE(egg, nullptr);
    Frames(1);
    ASSERT_TRUE(egg->spEgg && egg->spEgg->gameObject().activeInHierarchy());
    EXPECT_FALSE(Shown(*egg));
    PlayerSettings::setColorblind(false);
    PlayerSettings::setColorblind(true);
    EXPECT_FALSE(Shown(*egg)) << "switching the setting keeps it in the egg";
    egg->gameObject().SendMessage("OnClick");
    // Hatching takes time after the click, so the badge is checked only once these frames have run
    // and the unit is active.
    Frames(90);
    ASSERT_TRUE(egg->IsActive());
    EXPECT_TRUE(Shown(*egg));
    // Level 3 belongs to tier (3 - 1) % 10 = 2.
    EXPECT_EQ(MarkSprite(*egg)->sprite, TierMark::Art(2));
}

}  // namespace
