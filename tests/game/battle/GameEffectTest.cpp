#include <gtest/gtest.h>

#include "BattleFieldFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/GameEffect.h"
#include "game/battle/GameObjectPool.h"

using namespace battletest;

namespace {

// Copies of the burst kept under the effects object, shown or not.
int KeptCopies(GameEffect& fx) {
    int n = 0;
    for (eng::Transform* t : fx.transform().children())
        if (t->gameObject().name() == GameObjectPool::kRootName) n += int(t->children().size());
    return n;
}

}  // namespace

TEST_F(BattleFieldFixture, TheDoubleDamageBurstShowsWhereItIsPlayedAndGoesBackByItself) {
    GameEffect* fx = GameEffect::Instance();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->doubleDamage) << "the battlefield carries the burst's template";
    EXPECT_FALSE(fx->doubleDamage->activeSelf());

    eng::GameObject* a = fx->DoubleDamage({10, 20, 0});
    eng::GameObject* b = fx->DoubleDamage({-40, 5, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);  // two hits at once, two bursts
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_FLOAT_EQ(a->transform().position().x, 10);
    EXPECT_FLOAT_EQ(a->transform().position().y, 20);
    auto* art = a->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->sprite, "art/battle/hit_double");
    EXPECT_EQ(art->sortingLayerName, "before");  // above the enemies it bursts on

    Frames(30);  // half a second: past its life
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(a->destroyPending());
}

TEST_F(BattleFieldFixture, AWarmBurstPoolMakesNoNewCopies) {
    GameEffect* fx = GameEffect::Instance();
    ASSERT_NE(fx, nullptr);
    // A busy board: three double hits a frame for two seconds.
    auto play = [&] {
        for (int f = 0; f < 120; ++f) {
            for (int i = 0; i < 3; ++i) fx->DoubleDamage({float(i * 30), float(f), 0});
            Frames(1);
        }
    };
    play();
    const int warm = KeptCopies(*fx);
    EXPECT_GE(warm, GameEffect::kDoubleDamageCopies);
    play();
    EXPECT_EQ(KeptCopies(*fx), warm);
}
