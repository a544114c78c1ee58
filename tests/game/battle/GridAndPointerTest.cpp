/*
 * Covers what the player touches on the battlefield: grid cells and their locks, the enemy path,
 * the camera's fit to the screen, and how presses find their target. Cell and pointer tests send a
 * press and a release at screen points worked out from world positions, so they pass through the
 * same picking as real touches. What an object receives is written to a shared log, whose order is
 * checked as well as its content.
 */
#include <vector>

#include "BattleFieldFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleCollider.h"
#include "game/battle/GameManager.h"
#include "game/battle/MapGrid.h"
#include "game/tables/GameConstance.h"
#include "game/ui/UIRoot.h"

using battletest::BattleFieldFixture;

namespace {

// Writes each pointer message it gets, with its object's name, to a log shared by all recorders.
// The log must be set before the first message, as the pointer is used unchecked.
struct Recorder : eng::Component {
    std::vector<std::string>* log = nullptr;
    void Down() { log->push_back(gameObject().name() + ":down"); }
    void Up() { log->push_back(gameObject().name() + ":up"); }
    void Click() { log->push_back(gameObject().name() + ":click"); }
    eng::MessageTable Messages() const override {
        static const eng::MessageEntry t[] = {eng::Msg<&Recorder::Down>("OnTouchDown"),
                                              eng::Msg<&Recorder::Up>("OnTouchUp"),
                                              eng::Msg<&Recorder::Click>("OnClick")};
        return t;
    }
};

struct GridTest : BattleFieldFixture {
    MapGrid* Cell(int i) { return gp->defenderManager->grids[size_t(i)].Get(); }
    eng::Vec2 CellScreen(int i) { return ScreenOf(Cell(i)->transform().position().xy()); }
    // A press and a release on the same spot make a click, which is what a cell answers to.
    void Tap(int cell) {
        Press(CellScreen(cell));
        Release(CellScreen(cell));
    }
};

TEST_F(GridTest, FreshPlayerSeesSevenLocksWithShortPrices) {
    gp->EnterGame();
    const std::vector<std::string> prices = {"100",  "1,500", "10,560", "73,785",
                                             "344K", "1.76M", "3.06M"};
    // Cells 0 to 4 start open and 5 to 11 are locked. Prices are looked up at i - 5, so the list
    // needs one entry for every locked cell.
    for (int i = 0; i < GameConstance::gridCount; ++i) {
        MapGrid* g = Cell(i);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->index, i);
        EXPECT_EQ(g->spLock->activeSelf(), i >= 5) << i;
        if (i >= 5) {
            EXPECT_EQ(g->labelLock->text, prices[size_t(i - 5)]);
        }
    }
}

TEST_F(GridTest, PathIsLinkedAndAsLongAsTheBalanceAssumes) {
    GameManager* gm = gp->gameManager();
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->IsPathLinked());
    EXPECT_EQ(gm->m_PathNodes.back()->gameObject().name(), PathNode::kEndName);
    EXPECT_NEAR(gm->PathLength(), 1800, 50);
    // Rebuilding from the tags gives the stored path back.
    const auto stored = gm->m_PathNodes;
    gm->BuildPath();
    EXPECT_EQ(gm->m_PathNodes, stored);
}

TEST_F(GridTest, UnlockNeedsThePriceAndTakesExactlyIt) {
    gp->EnterGame();
    // One short of cell 5's price of 100: nothing may be taken and the cell stays locked. A stored
    // id of -1 means locked, 0 means open and empty.
    GameData::setCoin(99);
    Tap(5);
    EXPECT_EQ(GameData::getGridDefenderId(5), -1);
    EXPECT_EQ(GameData::getCoin(), BigInteger(99));
    EXPECT_TRUE(Cell(5)->spLock->activeSelf());

    GameData::setCoin(100);
    Tap(5);
    EXPECT_EQ(GameData::getGridDefenderId(5), 0);
    EXPECT_EQ(GameData::getCoin(), BigInteger(0));
    EXPECT_FALSE(Cell(5)->spLock->activeSelf());

    // An open cell ignores the click.
    GameData::setCoin(5000);
    Tap(5);
    Tap(0);
    EXPECT_EQ(GameData::getCoin(), BigInteger(5000));
    // Cell 6 costs 1,500, which the 5000 coins would cover, so it is the taps on open cells that
    // must not unlock a neighbour.
    EXPECT_EQ(GameData::getGridDefenderId(6), -1);

    // The next battle entry shows the cell open.
    Cell(5)->spLock->SetActive(true);
    // The lock was switched back on by hand, so entering the battle has to hide it again from the
    // saved state.
    gp->EnterGame();
    EXPECT_FALSE(Cell(5)->spLock->activeSelf());
}

TEST(CameraSizing, FollowsTheScreenShape) {
    struct Case {
        float ratio, size;
    };
    // The whole 640 x 1136 board stays in view: tall screens show more height (lifted so the
    // board rests on the bottom edge), wide ones more width; a shapeless screen keeps the board.
    const Case cases[] = {{2.4f, 768}, {2.2f, 704},    {2.0f, 640}, {1.775f, 568},
                          {1.5f, 568}, {0.5625f, 568}, {0, 568},    {-1, 568}};
    // The ratio is height over width and the size is half the visible height: 320 x ratio, but at
    // least 568. A ratio of 2.4 gives 768 and a lift of 768 - 568 = 200; at 1.5 the product is
    // only 480, so 568 holds and the lift is 0.
    for (const Case& c : cases) {
        EXPECT_NEAR(GamePlay::CameraSize(c.ratio), c.size, 0.01) << c.ratio;
        EXPECT_NEAR(GamePlay::CameraLift(GamePlay::CameraSize(c.ratio)), c.size - 568, 0.01)
            << c.ratio;
    }
}

struct PointerTest : BattleFieldFixture {
    std::vector<std::string> log;
    // Two pickable objects in the open grass above the cells.
    eng::Vec2 a = ScreenOf({-100, 400}), b = ScreenOf({100, 400}), none = ScreenOf({0, 520});
    void SetUp() override {
        BattleFieldFixture::SetUp();
        for (auto [name, x] : {std::pair{"A", -100.f}, std::pair{"B", 100.f}}) {
            eng::GameObject* go = scene.CreateGameObject(name);
            go->transform().SetPosition({x, 400, 0});
            // With a radius of 40, A covers x from -140 to -60 and B from 60 to 140, leaving a gap
            // around 0 where a press hits nothing.
            go->AddComponent<BattleCollider>()->radius = 40;
            go->AddComponent<Recorder>()->log = &log;
        }
    }
};

TEST_F(PointerTest, DeliversDownUpAndClickInOrder) {
    using V = std::vector<std::string>;
    Press(a);
    Release(a);
    EXPECT_EQ(log, (V{"A:down", "A:up", "A:click"}));
    log.clear();

    Press(a);
    Release(b);
    // A release away from the pressed object gives both an up but neither a click.
    EXPECT_EQ(log, (V{"A:down", "B:up", "A:up"}));  // the hit first, then the press object
    log.clear();

    Press(a);
    Release(none);
    Release(a);  // the press was forgotten: a stray release clicks nothing
    EXPECT_EQ(log, (V{"A:down", "A:up", "A:up"}));
    log.clear();

    Press(none);
    Release(a);
    // A press that hit nothing leaves no object to click, so the release only tells the one under
    // it.
    EXPECT_EQ(log, (V{"A:up"}));
}

TEST_F(PointerTest, TheInterfaceSwallowsPressesButEndsADrag) {
    UIRoot* root = UIRoot::CreateRoot(scene);
    eng::GameObject* panel = scene.CreateGameObject("panel", &root->gameObject().transform());
    auto* rt = panel->AddComponent<eng::RectTransform>();
    rt->SetSizeDelta({200, 200});
    // The 200 wide panel spans x 0 to 200 and y 300 to 500: it hides B and leaves A free.
    rt->SetAnchoredPosition({100, 400});  // over B, from the canvas centre
    panel->AddComponent<eng::Image>();
    Frames(1);

    Press(b);
    Release(b);
    EXPECT_TRUE(log.empty());

    Press(a);
    Release(b);
    // The release lands on the panel, so B hears nothing, but A still gets its up. Without it a
    // drag ended over the interface would never finish.
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up"}));
    EXPECT_FALSE(gp->touchGameObjectC);
}

TEST_F(PointerTest, ADisabledColliderLetsThePickReachWhatIsBelow) {
    eng::GameObject* top = scene.CreateGameObject("Top", &scene.Find("A")->transform());
    auto* c = top->AddComponent<BattleCollider>();
    c->radius = 20;
    top->AddComponent<Recorder>()->log = &log;
    Press(a);
    Release(a);
    EXPECT_EQ(log.front(), "Top:down");
    log.clear();
    // Disabling the component is enough: the object stays active and in place, yet the pick goes
    // through to A.
    c->SetEnabled(false);
    Press(a);
    EXPECT_EQ(log.front(), "A:down");
}

// Overlaps resolve by scene order: a descendant over its parent, a later sibling over an
// earlier one; hidden, disabled and dying colliders are never hit.
TEST_F(PointerTest, PickResolvesOverlapsInSceneOrder) {
    eng::GameObject* A = scene.Find("A");
    const eng::Vec2 atA{-100, 400};
    EXPECT_EQ(BattleCollider::Pick(scene, atA), A);
    // This point is 100 away from both A and B, beyond their radius of 40.
    EXPECT_EQ(BattleCollider::Pick(scene, {0, 400}), nullptr);
    eng::GameObject* child = scene.CreateGameObject("child", &A->transform());
    child->AddComponent<BattleCollider>()->radius = 10;
    eng::GameObject* grandchild = scene.CreateGameObject("grandchild", &child->transform());
    grandchild->AddComponent<BattleCollider>()->radius = 10;
    EXPECT_EQ(BattleCollider::Pick(scene, atA), grandchild);
    eng::GameObject* sibling = scene.CreateGameObject("sibling", &A->transform());
    sibling->AddComponent<BattleCollider>()->radius = 10;
    EXPECT_EQ(BattleCollider::Pick(scene, atA), sibling);
    // Moved in front of child, the sibling now comes earlier in scene order than child and all
    // below it, so the grandchild wins again.
    sibling->transform().SetSiblingIndex(0);
    EXPECT_EQ(BattleCollider::Pick(scene, atA), grandchild);
    // Hiding the child takes the grandchild out as well, since it is no longer active in the
    // hierarchy.
    child->SetActive(false);
    EXPECT_EQ(BattleCollider::Pick(scene, atA), sibling);
    scene.Destroy(sibling);
    // No frame has run since Destroy: an object marked for removal is skipped at once.
    EXPECT_EQ(BattleCollider::Pick(scene, atA), A);
    A->GetComponent<BattleCollider>()->SetEnabled(false);
    EXPECT_EQ(BattleCollider::Pick(scene, atA), nullptr);
    // Only an object's first collider counts.
    A->AddComponent<BattleCollider>()->radius = 40;
    // The new collider is enabled and covers the point, but the object's first one is disabled and
    // decides for it.
    EXPECT_EQ(BattleCollider::Pick(scene, atA), nullptr);
}

}  // namespace
