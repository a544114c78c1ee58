#include <sstream>

#include "BattleFixture.h"
#include "engine/render/TextRenderer.h"

using namespace battletest;

namespace {

struct ReuseTest : BattleFixture {
    // What a unit shows and will do, told apart from where it stands.
    std::string Describe(Defender* d) {
        std::ostringstream s;
        const eng::Transform& t = d->transform();
        s << "active " << d->IsActive() << " drag " << d->onDrag << " frenzy " << d->frenzy
          << " timer " << d->attackIntervalDt << " targets " << d->targetEnemy.IsNull()
          << d->attackShootEnemy.IsNull() << " on anchor "
          << (t.parent() == &mgr->gridAnchors[size_t(d->index)]->transform()) << " at "
          << t.localPosition().x << ',' << t.localPosition().y << " scale " << t.localScale().x
          << " body scale " << d->skeParent->transform().localScale().x << ','
          << d->skeParent->transform().localScale().y << " order "
          << (d->sortingOrder() == int(std::trunc(-t.position().y)));
        eng::TextRenderer* label = d->labelLevel.Get();
        s << " label " << (label && label->gameObject().activeSelf()) << ' '
          << (label ? label->text : "") << ' ' << (label ? label->transform().localScale().x : 0)
          << ' ' << (label ? label->sortingLayerName : "") << ' '
          << (label ? label->sortingOrder - d->sortingOrder() : 0);
        eng::GameObject* flame = d->frenzyIcon.Get();
        DefenderEgg* egg = d->spEgg.Get();
        s << " flame " << (flame && flame->activeSelf()) << " egg "
          << (egg && egg->gameObject().activeSelf());
        FakeSkeleton* ske = SkeletonOf(d);
        s << " playing " << ske->current << ' ' << ske->loop << ' ' << ske->t << ' '
          << ske->timeScale;
        if (DefenderSke* driver = d->dske.Get())
            s << " driver " << driver->attackTrigger << (driver->defender.Get() == d);
        s << " bullets " << d->bulletPool->freeCount();
        return s.str();
    }
};

TEST_F(ReuseTest, AUnitKeptFromAMergeStartsAndFightsAsANewOne) {
    Board({3, 3, 0, 0, 0, 0, 0, 0});
    eng::GameObject* first = &At(0)->gameObject();
    eng::GameObject* second = &At(1)->gameObject();
    eng::Handle<eng::TextRenderer> oldLabel(At(0)->labelLevel.Get());
    // A life that leaves marks: frenzy and its flame, attacks, shots in flight, a drag.
    mgr->SetFrenzyTime(0.5f);
    AddEnemy({150, 0, 0}, 1);
    Run(1.f);
    ASSERT_GT(SkeletonOf(At(0))->attacksStarted, 0);
    Drag(0, 1);
    Run(0.5f);
    EXPECT_EQ(mgr->keptCount(), 2u);
    EXPECT_FALSE(oldLabel);  // a merge effect holding it lets go

    mgr->CreateDefenderInit(5, 3);
    mgr->CreateDefenderInit(6, 3);
    mgr->CreateDefenderInit(7, 3);  // none kept any more: a new one
    EXPECT_EQ(mgr->keptCount(), 0u);
    Defender* reused = At(5);
    Defender* fresh = At(7);
    EXPECT_TRUE(&reused->gameObject() == first || &reused->gameObject() == second);
    EXPECT_NE(&fresh->gameObject(), first);
    EXPECT_NE(&fresh->gameObject(), second);
    Frame();  // a new unit starts on its first frame
    EXPECT_EQ(Describe(reused), Describe(fresh));

    // Both stand 100 from a new enemy: they shoot alike.
    enemies.clear();
    AddEnemy({200, -100, 0}, 1);
    // The fake skeleton counts the attacks of every life.
    const int before = SkeletonOf(reused)->attacksStarted;
    EXPECT_EQ(SkeletonOf(fresh)->attacksStarted, 0);
    Run(3.f);
    EXPECT_GT(SkeletonOf(fresh)->attacksStarted, 1);
    EXPECT_EQ(SkeletonOf(reused)->attacksStarted - before, SkeletonOf(fresh)->attacksStarted);
    EXPECT_EQ(reused->bulletPool->root()->transform().childCount(),
              fresh->bulletPool->root()->transform().childCount());
}

TEST_F(ReuseTest, TimersAndTweensOfTheOldLifeDoNotReachTheNext) {
    Board({0, 0, 0, 0, 0});
    // Bought without an egg: it grows in for 0.2 s, then fights. It goes at once.
    mgr->CreateDefenderBuy(2, true);
    Defender* d = At(0);
    eng::Handle<Defender> old(d);
    eng::GameObject* obj = &d->gameObject();
    d->DestroyMe(false);
    mgr->defenders.erase(0);
    GameData::TrashDefender(0);
    EXPECT_FALSE(old);
    // Bought again, with an egg, which hatches 3 s on.
    mgr->CreateDefenderBuy(2, false);
    ASSERT_EQ(&At(0)->gameObject(), obj);
    Run(0.4f);
    EXPECT_FALSE(At(0)->IsActive());
    EXPECT_EQ(At(0)->skeParent->transform().localScale().x, 0);

    // Thrown away before it hatches: its hatch timer must not hatch the next one early.
    mgr->selectDefenderIndex = 0;
    mgr->OnDragInTrash();
    Run(0.5f);
    mgr->CreateDefenderBuy(2, false);
    ASSERT_EQ(&At(0)->gameObject(), obj);
    Run(3.2f);  // 4.1 s after the first egg: that one would have hatched by 3.8 s
    EXPECT_FALSE(At(0)->IsActive());
    Run(1.f);
    EXPECT_TRUE(At(0)->IsActive());
}

TEST_F(ReuseTest, KeepsAFewAndDestroysTheOldest) {
    Board({0, 0, 0, 0, 0});
    const int n = int(DefenderManager::maxKept) + 2;
    for (int level = 1; level <= n; ++level) {
        mgr->CreateDefenderInit(0, level);
        At(0)->DestroyMe(false);
        mgr->defenders.erase(0);
    }
    Frame();
    EXPECT_EQ(mgr->keptCount(), DefenderManager::maxKept);
    EXPECT_EQ(mgr->transform().Find("_KeptDefenders")->childCount(), int(DefenderManager::maxKept));
    // Levels 1 and 2 left first and were dropped: a new one is made, nothing taken.
    mgr->CreateDefenderInit(0, 1);
    EXPECT_EQ(mgr->keptCount(), DefenderManager::maxKept);
    mgr->CreateDefenderInit(1, 3);
    EXPECT_EQ(mgr->keptCount(), DefenderManager::maxKept - 1);
}

}  // namespace
