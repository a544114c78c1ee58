/*
 * Checks a tween's life from creation to recycling: start value, delay, ease, loops, pausing,
 * killing, callbacks and refused settings. A typical test drives a Value through the fixture's To,
 * steps the engine by 1/8 s frames and compares the result with one worked out by hand, while
 * Counts tallies the callbacks. A Tween handle may outlive its tween, so several tests go on using
 * one after the end. Delay and loops have to be set before the tween starts; later calls are
 * ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/anim/TransformTweens.h"

using namespace eng;

namespace {
using TweenTest = TweenFixture;

// The callbacks hold this object's address, so a Counts has to outlive the callbacks of the tween
// it watches. Watch takes the handle by value, and the callbacks still land on the caller's tween.
struct Counts {
    int complete = 0, kill = 0, step = 0, update = 0;
    void Watch(Tween t) {
        t.OnComplete([this] { complete++; })
            .OnKill([this] { kill++; })
            .OnStepComplete([this] { step++; })
            .OnUpdate([this] { update++; });
    }
};
}  // namespace

TEST_F(TweenTest, RunsWithTheDefaultEaseAndCompletesOnce) {
    Value x;
    Counts c;
    Tween t = To(x, 10, 1);
    c.Watch(t);
    Frames(4);  // half way, out-quad: 1 - 0.5^2
    EXPECT_FLOAT_EQ(x.v, 7.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_TRUE(t.IsActive());
    Frames(4);
    EXPECT_EQ(x.v, 10.f);
    EXPECT_FALSE(t.IsActive());
    Frames(10);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.kill, 1);
    EXPECT_EQ(c.step, 1);
    // One update per frame of the 1 s run, the completing frame included; the ten frames after it
    // add none.
    EXPECT_EQ(c.update, 8);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenAfterIt) {
    Value x;
    Tween t = To(x, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(2);
    x.v = 6;  // changed during the delay: the tween starts from here
    Frames(2);
    EXPECT_EQ(x.v, 6.f);
    EXPECT_EQ(t.Elapsed(), 0.f);
    Frames(2);
    // A quarter second of a half-second tween from 6 to 10 gives 8; a start taken at creation
    // would give 5.
    EXPECT_FLOAT_EQ(x.v, 8.f);
    Frames(2);
    EXPECT_EQ(x.v, 10.f);
}

TEST_F(TweenTest, LoopsEndWhereTheyShould) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // All run from 2 to 10. An even count of yoyo loops ends back at 2, an odd one at 10;
    // incremental adds the span of 8 each time, 2 + 3 x 8 = 26.
    const Case cases[] = {
        {2, LoopType::Restart, 10},     {2, LoopType::Yoyo, 2},  {3, LoopType::Yoyo, 10},
        {3, LoopType::Incremental, 26}, {1, LoopType::Yoyo, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.loops << " loops of type " << int(k.type));
        Value x{2};
        Counts c;
        Tween t = To(x, 10, 0.5f).SetLoops(k.loops, k.type).SetEase(Ease::InOutBack);
        c.Watch(t);
        Frames(4 * k.loops);
        EXPECT_EQ(x.v, k.end);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(c.step, k.loops);
        EXPECT_EQ(c.complete, 1);
    }
}

TEST_F(TweenTest, YoyoRunsBackAlongTheSameCurve) {
    Value x;
    To(x, 8, 1).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InQuad);
    Frames(4);
    EXPECT_FLOAT_EQ(x.v, 2.f);  // 8 * 0.5^2
    Frames(8);
    // At 1.5 s the way back is half done. An ease applied afresh to the return would give 8 - 2 =
    // 6 instead.
    EXPECT_FLOAT_EQ(x.v, 2.f);  // mirrored in time on the way back
}

TEST_F(TweenTest, EndlessLoopKeepsGoingUntilCompleted) {
    Value x;
    Counts c;
    Tween t = To(x, 1, 0.25f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    c.Watch(t);
    Frames(401);  // 50 s and a half loop
    EXPECT_TRUE(t.IsActive());
    // 401 x 0.125 = 50.125 s, or 200.5 loops of 0.25 s. Loop 200, counting from zero, is even and
    // so runs forward, which puts the value at 0.5 and rising.
    EXPECT_EQ(t.CompletedLoops(), 200);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_EQ(c.complete, 0);
    t.Complete();  // ends the current (forward) loop
    EXPECT_EQ(x.v, 1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.kill, 1);
    EXPECT_EQ(c.step, 201);
}

TEST_F(TweenTest, RelativeAndFromValues) {
    Value rel{2}, from{1}, fromRel{1};
    // With relative, the end is an offset from the current value: rel goes from 2 to 2 + 3 = 5.
    // With from, the value runs from the given one to the current one: 9 to 1, or 1 + 4 = 5 to 1
    // when both are set.
    To(rel, 3, 0.5f).SetRelative();
    To(from, 9, 0.5f).From().SetDelay(0.5f);
    To(fromRel, 4, 0.5f).From().SetRelative();
    Frames(1);
    // A "from" tween shows its first value as soon as it runs, even while it waits.
    EXPECT_EQ(from.v, 9.f);
    Frames(7);
    EXPECT_EQ(rel.v, 5.f);
    EXPECT_EQ(from.v, 1.f);
    EXPECT_EQ(fromRel.v, 1.f);
}

TEST_F(TweenTest, KillPauseAndComplete) {
    Value a, b, p;
    Counts ca, cb;
    Tween ta = To(a, 10, 1).SetEase(Ease::Linear);
    Tween tb = To(b, 10, 1).SetEase(Ease::Linear);
    Tween tp = To(p, 10, 1).SetEase(Ease::Linear);
    ca.Watch(ta);
    cb.Watch(tb);
    Frames(2);
    ta.Kill();
    // Killing with true puts the value at its end and reports both completion and kill; a plain
    // kill reports the kill alone.
    tb.Kill(true);
    tp.Pause();
    EXPECT_FALSE(tp.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(a.v, 2.5f);  // stays where it was killed
    EXPECT_EQ(b.v, 10.f);
    EXPECT_FLOAT_EQ(p.v, 2.5f);
    EXPECT_EQ((std::vector<int>{ca.complete, ca.kill, cb.complete, cb.kill}),
              (std::vector<int>{0, 1, 1, 1}));
    tp.Play();
    // Two frames ran before the pause and the four paused ones do not count, so six remain of the
    // eight.
    Frames(6);
    EXPECT_EQ(p.v, 10.f);
    // A dead handle is inert, also once its record is reused.
    Tween fresh = To(a, 0, 1);
    ta.Kill();
    ta.Complete();
    ta.SetDelay(3).OnComplete([] { FAIL(); });
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(Tween().Elapsed(), 0.f);
}

TEST_F(TweenTest, CallbacksFireOnceEvenWhenAFrameSkipsPastTheEnd) {
    Value x;
    Counts c;
    c.Watch(To(x, 1, 0.05f).SetLoops(3));
    // 0.3 s is more than the whole 3 x 0.05 s: each loop end is still reported, but the update
    // only once for the frame.
    engine.Frame(0.3f, false);
    EXPECT_EQ(x.v, 1.f);
    Frames(3);
    EXPECT_EQ((std::vector<int>{c.complete, c.kill, c.step, c.update}),
              (std::vector<int>{1, 1, 3, 1}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweens) {
    Value x;
    To(x, 10, 1).SetEase(Ease::Linear);
    Frames(2);
    engine.frameClock().SetTimeScale(0);
    Frames(20);
    EXPECT_FLOAT_EQ(x.v, 2.5f);
    engine.frameClock().SetTimeScale(1);
    Frames(6);
    EXPECT_EQ(x.v, 10.f);
}

TEST_F(TweenTest, KillByTargetAndWhenTheTargetIsDestroyed) {
    GameObject* a = engine.scene().CreateGameObject("a");
    GameObject* b = engine.scene().CreateGameObject("b");
    Value va, vb, vc;
    Counts ca, cc;
    Tween ta = To(va, 10, 1).SetTarget(a);
    To(vb, 10, 1).SetTarget(b);
    Tween tc = To(vc, 10, 1).SetTarget(b);
    ca.Watch(ta);
    cc.Watch(tc);
    Frames(1);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::KillTweensOf(a), 1);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(ca.kill, 1);
    // Destroying the target ends its tweens quietly: the captures may point into it.
    engine.scene().Destroy(b);
    Frames(1);  // destroyed at the end of this frame
    const float vbAtDestroy = vb.v;
    Frames(8);
    EXPECT_EQ(vb.v, vbAtDestroy);
    EXPECT_FALSE(tc.IsActive());
    EXPECT_EQ(cc.kill + cc.complete, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    Value a, b, c, d;
    Tween tb = To(b, 10, 1);
    Tween tc = To(c, 10, 1);
    Tween ta = To(a, 10, 0.25f);
    int kills = 0;
    ta.OnUpdate([&] { ta.Kill(); })  // itself, mid-step
        .OnKill([&] {
            kills++;
            tb.Kill();  // others, from a kill callback
            Tweens::KillAll();
        });
    Frames(1);
    // KillAll runs while ta's own kill is being reported and must not report it again.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(ta.IsActive() || tb.IsActive() || tc.IsActive());
    Tween td = To(d, 10, 0.25f).SetLoops(-1);
    td.OnStepComplete([&] { td.Complete(); });  // completes itself from its own callback
    Frames(3);
    EXPECT_FALSE(td.IsActive());
    EXPECT_EQ(d.v, 10.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Every record came back to the pool: as many new tweens reuse them all.
    const size_t pool = TweenManager::Current().PoolSize();
    // If a record had leaked, making this many tweens would need more than the pool has free, and
    // it would grow.
    for (size_t i = 0; i < pool; ++i) To(a, 1, 1);
    EXPECT_EQ(TweenManager::Current().PoolSize(), pool);
}

TEST_F(TweenTest, KillsBetweenPassesAreRecycledByTheNextPass) {
    Value a;
    Tween t = To(a, 10, 1);
    Frames(1);
    const size_t pool = TweenManager::Current().PoolSize();
    t.Kill();
    Frames(1);  // nothing else made, ended or nested: the kill alone calls for the recycling
    To(a, 1, 1);
    EXPECT_EQ(TweenManager::Current().PoolSize(), pool);
}

namespace {
// Starts a tween from its update, and another from that tween's first callback.
struct Starter : Component {
    TweenFixture::Value* fromUpdate;
    TweenFixture::Value* fromCallback;
    bool done = false;
    Starter(TweenFixture::Value* u, TweenFixture::Value* c) : fromUpdate(u), fromCallback(c) {}
    void Update(float) override {
        if (done) return;
        done = true;
        Tweens::To(fromUpdate->get(), fromUpdate->set(), 1, 1)
            .SetEase(Ease::Linear)
            .OnUpdate([this] {
                // The update callback comes back frame after frame; the flag is set before the new
                // tween is made so that there is only one.
                if (fromCallback->v != 0 || started) return;
                started = true;
                Tweens::To(fromCallback->get(), fromCallback->set(), 1, 1).SetEase(Ease::Linear);
            });
    }
    bool started = false;
};
}  // namespace

TEST_F(TweenTest, MadeInAnUpdateItMovesThatFrameMadeInACallbackTheNext) {
    Value u, c;
    engine.scene().CreateGameObject("s")->AddComponent<Starter>(&u, &c);
    Frames(1);
    // Component updates come before the tween pass, so u moves 1 x 0.125 in its first frame; c,
    // made within that pass, waits for the next one.
    EXPECT_FLOAT_EQ(u.v, 0.125f);
    EXPECT_EQ(c.v, 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(u.v, 0.25f);
    EXPECT_FLOAT_EQ(c.v, 0.125f);
}

TEST_F(TweenTest, TypedValuesAndWaits) {
    Vec3 p{1, 2, 3};
    Color col = Color::White();
    Tweens::To([&] { return p; }, [&](Vec3 v) { p = v; }, Vec3{5, 6, 7}, 0.5f);
    Tweens::To([&] { return col; }, [&](Color v) { col = v; }, Color::Clear(), 0.5f);
    int waited = 0;
    Tween w = Tweens::Wait(0.5f).OnComplete([&] { waited++; });
    Frames(3);
    EXPECT_EQ(waited, 0);
    EXPECT_TRUE(w.IsActive());
    Frames(1);
    EXPECT_EQ(p, (Vec3{5, 6, 7}));
    EXPECT_EQ(col, Color::Clear());
    EXPECT_EQ(waited, 1);
}

TEST_F(TweenTest, BadSettingsAreRefusedWithAMessage) {
    Value x;
    Tween t = To(x, 1, -3);  // a negative duration runs as an instant tween
    EXPECT_EQ(t.Duration(), 0.f);
    t.SetEase(Ease(1234));
    Frames(1);
    EXPECT_EQ(x.v, 1.f);
    Tween late = To(x, 2, 1);
    Frames(1);
    late.SetDelay(1).SetLoops(3);  // too late: it has started
    EXPECT_EQ(late.Duration(), 1.f);
    // One frame before and seven now make exactly 1 s, so the tween can end here only if the delay
    // and the loops were ignored.
    Frames(7);
    EXPECT_EQ(x.v, 2.f);
    EXPECT_FALSE(late.IsActive());
    EXPECT_GE(EngineLog::Recent().size(), 3u);
}
