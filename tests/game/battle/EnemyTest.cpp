/*
 * Drives single enemies through spawning, damage, slowing, death and the end of the path, stepping
 * the battlefield frame by frame at 60 frames a second and reading the state in between. Timing
 * checks therefore count frames on either side of a limit. The later tests kill an enemy, or let a
 * coin pop-up play out, and spawn again: the same object must come back from its pool looking new,
 * while handles to its earlier life stay empty. Wave results go to a counter instead of a result
 * screen.
 */
#include "BattleFieldFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/SpriteFill.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/GameWiring.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySke.h"
#include "game/battle/GameManager.h"
#include "game/battle/GameObjectPool.h"
#include "game/battle/GameObjectPoolItem.h"
#include "game/battle/HealthBar.h"
#include "game/state/UserData.h"
#include "game/tables/EnemyMeta.h"
#include "game/ui/CoinsAnim.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/UIRoot.h"

using battletest::BattleFieldFixture;

namespace {

struct EnemyTest : BattleFieldFixture {
    int waveEnds = 0;
    void SetUp() override {
        BattleFieldFixture::SetUp();
        // The continuation passed as the last argument is dropped, so a finished wave only adds to
        // the count and the test decides what happens next.
        GamePlay::hooks().showGameResult = [this](int, const std::string&, std::function<void()>) {
            waveEnds++;
        };
    }
    // Enemy 1: 10 health, pays 5 before multipliers.
    Enemy* Spawn(int id = 1) {
        Enemy* e = spawner->CreateEnemy(id, false);
        // One frame passes before the enemy is handed back, so each test sees it one frame into
        // its walk, not at the moment of creation.
        Frames(1);
        return e;
    }
    float Bar(Enemy* e) { return e->healthBar->fillAmount(); }
};

TEST_F(EnemyTest, StartsAtTheSpawnPointSmallAndWithAFullGreenBar) {
    Enemy* e = Spawn();
    GameManager* gm = gp->gameManager();
    EXPECT_EQ(e->pathId, 1);
    // Enemy 1 walks 60 units a second, so the frame already run in Spawn moves it by about 1,
    // inside the tolerance of 2.
    EXPECT_NEAR(e->transform().position().y, gm->m_PathNodes[0]->transform().position().y, 2);
    EXPECT_EQ(e->skeParent->transform().localScale().x, Enemy::kSmallScale);
    EXPECT_FLOAT_EQ(Bar(e), 1.f);
    EXPECT_EQ(e->healthBar->color(), HealthBar::kFullColor);
    EXPECT_EQ(e->dske->CurrentAnimation(), EnemySke::kWalk);
    EXPECT_EQ(e->ske->GetRenderer()->sortingLayerName, "sprite");
}

TEST_F(EnemyTest, KillPaysDoubleTheMoneyAfterATenthOfASecond) {
    struct Case {
        bool tripleLoot;
        int paid;
    };
    // The base pay of 5 is doubled to 10 for a kill, and the loot bonus triples that to 30. The
    // bonus is added in the second round only, because it would still be there for a plain round
    // run after it.
    for (const Case c : {Case{false, 10}, Case{true, 30}}) {
        if (c.tripleLoot) UserData::addUserLootTimes();
        GameData::setCoin(0);
        // The kill count runs on from one case to the next, so it is compared with its value
        // before this spawn.
        const int killsBefore = GamePlay::kills();
        Enemy* e = Spawn();
        e->GetDamage(3, false);
        EXPECT_NEAR(Bar(e), 0.7f, 1e-6);
        e->GetDamage(7, false);  // exactly the rest: health 0 is dead
        EXPECT_FALSE(e->IsActive());
        EXPECT_EQ(e->dske->CurrentAnimation(), EnemySke::kDie);
        EXPECT_FALSE(e->healthBar->gameObject().activeSelf());
        EXPECT_EQ(GamePlay::kills(), killsBefore + 1);
        e->GetDamage(100, false);  // a late bullet changes nothing
        Frames(5);                 // 0.083 s
        EXPECT_EQ(GameData::getCoin(), BigInteger(0));
        // Seven frames since the kill make 0.117 s, just past the tenth of a second that five
        // frames (0.083 s) had not reached.
        Frames(2);
        EXPECT_EQ(GameData::getCoin(), BigInteger(c.paid));
        eng::Handle<Enemy> h(e);
        Frames(60);  // the death has played
        EXPECT_FALSE(h);
        EXPECT_EQ(GameData::getCoin(), BigInteger(c.paid));  // paid once
    }
    // Each of the two cases kills the only enemy on the field, which ends the wave once; the late
    // hit of 100 must not end it again.
    EXPECT_EQ(waveEnds, 2);
}

TEST_F(EnemyTest, KillFloatsTheAmountOverTheMainScreen) {
    WireGame();
    UIRoot::CreateRoot(scene);
    GameMainWindow* main = GameMainWindow::Show();
    ASSERT_NE(main, nullptr);
    UserData::addUserLootTimes();
    Enemy* e = Spawn();
    e->GetDamage(10, false);
    eng::Transform* pop = main->transform().Find("coinEnemy");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Find("Text")->gameObject().GetComponent<eng::Text>()->text, "+30");
    // Over the bar: the canvas's world is the screen, the battle's is centred on it.
    const eng::Vec3 bar = e->healthBar->transform().position();
    // 568 is half of the 1136 high screen: a bar at battle height 0 has its pop-up at 568 on the
    // canvas, whose origin is at the bottom.
    EXPECT_NEAR(pop->position().y, bar.y + 568, 1);
    ASSERT_NE(pop->gameObject().GetComponent<CoinsAnim>(), nullptr);
}

TEST_F(EnemyTest, AFinishedCoinPopUpIsShownAgainAsNew) {
    WireGame();
    UIRoot::CreateRoot(scene);
    GameMainWindow* main = GameMainWindow::Show();
    ASSERT_NE(main, nullptr);
    auto popUp = [&] {
        eng::Transform* t = main->transform().Find("coinEnemy");
        return t && t->gameObject().activeSelf() ? &t->gameObject() : nullptr;
    };
    auto textOf = [](eng::GameObject* pop) {
        return pop->transform().Find("Text")->gameObject().GetComponent<eng::Text>();
    };
    // Counts the coin children that exist and those that are switched on, which tells reused coins
    // from newly made ones.
    auto coins = [](eng::GameObject* pop) {
        int made = 0, shown = 0;
        for (eng::Transform* ch : pop->transform().children())
            if (ch->gameObject().name() == "coin") {
                made++;
                shown += ch->gameObject().activeSelf();
            }
        return std::pair{made, shown};
    };
    Spawn()->GetDamage(10, false);
    eng::GameObject* first = popUp();
    ASSERT_NE(first, nullptr);
    // Alpha and scale are read before any frame runs, and again at the same moment of the second
    // showing, so whatever the animation did to them in between must have been undone.
    const float alpha = textOf(first)->alpha();
    const eng::Vec3 scale = first->transform().localScale();
    eng::Handle<eng::GameObject> old(first);
    Frames(110);  // played out
    // The handle empties though the object itself is kept for reuse: whoever held the first pop-up
    // must not reach the second through it.
    EXPECT_FALSE(old);
    EXPECT_EQ(popUp(), nullptr);

    UserData::addUserLootTimes();
    Spawn()->GetDamage(10, false);
    eng::GameObject* again = popUp();
    EXPECT_EQ(again, first);  // the kept one
    EXPECT_EQ(textOf(again)->text, "+30");
    EXPECT_EQ(textOf(again)->alpha(), alpha);
    EXPECT_EQ(again->transform().localScale(), scale);
    // Being the last child draws the pop-up over the rest of the main screen, as a newly added one
    // would be. A reused object left at its old place could end up under its siblings.
    EXPECT_EQ(again->transform().GetSiblingIndex(), int(main->transform().childCount()) - 1);
    Frames(20);  // both coins out, from the kept copies
    // Three coin children exist and two are shown. A larger first number would mean that the
    // second showing made coins instead of taking the kept ones.
    EXPECT_EQ(coins(again), (std::pair{3, 2}));
}

TEST_F(EnemyTest, HealthBarStepsInHundredthsAndTurnsRed) {
    Enemy* e = Spawn(2);      // 22 health
    e->GetDamage(15, false);  // 7 left: 31 %
    // 7 of 22 is 0.318, cut down to whole hundredths: 0.31, not the 0.32 that rounding would give.
    EXPECT_NEAR(Bar(e), 0.31f, 1e-6);
    const eng::Color c = e->healthBar->color();
    EXPECT_NEAR(c.r, 1, 1e-6);
    // Below half health red stays full and green is twice the fill: 2 x 0.31 = 0.62.
    EXPECT_NEAR(c.g, 0.62f, 1e-5);
    e->GetDamage(100, false);
    EXPECT_FLOAT_EQ(Bar(e), 0.f);
}

TEST_F(EnemyTest, FlinchOnlyWhenAskedAndNeverRestarted) {
    Enemy* e = Spawn(8);
    e->GetDamage(1, false);
    EXPECT_EQ(e->dske->CurrentAnimation(), EnemySke::kWalk);
    e->GetDamage(1, true);
    EXPECT_EQ(e->dske->CurrentAnimation(), EnemySke::kOff);
    Frames(12);  // 0.2 s into the 0.3 s flinch
    e->GetDamage(1, true);
    Frames(7);
    // 19 frames after the first flinch its 18 frames (0.3 s) are over. Had the hit at frame 12
    // restarted it, it would run to frame 30 and still show here.
    EXPECT_EQ(e->dske->CurrentAnimation(), EnemySke::kWalk);  // it was not restarted

    e->noOffAnim = true;
    e->GetDamage(1, true);
    EXPECT_EQ(e->dske->CurrentAnimation(), EnemySke::kWalk);
}

TEST_F(EnemyTest, SlowAndFreezeShareOneSecondAndTint) {
    Enemy* e = Spawn();
    // A copy by value, since the tint changes the material behind the pointer and the end of the
    // test compares against the untouched one.
    const eng::Material raw = *e->ske->GetMaterial();
    e->GetSlow();
    EXPECT_EQ(e->speedScale, 0.5f);
    EXPECT_EQ(e->ske->GetMaterial()->GetColor("_FillColor"), Enemy::slowColor);
    EXPECT_FLOAT_EQ(e->ske->GetMaterial()->GetFloat("_FillPhase"), 0.2f);
    Frames(30);
    e->GetFreeze();
    EXPECT_EQ(e->speedScale, 0.f);
    EXPECT_EQ(e->dske->timeScale(), 0.f);
    EXPECT_EQ(e->ske->GetMaterial()->GetColor("_FillColor"), Enemy::freezeColor);
    const eng::Vec3 frozenAt = e->transform().position();
    Frames(30);
    EXPECT_EQ(e->transform().position(), frozenAt);
    e->GetSlow();  // stays stopped, takes the slow tint, a fresh second
    EXPECT_EQ(e->speedScale, 0.f);
    EXPECT_EQ(e->ske->GetMaterial()->GetColor("_FillColor"), Enemy::slowColor);
    // The slow given at frame 60 restarts the second: after 59 more frames the enemy still stands,
    // after 61 it is free. Counted from the freeze at frame 30, it would have walked on at frame
    // 90.
    Frames(59);
    EXPECT_EQ(e->speedScale, 0.f);
    Frames(2);
    EXPECT_EQ(e->speedScale, 1.f);
    EXPECT_EQ(e->dske->timeScale(), 1.f);
    EXPECT_EQ(*e->ske->GetMaterial(), raw);
    const float walked = e->moveDistance;
    Frames(60);
    // After the effect it covers a full second's walk at table speed; the tolerance of 1.5 allows
    // for about one frame of movement.
    EXPECT_NEAR(e->moveDistance - walked, e->meta->speed, 1.5f);
}

TEST_F(EnemyTest, ReachingTheEndFailsTheWaveAndPaysNothing) {
    GameData::setCoin(0);
    Enemy* e = Spawn();
    eng::Handle<Enemy> h(e);
    const float length = gp->gameManager()->PathLength();
    const int frames = FramesUntil([&] { return !h; }, 60 * 120);
    ASSERT_GT(frames, 0);
    // A path of about 1800 units takes some 30 s at 60 units a second, well inside the limit of
    // 120 s given to the wait.
    EXPECT_NEAR(frames / 60.f, length / 60.f, 0.5f);  // enemy 1 walks 60 units a second
    EXPECT_TRUE(spawner->isFail);
    EXPECT_EQ(waveEnds, 1);
    Frames(10);
    EXPECT_EQ(GameData::getCoin(), BigInteger(0));
}

// What a walker looks like the moment it is handed out.
struct Look {
    // LookOf fills these by position, so a field added or moved here must be added or moved there
    // too.
    std::string hp;
    float speedScale, buffTime, moveDistance, timeScale, bar;
    int pathId, order;
    bool active, barShown;
    eng::Vec3 at, skeScale;
    eng::Material material;
    eng::Color barColor;
    std::string anim;
    bool operator==(const Look&) const = default;
};

// Takes everything by value, the material and the animation name included, so a look stays valid
// after its enemy has died and been reused. Looks compare exactly, floats too, so both must be
// taken the same number of frames after the spawn.
Look LookOf(Enemy& e) {
    eng::SpriteRenderer* body = e.ske->GetRenderer();
    return {e.hp.ToString(),
            e.speedScale,
            e.buffTime,
            e.moveDistance,
            e.dske->timeScale(),
            e.healthBar->fillAmount(),
            e.pathId,
            body->sortingOrder,
            e.IsActive(),
            e.healthBar->gameObject().activeSelf(),
            e.transform().position(),
            e.skeParent->transform().localScale(),
            *e.ske->GetMaterial(),
            e.healthBar->color(),
            std::string(e.dske->CurrentAnimation())};
}

TEST_F(EnemyTest, AKeptEnemyComesBackAsANewOne) {
    Enemy* first = Spawn();
    const Look fresh = LookOf(*first);
    Enemy* other = Spawn();
    eng::Handle<Enemy> old(first);
    eng::Handle<eng::GameObject> oldObject(&first->gameObject());
    // Slowed, frozen, flinching and walked on when it dies.
    Frames(30);
    first->GetSlow();
    first->GetFreeze();
    first->GetDamage(3, true);
    first->GetDamage(7, false);
    // Both handles must empty when the death ends, the component's and the object's, although the
    // object lives on in the spawner's pool.
    ASSERT_GT(FramesUntil([&] { return !old; }, 120), 0) << "the death ends within two seconds";
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(spawner->freeCount(), 1u);

    Enemy* again = Spawn();
    EXPECT_EQ(again, first);  // the kept one, not a new copy
    EXPECT_EQ(spawner->freeCount(), 0u);
    EXPECT_EQ(LookOf(*again), fresh);  // one frame in, as the new one was
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_FALSE(old) << "old handles must not see the new walker";
    // The animation driver points back at its enemy through a handle. Since old handles go empty
    // on reuse, this one has to be set anew or the driver would lose its enemy.
    EXPECT_EQ(again->dske->enemy.Get(), again);
    // Drawn over an older walker at the same height, as a new one would be.
    EXPECT_GT(again->ske->GetRenderer()->creationOrder(),
              other->ske->GetRenderer()->creationOrder());
    // Creation order settles which of two pieces at equal depth is on top, so a reused enemy needs
    // new numbers handed out in the original sequence: body first, then the bar's fill.
    EXPECT_GT(
        again->healthBar->fill()->gameObject().GetComponent<eng::SpriteRenderer>()->creationOrder(),
        again->ske->GetRenderer()->creationOrder());
    // It walks and pays like a new one.
    GameData::setCoin(0);
    Frames(30);
    EXPECT_GT(again->moveDistance, 0.f);
    again->GetDamage(10, false);
    Frames(10);
    EXPECT_EQ(GameData::getCoin(), BigInteger(10));
}

TEST_F(EnemyTest, HitEffectsOnAKeptEnemyGoBackToTheirPool) {
    // Any template serves as the effect; the pool copies it.
    eng::GameObject* flash = eng::TemplateLoader::Instantiate(scene, HealthBar::kTemplate);
    // The pool holds a single copy, so the free count of 1 further down proves that this very
    // effect came back.
    auto pool = GameObjectPool::Create(&gp->transform(), flash, 1);
    Enemy* e = Spawn();
    eng::GameObject* fx = pool->GetNode();
    ASSERT_NE(fx->GetComponent<GameObjectPoolItem>(), nullptr);
    fx->transform().SetParent(&e->transform());
    e->GetDamage(10, false);
    eng::Handle<Enemy> h(e);
    ASSERT_GT(FramesUntil([&] { return !h; }, 120), 0);
    // The effect hangs under the enemy when it dies. It must move back under the pool's root
    // before the enemy is put away, or it would be stored with the enemy and turn up on the next
    // walker.
    EXPECT_EQ(fx->transform().parent(), &pool->root()->transform());
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(pool->freeCount(), 1u);
    // The next walker from the kept one carries nothing over.
    Enemy* again = Spawn();
    ASSERT_EQ(again, e);
    for (eng::Transform* ch : again->transform().children()) EXPECT_NE(&ch->gameObject(), fx);
}

}  // namespace
