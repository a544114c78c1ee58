// Counts heap allocations in this test program, to show that running tweens allocate
// nothing frame after frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TweenFixture.h"
#include "engine/anim/TransformTweens.h"

namespace {
// Atomic because the replaced operators serve the whole program, so an allocation on another
// thread may raise it too.
std::atomic<long> g_allocations{0};
}  // namespace

// The replacement pair is malloc/free on purpose; gcc flags the free once it inlines a
// delete expression into it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace eng;

TEST_F(TweenFixture, RunningTweensAllocateNothingPerFrame) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 50; ++i) objects.push_back(engine.scene().CreateGameObject("o"));
    // Sized once: each tween's getter and setter hold the address of its Value, and growing the
    // vector would move them.
    std::vector<Value> values(50);
    int updates = 0;
    for (int i = 0; i < 50; ++i) {
        Transform& t = objects[size_t(i)]->transform();
        TransformTweens::MoveLocal(t, {float(i), 5}, 0.3f).SetLoops(-1, LoopType::Yoyo);
        TransformTweens::ShakeRotation(t, 10, 0.4f).SetLoops(-1);
        To(values[size_t(i)], 1, 0.2f).SetLoops(-1, LoopType::Incremental).OnUpdate([&] {
            updates++;
        });
        Sequence s = Tweens::MakeSequence();
        s.Append(TransformTweens::Scale(t, 1.2f, 0.1f))
            .Join(TransformTweens::RotateBy(t, 30, 0.1f))
            .AppendCallback([&] { updates++; })
            .AppendInterval(0.05f)
            .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    TweenManager& m = TweenManager::Current();
    for (int i = 0; i < 10; ++i) m.Advance(1 / 60.f);  // every tween has started
    // Read after ten warm-up steps, so what is allocated to build and start the tweens stays out
    // of the measured 600 steps.
    const long before = g_allocations.load();
    for (int i = 0; i < 600; ++i) m.Advance(1 / 60.f);
    EXPECT_EQ(g_allocations.load() - before, 0);
    // Four per object, 50 x 4 = 200: the move, the shake, the value tween and the sequence. The
    // two tweens inside the sequence are not counted on their own.
    EXPECT_EQ(Tweens::ActiveCount(), 200);
    EXPECT_GT(updates, 600 * 50);
}
