#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/anim/TransformTweens.h"

using namespace eng;

namespace {
struct SequenceTest : TweenFixture {
    std::vector<std::string> log;
    // A linear tween that logs when it completes, at the sequence's frame time.
    Tween Logged(Value& v, float end, float duration, std::string name) {
        return To(v, end, duration).SetEase(Ease::Linear).OnComplete([this, name] {
            log.push_back(name + "@" + std::to_string(int(engine.frameClock().time() * 8 + 0.5)));
        });
    }
};
}  // namespace

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceEntriesInTime) {
    Value a, b, c, d;
    Sequence s = Tweens::MakeSequence();
    s.Append(Logged(a, 1, 0.5f, "a"))      // 0 .. 0.5
        .Join(Logged(b, 1, 0.25f, "b"))    // 0 .. 0.25
        .AppendInterval(0.25f)             // end at 0.75
        .Append(Logged(c, 1, 0.25f, "c"))  // 0.75 .. 1
        .Insert(0.125f, Logged(d, 1, 0.125f, "d"))
        .AppendCallback([this] {
            log.push_back("cb@" + std::to_string(int(engine.frameClock().time() * 8 + 0.5)));
        })
        .PrependInterval(0.25f);  // everything 0.25 later
    EXPECT_EQ(s.Duration(), 1.25f);
    Frames(2);
    EXPECT_EQ(a.v + b.v + c.v + d.v, 0.f);
    Frames(1);  // 0.375: a and b a quarter / half in, d starts at 0.375
    EXPECT_FLOAT_EQ(a.v, 0.25f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    EXPECT_EQ(d.v, 0.f);
    Frames(7);
    // Completion times in eighths of a second.
    EXPECT_EQ(log, (std::vector<std::string>{"b@4", "d@4", "a@6", "c@10", "cb@10"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LaterEntriesStartFromWhereEarlierOnesEnded) {
    GameObject* go = engine.scene().CreateGameObject("pop");
    Transform& t = go->transform();
    Sequence s = Tweens::MakeSequence();
    s.Append(TransformTweens::Scale(t, 1.2f, 0.25f).SetEase(Ease::Linear))
        .Append(TransformTweens::Scale(t, 1.f, 0.25f).SetEase(Ease::Linear));
    Frames(1);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.1f);
    engine.Frame(1 / 3.f, false);  // one long frame jumps over the first entry's end
    // 0.458 s: the second entry runs from 1.2 (not from 1.1) down to 1
    EXPECT_NEAR(t.localScale().x, 1.2f - 0.2f * (0.125f + 1 / 3.f - 0.25f) / 0.25f, 1e-5f);
    Frames(1);
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(SequenceTest, NestedTweensOnlyMoveWithTheirSequence) {
    Value a;
    Tween inner = To(a, 1, 0.25f);
    Sequence s = Tweens::MakeSequence();
    s.Append(inner).Pause();
    Frames(4);
    EXPECT_EQ(a.v, 0.f);
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // only the sequence runs on its own
    inner.Complete();                     // the sequence owns its timing
    inner.Pause();
    s.Play();
    Frames(2);
    EXPECT_EQ(a.v, 1.f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, LoopsRestartYoyoAndForever) {
    struct Case {
        int loops;
        LoopType type;
        float endA, endB;
        int calls;
    };
    // a: 0 -> 1 over 0.25, then b: 0 -> 2 over 0.25, callback at the end.
    const Case cases[] = {
        {2, LoopType::Restart, 1, 2, 2},
        {2, LoopType::Yoyo, 0, 0, 1},  // the playhead turns at the callback: it passes once
        {3, LoopType::Yoyo, 1, 2, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.loops << " loops of type " << int(k.type));
        Value a, b;
        int calls = 0, steps = 0, done = 0;
        Sequence s = Tweens::MakeSequence();
        s.Append(To(a, 1, 0.25f)).Append(To(b, 2, 0.25f)).AppendCallback([&] { calls++; });
        s.SetLoops(k.loops, k.type).OnStepComplete([&] { steps++; }).OnComplete([&] { done++; });
        Frames(6);  // 1.5 loops
        if (k.type == LoopType::Restart) {
            EXPECT_FLOAT_EQ(a.v, 1.f);  // second loop: a done again, b rewound to its start
            EXPECT_FLOAT_EQ(b.v, 0.f);
        }
        Frames(4 * k.loops);
        EXPECT_EQ(a.v, k.endA);
        EXPECT_EQ(b.v, k.endB);
        EXPECT_EQ(calls, k.calls);
        EXPECT_EQ(steps, k.loops);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, EndlessStepTurnAddsUpEveryLoop) {
    // A step rotation: turn 30 degrees at once, wait, forever (a 12-step clock over 1.5 s).
    GameObject* go = engine.scene().CreateGameObject("icon");
    Transform& t = go->transform();
    Sequence s = Tweens::MakeSequence();
    s.Append(TransformTweens::RotateBy(t, -30, 0)).AppendInterval(0.125f).SetLoops(-1);
    Frames(1);
    EXPECT_FLOAT_EQ(t.localRotationZ(), -30.f);
    Frames(11);
    EXPECT_FLOAT_EQ(t.localRotationZ(), -360.f);
    Frames(12);
    EXPECT_FLOAT_EQ(t.localRotationZ(), -720.f);
    EXPECT_TRUE(s.IsActive());
    // Killing by the object stops the turn; the timeline itself runs until it is killed.
    EXPECT_EQ(TransformTweens::Kill(t), 1);
    Frames(3);
    EXPECT_FLOAT_EQ(t.localRotationZ(), -720.f);
    EXPECT_TRUE(s.IsActive());
    s.Kill();
    Frames(1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, KillingOneTargetMutesOnlyItsEntry) {
    GameObject* a = engine.scene().CreateGameObject("a");
    GameObject* b = engine.scene().CreateGameObject("b");
    int kills = 0, seqKills = 0, done = 0;
    Sequence s = Tweens::MakeSequence();
    s.Append(TransformTweens::MoveLocalX(a->transform(), 10, 0.5f).OnKill([&] { kills++; }))
        .Join(TransformTweens::MoveLocalX(b->transform(), 10, 0.5f))
        .OnKill([&] { seqKills++; })
        .OnComplete([&] { done++; });
    Frames(1);
    Tweens::KillTweensOf(a);
    const float ax = a->transform().localPosition().x;
    engine.scene().Destroy(b);  // a nested target that dies is skipped; the sequence plays on
    Frames(5);
    EXPECT_EQ(a->transform().localPosition().x, ax);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seqKills, 1);
}

TEST_F(SequenceTest, KillingTheSequenceFromItsOwnCallbackStopsIt) {
    Value a, b;
    Sequence s = Tweens::MakeSequence();
    int innerKills = 0;
    s.Append(To(a, 1, 0.25f).OnKill([&] { innerKills++; }))
        .AppendCallback([&] { s.Kill(); })
        .Append(To(b, 1, 0.25f));
    engine.Frame(1 / 3.f, false);  // passes the callback; b must not move
    EXPECT_EQ(a.v, 1.f);
    EXPECT_EQ(b.v, 0.f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(innerKills, 1);
}

TEST_F(SequenceTest, NestedSequencesAndCompleteRunEverythingInOrder) {
    Value a, b;
    std::vector<int> order;
    Sequence inner = Tweens::MakeSequence();
    inner.Append(To(a, 1, 0.5f)).AppendCallback([&] { order.push_back(1); });
    Sequence outer = Tweens::MakeSequence();
    outer.Append(inner).AppendCallback([&] { order.push_back(2); }).Append(To(b, 1, 0.5f));
    outer.OnComplete([&] { order.push_back(3); });
    EXPECT_EQ(outer.Duration(), 1.f);
    Frames(1);
    outer.Complete();
    EXPECT_EQ(a.v, 1.f);
    EXPECT_EQ(b.v, 1.f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(SequenceTest, ATimelineIsFixedOnceItRuns) {
    Value a, b;
    Tween loose = To(a, 1, 1);
    Sequence s = Tweens::MakeSequence();
    s.Append(To(b, 1, 0.25f));
    Sequence other = Tweens::MakeSequence();
    other.Append(loose);
    s.Append(loose);  // already in another sequence
    s.Append(s);      // itself
    Frames(1);
    s.Append(To(a, 5, 1)).AppendInterval(1);  // it has started
    EXPECT_EQ(s.Duration(), 0.25f);
    Frames(2);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(b.v, 1.f);
    EXPECT_GE(EngineLog::Recent().size(), 4u);
}

TEST_F(SequenceTest, ASequenceKilledBeforeItRunsTakesItsEntriesWithIt) {
    Value a, b;
    Sequence s = Tweens::MakeSequence();
    Tween inner = To(a, 1, 0.25f);
    s.Append(inner);
    s.Kill();
    TweenManager::Install(engine);  // installing again changes nothing
    Frames(1);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The freed records are reused exactly once each.
    Tween t1 = To(b, 1, 0.25f).SetEase(Ease::Linear);
    Tween t2 = To(a, 2, 0.25f).SetEase(Ease::Linear);
    EXPECT_NE(t1, t2);
    Frames(1);
    EXPECT_FLOAT_EQ(b.v, 0.5f);  // advanced once per frame, not twice
    EXPECT_FLOAT_EQ(a.v, 1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
}
