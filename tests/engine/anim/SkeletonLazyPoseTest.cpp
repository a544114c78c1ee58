// A body's pose is written when it is drawn or asked for, as it stood at its last update:
// a body drawn after silent frames looks as one posed every frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/render/PendingLooks.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {

struct LazyPoseFixture : ::testing::Test {
    static constexpr float kDt = 0.125f;
    ScopedContext ctx;
    HeadlessPlatform platform{64, 64};
    Engine engine{&platform, std::make_unique<SimulatedWallClock>(0.0)};
    RenderSystem render{platform};
    // Both play the same; `eager` is asked for its pose after every frame, `lazy` never.
    SkeletonAnimation* lazy = Body("lazy");
    SkeletonAnimation* eager = Body("eager");

    LazyPoseFixture() { engine.AddSystem(&render); }
    ~LazyPoseFixture() override { engine.RemoveSystem(&render); }

    SkeletonAnimation* Body(const char* name) {
        GameObject* go = engine.scene().CreateGameObject(name);
        go->AddComponent<SpriteRenderer>()->size = {100, 100};
        auto* s = go->AddComponent<SkeletonAnimation>();
        s->animations = {{"walk", 0.5f, true, {}, SkeletonPose::Auto},
                         {"die", 1.0f, false, {}, SkeletonPose::Auto}};
        return s;
    }
    void Play(const char* name, bool loop) {
        lazy->SetAnimation(0, name, loop);
        eager->SetAnimation(0, name, loop);
    }
    void SilentFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(kDt, false);
            eager->ApplyPendingPose();
        }
    }
    static void ExpectSameLook(const SpriteRenderer& a, const SpriteRenderer& b) {
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.pivot, b.pivot);
        EXPECT_EQ(a.color.a, b.color.a);
    }
};

TEST_F(LazyPoseFixture, DrawnOrAskedAfterSilentFramesItIsThePoseOfTheLastUpdate) {
    Play("walk", true);
    SilentFrames(5);
    const SpriteRenderer& l = *lazy->GetRenderer();
    const SpriteRenderer& e = *eager->GetRenderer();
    EXPECT_EQ(l.pivot, (Vec2{0.5f, 0.5f}));       // nobody drew it: not posed yet
    EXPECT_NEAR(e.pivot.y, 0.5f - 0.06f, 1e-5f);  // at the top of a step

    // Changed after the update: the draw still shows the pose of the update.
    Play("die", false);
    render.OnRender(platform.Renderer());
    ExpectSameLook(l, e);
    EXPECT_EQ(PendingLooks::Current().size(), 0u);

    SilentFrames(6);  // half way through the fall
    lazy->ApplyPendingPose();
    ExpectSameLook(l, e);
    EXPECT_LT(l.color.a, 1.f);
    engine.Frame(kDt, true);  // a drawn frame poses it too
    eager->ApplyPendingPose();
    ExpectSameLook(l, e);
}

TEST_F(LazyPoseFixture, ABodyGoneBeforeTheDrawIsNotPosed) {
    Play("walk", true);
    SilentFrames(1);
    engine.scene().Destroy(&lazy->gameObject());
    SilentFrames(1);  // updated once more, then gone at the end of the frame
    EXPECT_EQ(PendingLooks::Current().size(), 0u);
    engine.Frame(kDt, false);
    ASSERT_EQ(PendingLooks::Current().size(), 1u);  // only the one still there owes a pose
    render.OnRender(platform.Renderer());
    EXPECT_EQ(PendingLooks::Current().size(), 0u);
}

}  // namespace
