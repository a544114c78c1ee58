/*
 * Checks that a fitted time scale applies only to the animation it was meant for. The same request
 * is made with nothing playing, with the attack playing and with another animation playing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Engine.h"
#include "game/battle/SkeletonBody.h"

namespace {

// The attack speed-up holds only while the attack plays; any other animation runs at 1.
TEST(SkeletonBodyTest, FitsTheTimeScaleOnlyWhileTheAnimationPlays) {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(0.0)};
    auto* anim = engine.scene().CreateGameObject("body")->AddComponent<eng::SkeletonAnimation>();
    anim->animations = {{"normal", 1.f, true, {}, eng::SkeletonPose::Auto},
                        {"attack", 0.5f, false, {}, eng::SkeletonPose::Auto}};
    SkeletonBody body(*anim);
    body.FitTimeScale("attack", 2.5f);  // nothing plays
    EXPECT_EQ(anim->timeScale, 1.f);
    body.PlayAnimation("attack", false);
    body.FitTimeScale("attack", 2.5f);
    EXPECT_EQ(anim->timeScale, 2.5f);
    // The scale is still 2.5 from the attack; fitting again while "normal" plays has to bring it
    // back to 1.
    body.PlayAnimation("normal", true);
    body.FitTimeScale("attack", 2.5f);
    EXPECT_EQ(anim->timeScale, 1.f);
}

}  // namespace
