/*
 * Checks that tweens on a transform end on exact values, add up when they are relative, and stop
 * with their object. The shared fixture supplies one object and its transform; a test starts
 * tweens, steps the engine by whole 1/8 s frames and reads the transform back, so a 0.5 s tween
 * takes four frames. The replay test builds its own context and engine instead, because it has to
 * choose the seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/anim/TransformTweens.h"

using namespace eng;
using TT = TransformTweens;

namespace {
struct TransformTweensTest : TweenFixture {
    GameObject* go = engine.scene().CreateGameObject("unit");
    Transform& t = go->transform();
};
}  // namespace

TEST_F(TransformTweensTest, MoveScaleAndRotateReachTheirEnds) {
    GameObject* parent = engine.scene().CreateGameObject("parent");
    parent->transform().SetLocalPosition({100, 50, 0});
    GameObject* child = engine.scene().CreateGameObject("child", &parent->transform());
    GameObject* other = engine.scene().CreateGameObject("other");
    t.SetLocalPosition({1, 2, 5});
    TT::MoveLocal(t, {10, 20}, 0.5f);
    TT::Move(child->transform(), {0, 0}, 0.5f);  // world position, under a moved parent
    TT::Scale(t, 2, 0.5f);
    TT::ScaleY(other->transform(), 3, 0.5f);
    TT::Rotate(other->transform(), 270, 0.5f);
    Frames(2);
    EXPECT_GT(t.localPosition().x, 1.f);
    EXPECT_LT(t.localPosition().x, 10.f);
    Frames(2);
    EXPECT_EQ(t.localPosition(), (Vec3{10, 20, 5}));  // z is kept
    EXPECT_EQ(t.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(child->transform().position().xy(), (Vec2{0, 0}));
    // The world target (0, 0) under a parent at (100, 50) is (-100, -50) in local terms.
    EXPECT_EQ(child->transform().localPosition(), (Vec3{-100, -50, 0}));
    EXPECT_EQ(other->transform().localScale(), (Vec3{1, 3, 1}));
    EXPECT_EQ(other->transform().localRotationZ(), 270.f);
    // x then y on the same object, one after the other
    TT::MoveLocalX(t, -4, 0.25f);
    // The delay equals the length of the x move: frames 1 and 2 move x, frames 3 and 4 move y.
    TT::MoveLocalY(t, 8, 0.25f).SetDelay(0.25f);
    TT::ScaleX(t, 0.5f, 0.25f);
    Frames(4);
    EXPECT_EQ(t.localPosition(), (Vec3{-4, 8, 5}));
    EXPECT_EQ(t.localScale(), (Vec3{0.5f, 2, 2}));
}

TEST_F(TransformTweensTest, RelativeTurnsAddUp) {
    t.SetLocalRotationZ(10);
    TT::RotateBy(t, 90, 0.5f);
    TT::RotateBy(t, -45, 0.25f).SetEase(Ease::InBack);
    TT::RotateBy(t, 30, 0.25f).SetLoops(3, LoopType::Restart);  // adds 30 each loop
    Frames(2);
    const float mid = t.localRotationZ();
    EXPECT_NE(mid, 10.f);
    Frames(4);
    // The longest turn lasts 3 x 0.25 s, six frames in all, and its three loops give the last 90.
    // The sum of 145 holds only if each tween adds its own change instead of writing an absolute
    // angle.
    EXPECT_NEAR(t.localRotationZ(), 10 + 90 - 45 + 90, 1e-4f);
    // A yoyo turn comes back to where it began, on top of whatever else moved it.
    TT::RotateBy(t, 60, 0.25f).SetLoops(2, LoopType::Yoyo);
    TT::RotateBy(t, 5, 0.5f);
    Frames(4);
    // From 145 the yoyo nets zero and the other turn adds 5.
    EXPECT_NEAR(t.localRotationZ(), 150, 1e-4f);
}

TEST_F(TransformTweensTest, ShakesAndPunchesMoveThenReturnToTheStart) {
    t.SetLocalPosition({3, 4, 1});
    t.SetLocalRotationZ(15);
    std::vector<float> xs, angles;
    TT::ShakePosition(t, {10, 10}, 0.5f, 20).OnUpdate([&] { xs.push_back(t.localPosition().x); });
    TT::ShakeRotation(t, 20, 0.5f).OnUpdate([&] { angles.push_back(t.localRotationZ()); });
    GameObject* b = engine.scene().CreateGameObject("b");
    float maxScale = 0, minScale = 9;
    TT::PunchScale(b->transform(), {0.5f, 0.5f, 0}, 1, 2, 1).SetEase(Ease::Linear).OnUpdate([&] {
        maxScale = std::max(maxScale, b->transform().localScale().x);
        minScale = std::min(minScale, b->transform().localScale().x);
    });
    // Eight frames cover the 1 s punch; the 0.5 s shakes end after four, which is why only four
    // positions are recorded.
    Frames(8);
    EXPECT_EQ(t.localPosition(), (Vec3{3, 4, 1}));
    EXPECT_EQ(t.localRotationZ(), 15.f);
    EXPECT_EQ(b->transform().localScale(), (Vec3{1, 1, 1}));
    // ... and they did move on the way.
    ASSERT_EQ(xs.size(), 4u);
    float far = 0;
    for (float x : xs) far = std::max(far, std::abs(x - 3));
    EXPECT_GT(far, 1.f);
    EXPECT_NE(angles[0], 15.f);
    EXPECT_GT(maxScale, 1.1f);
    EXPECT_LT(minScale, 1.f);  // elastic: it swings past the start
}

TEST_F(TransformTweensTest, ShakesReplayWithTheSameSeed) {
    auto path = [](uint64_t seed) {
        ScopedContext c;
        // A new engine for each call starts from the given seed, so equal seeds must give equal
        // paths, compared without tolerance.
        Engine e{nullptr, std::make_unique<SimulatedWallClock>(0.0), seed};
        TweenManager::Install(e);
        Transform& tr = e.scene().CreateGameObject("s")->transform();
        std::vector<float> out;
        TT::ShakePosition(tr, {5, 5}, 1, 10).OnUpdate([&] { out.push_back(tr.localPosition().y); });
        for (int i = 0; i < 8; ++i) e.Frame(kDt, false);
        return out;
    };
    EXPECT_EQ(path(42), path(42));
    EXPECT_NE(path(42), path(43));
}

TEST_F(TransformTweensTest, DestroyedObjectStopsItsTweensWithoutTouchingIt) {
    int calls = 0;
    // Both callbacks raise one counter, so zero later means that neither a kill nor a completion
    // was reported.
    TT::MoveLocal(t, {50, 50}, 1).OnKill([&] { calls++; }).OnComplete([&] { calls++; });
    TT::ShakeScale(t, {1, 1, 1}, 1);
    Frames(2);
    engine.scene().Destroy(go);
    Frames(10);  // the object is freed after the first of these: the tweens never run on it
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
