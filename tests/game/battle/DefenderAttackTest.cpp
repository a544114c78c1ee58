/*
 * Exercises a defender's attack from choosing a target to landing the shot, by stepping the battle
 * through time against fake enemies. All tests but the last put one unit on cell 0 through Unit,
 * add enemies at chosen distances and advance with Frame, Run or RunUntil. Results are read from
 * the unit's own fields and from counters on the fake enemy and fake skeleton. Those counters add
 * up over a test, so rate checks subtract a value taken earlier.
 */
#include "BattleFixture.h"
#include "game/battle/Bullet.h"
#include "game/core/TutorialStep.h"

using namespace battletest;

namespace {

struct AttackTest : BattleFixture {
    // Bullets stay children of the pool's root whether waiting or flying, so Made counts both and
    // Free just the waiting ones. Free(d) != Made(d) therefore means a shot is in the air.
    static int Made(Defender* d) { return d->bulletPool->root()->transform().childCount(); }
    static int Free(Defender* d) { return int(d->bulletPool->freeCount()); }
    // One active level-`id` defender on cell 0 (world origin).
    Defender* Unit(int id = 1) {
        Board({id, 0, 0, 0, 0});
        Defender* d = At(0);
        EXPECT_TRUE(d->IsActive());
        return d;
    }
};

TEST_F(AttackTest, TargetsFurthestInRangeEarlierOnTie) {
    Defender* d = Unit();
    FakeEnemy* a = AddEnemy({100, 0, 0}, 50);
    FakeEnemy* b = AddEnemy({0, 100, 0}, 50);  // same distance walked, made later
    AddEnemy({500, 0, 0}, 99);                 // out of range
    // Nearest and furthest along of all, yet it must lose because it is dead. The enemy at 500
    // loses too despite its 99, so being alive and in range outweighs progress.
    FakeEnemy* dead = AddEnemy({10, 0, 0}, 200);
    dead->alive = false;
    Frame();
    EXPECT_EQ(d->targetEnemy.Get(), a);
    a->alive = false;
    Frame();
    EXPECT_EQ(d->targetEnemy.Get(), b);
    // Just outside the range, while other tests here still hit from 390.
    b->gameObject().transform().SetPosition({0, 401, 0});
    Frame();
    EXPECT_EQ(d->targetEnemy.Get(), nullptr);
}

TEST_F(AttackTest, FacesItsTarget) {
    Defender* d = Unit();
    const eng::Vec3 right = d->skeOldScale;
    FakeEnemy* e = AddEnemy({-100, 0, 0}, 1);
    Run(0.1f);
    EXPECT_EQ(d->skeParent->transform().localScale(), d->skeOldScaleLeft);
    e->transform().SetPosition({100, 0, 0});
    Run(0.1f);
    EXPECT_EQ(d->skeParent->transform().localScale(), right);
}

TEST_F(AttackTest, FrenzyDoublesTheRateAndSpeedsTheAttackUp) {
    // Level 1 attacks once a second; its 0.8 s attack fits a plain interval but not a
    // frenzied one.
    Defender* d = Unit(1);
    ASSERT_FLOAT_EQ(d->meta->cd, 1.f);
    AddEnemy({100, 0, 0}, 1);
    FakeSkeleton* ske = SkeletonOf(d);
    Run(10.f);
    EXPECT_NEAR(ske->attacksStarted, 10, 1);

    mgr->SetFrenzyTime(100);
    const int before = ske->attacksStarted;
    float fastest = 0;
    for (int i = 0; i < 600; ++i) {
        Frame();
        if (ske->current == "attack") fastest = std::max(fastest, ske->timeScale);
    }
    EXPECT_NEAR(ske->attacksStarted - before, 20, 1);
    // Frenzy halves the 1 s interval to 0.5 s, and 0.8 / 0.5 = 1.6.
    EXPECT_FLOAT_EQ(fastest, 1.6f);

    struct Case {
        float length, cd;
        bool frenzy;
        float scale;
    };
    // The scale is length over interval, but not below 1: 1.5 s in a 1 s interval gives 1.5, while
    // 0.3 s in a frenzied 2 s interval would give 0.3 and stays at 1.
    for (const Case& c : {Case{0.8f, 1, true, 1.6f}, Case{0.8f, 1, false, 1},
                          Case{1.5f, 1, false, 1.5f}, Case{0.3f, 2, true, 1}})
        EXPECT_FLOAT_EQ(DefenderSke::AttackTimeScale(c.length, c.cd, c.frenzy), c.scale);
}

// Long frames must not slow the fire: 1 s is not a whole number of 0.3333 s steps, and a
// timer that dropped its overshoot would wait a fourth frame for every shot.
TEST_F(AttackTest, RateOfFireDoesNotDependOnTheFrameStep) {
    Defender* d = Unit(1);
    ASSERT_FLOAT_EQ(d->meta->cd, 1.f);
    AddEnemy({100, 0, 0}, 1);
    FakeSkeleton* ske = SkeletonOf(d);
    for (float dt : {1.f / 60, 0.05f, 0.3333f}) {
        const int before = ske->attacksStarted;
        Run(30.f, dt);
        // At 0.3333 s a dropped overshoot would mean a shot every 1.3332 s, about 22 in 30 s, well
        // outside the tolerance.
        EXPECT_NEAR(ske->attacksStarted - before, 30, 1) << "step " << dt;
    }
}

TEST_F(AttackTest, LeavingRangeKeepsOnlyTheTimer) {
    Defender* d = Unit(1);
    FakeEnemy* first = AddEnemy({100, 0, 0}, 1);
    FakeSkeleton* ske = SkeletonOf(d);
    Run(0.6f);
    EXPECT_EQ(ske->attacksStarted, 0);
    first->transform().SetPosition({1000, 0, 0});
    AddEnemy({0, -100, 0}, 0);
    Run(0.3f);
    EXPECT_EQ(ske->attacksStarted, 0);
    // 0.6 s on the first target plus 0.3 s on the second makes about 0.9 s. A timer restarted by
    // the change of target would show 0.3 s, and the attack would not come at 1.05 s below.
    EXPECT_GT(d->attackIntervalDt, 0.85f);
    Run(0.15f);
    EXPECT_EQ(ske->attacksStarted, 1);
}

TEST_F(AttackTest, ShotsHomeInAndHit) {
    Defender* d = Unit(1);
    FakeEnemy* e = AddEnemy({0, 300, 0}, 1);
    // Attack at 1 s, shot 0.4 s into it, 270 units of flight at 750 a second.
    Run(1.7f);
    // The hit is due at 1 + 0.4 + 270 / 750 = 1.76 s, between this check at 1.7 s and the next at
    // 1.8 s.
    EXPECT_EQ(e->hits, 0);
    Run(0.1f);
    EXPECT_EQ(e->hits, 1);
    EXPECT_EQ(e->flinches, 1);
    EXPECT_EQ(e->hp, BigInteger(1000000) - d->meta->power);
    EXPECT_EQ(Made(d), 1);  // the bullet made in advance, reused
    Run(1.f);
    EXPECT_EQ(e->hits, 2);
    EXPECT_EQ(Made(d), 1);
}

TEST_F(AttackTest, TargetGoneBeforeTheShotFiresNothing) {
    Defender* d = Unit(1);
    FakeEnemy* e = AddEnemy({0, 300, 0}, 1);
    FakeSkeleton* ske = SkeletonOf(d);
    ASSERT_TRUE(RunUntil([&] { return ske->attacksStarted > 0; }));
    e->alive = false;  // dies before "AttackShoot"
    Run(1.f);
    EXPECT_EQ(e->hits, 0);
    // The 0.8 s attack has run out by now, and with no living target no other one starts.
    EXPECT_EQ(ske->current, "normal");
    EXPECT_EQ(Free(d), Made(d));
}

TEST_F(AttackTest, BulletsToALeavingEnemyVanishWithoutEffect) {
    Defender* d = Unit(1);
    FakeEnemy* e = AddEnemy({0, 390, 0}, 1);  // about half a second of flight
    FakeSkeleton* ske = SkeletonOf(d);
    ASSERT_TRUE(RunUntil([&] { return Free(d) != Made(d) && ske->attacksStarted > 0; }));
    // Inactive but still alive, unlike an enemy that was killed.
    e->gameObject().SetActive(false);  // reached the end of the path
    Frame();
    EXPECT_EQ(e->hits, 0);
    EXPECT_EQ(Free(d), Made(d));
    int effects = 0;
    engine->scene().ForEach([&](eng::GameObject& go) {
        if (go.name() == "effect" && go.activeSelf()) effects++;
    });
    EXPECT_EQ(effects, 0);
}

TEST_F(AttackTest, SkillsTriggerOnHit) {
    struct Case {
        int id;
        // A pointer to member lets each row name the counter its skill must raise.
        int FakeEnemy::*counter;
        int extraHits;
    };
    for (const Case& c : {Case{2, &FakeEnemy::slows, 0}, Case{3, &FakeEnemy::doubles, 1},
                          Case{4, &FakeEnemy::freezes, 0}}) {
        SCOPED_TRACE(c.id);
        Defender* d = Unit(c.id);
        FakeEnemy* e = AddEnemy({0, 100, 0}, 1);
        ASSERT_TRUE(RunUntil([&] { return e->hits > 0; }));
        EXPECT_EQ(e->*c.counter, 1);
        EXPECT_EQ(e->hits, 1 + c.extraHits);
        EXPECT_EQ(e->flinches, 1);
        // The next case reuses cell 0 and the same scene, so this enemy must stop being a target
        // and the unit must go first.
        e->alive = false;
        d->DestroyMe(false);
        Frame();
    }
}

TEST_F(AttackTest, DoubleHitOnAWeakEnemyKillsOnceAndStillShowsTheEffect) {
    Unit(3);
    FakeEnemy* e = AddEnemy({0, 100, 0}, 1);
    e->hp = 1;
    ASSERT_TRUE(RunUntil([&] { return !e->alive; }));
    EXPECT_EQ(e->hits, 1);  // the second hit met a dead enemy
    EXPECT_EQ(e->doubles, 1);
}

TEST_F(AttackTest, DestroyTakesFlyingBulletsAlong) {
    Defender* d = Unit(1);
    AddEnemy({0, 390, 0}, 1);
    ASSERT_TRUE(RunUntil([&] { return Free(d) != Made(d); }));
    // A handle turns false once its object is destroyed, so it can be tested after the pool is
    // gone.
    eng::Handle<eng::GameObject> pool(d->bulletPool->root());
    d->DestroyMe(false);
    Frame();
    EXPECT_FALSE(pool);
    EXPECT_EQ(mgr->bulletParent->transform().childCount(), 0);
}

TEST_F(AttackTest, OnlyCellOneMovesDuringTutorialStepThree) {
    Board({1, 2, 0, 0, 0});
    GameData::setNoviceGuideID(TutorialStep::Merge);
    At(0)->gameObject().SendMessage("OnTouchDown");
    EXPECT_FALSE(At(0)->onDrag);
    At(1)->gameObject().SendMessage("OnTouchDown");
    EXPECT_TRUE(At(1)->onDrag);
    EXPECT_EQ(mgr->selectDefenderIndex, 1);
}

}  // namespace
