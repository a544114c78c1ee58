/*
 * Exercises the object pool and the timed removal of effects on a bare engine that runs 1/60 s
 * frames. A pool prepares inactive copies of a template, GetNode hands them out, and the
 * GameObjectPoolItem on each copy gives it back through release. Objects are watched through
 * handles, because destruction is checked after a further frame.
 */
#include <gtest/gtest.h>

#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "game/RegisterGameComponents.h"
#include "game/battle/GameObjectPool.h"
#include "game/battle/GameObjectPoolItem.h"
#include "game/battle/TimeAutoDestroy.h"

namespace {

struct PoolTest : ::testing::Test {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(1000.0)};
    // Bound to the engine declared above it, so this member has to stay below engine.
    eng::Scene& scene = engine.scene();
    eng::GameObject* owner = nullptr;
    eng::GameObject* pre = nullptr;
    void SetUp() override {
        RegisterGameComponents();
        eng::TemplateLoader::Register("Test/Shot",
                                      {{"name", "shot"}, {"children", {{{"name", "trail"}}}}});
        owner = scene.CreateGameObject("owner");
        pre = eng::TemplateLoader::Instantiate(scene, "Test/Shot", &owner->transform());
    }
    // The template registered in SetUp lives outside the fixture, so the loader's cache is emptied
    // after each test.
    void TearDown() override { eng::TemplateLoader::ClearCache(); }
    void Frame() { engine.Frame(1 / 60.f, false); }
};

TEST_F(PoolTest, HandsOutThePreparedCopyThenMakesMoreAndReusesInReturnOrder) {
    auto pool = GameObjectPool::Create(&owner->transform(), pre, 1);
    ASSERT_EQ(pool->freeCount(), 1u);
    eng::GameObject* prepared = pool->obs[0].Get();
    EXPECT_FALSE(prepared->activeSelf());
    EXPECT_EQ(prepared->transform().parent(), &pool->root()->transform());
    EXPECT_EQ(pool->root()->name(), GameObjectPool::kRootName);

    eng::GameObject* a = pool->GetNode();
    EXPECT_EQ(a, prepared);
    EXPECT_TRUE(a->activeSelf());
    ASSERT_NE(a->transform().Find("trail"), nullptr);
    eng::GameObject* b = pool->GetNode();
    EXPECT_NE(b, a);

    // b goes back before a, the reverse of how they were taken, so getting b first shows that the
    // pool hands out the longest-returned copy.
    b->GetComponent<GameObjectPoolItem>()->release();
    a->GetComponent<GameObjectPoolItem>()->release();
    // A second entry for a would raise the free count to 3 and later give one object to two users.
    a->GetComponent<GameObjectPoolItem>()->release();  // twice is harmless
    EXPECT_EQ(pool->freeCount(), 2u);
    EXPECT_EQ(pool->GetNode(), b);
    EXPECT_EQ(pool->GetNode(), a);
}

TEST_F(PoolTest, DestroyingThePoolTakesObjectsInUseAndLateReleasesAreSafe) {
    auto pool = GameObjectPool::Create(&owner->transform(), pre, 2);
    // One object is in use and one is still waiting, so both kinds are covered when the pool goes.
    eng::Handle<eng::GameObject> inUse(pool->GetNode()), spare(pool->obs[0].Get());
    pool->Destroy();
    Frame();
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(spare);

    auto other = GameObjectPool::Create(&owner->transform(), pre, 1);
    eng::Handle<eng::GameObject> shot(other->GetNode());
    // Moved out of the pool, then the pool goes: releasing it just removes it.
    shot->transform().SetParent(&owner->transform());
    other->Destroy();
    shot->GetComponent<GameObjectPoolItem>()->release();
    Frame();
    EXPECT_FALSE(shot);
}

TEST_F(PoolTest, WithoutATemplateGivesUnpooledEmptyObjects) {
    auto pool = GameObjectPool::Create(&owner->transform());
    eng::GameObject* a = pool->GetNode();
    eng::GameObject* b = pool->GetNode();
    EXPECT_EQ(a->name(), "_temp__0");
    EXPECT_EQ(b->name(), "_temp__1");
    // Without a pool item these objects have no way back, so the free count stays at 0.
    EXPECT_EQ(a->GetComponent<GameObjectPoolItem>(), nullptr);
    EXPECT_EQ(pool->freeCount(), 0u);
}

TEST_F(PoolTest, TimeAutoDestroyRemovesItsObjectAfterItsLifetime) {
    eng::GameObject* fx = scene.CreateGameObject("fx");
    fx->AddComponent<TimeAutoDestroy>()->lifeTime = 0.5f;
    eng::Handle<eng::GameObject> h(fx);
    // 29 frames are 0.483 s, just short of the 0.5 s lifetime; two more make 0.517 s, past it.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_TRUE(h);
    Frame();
    Frame();
    EXPECT_FALSE(h);
}

}  // namespace
