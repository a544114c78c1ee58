#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

using namespace eng;

namespace {
struct TransformFixture : ::testing::Test {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0)};
};

// Reads a child's world position every frame, after its parent moved earlier in the frame.
struct Follower : Component {
    Vec3 seen;
    void Update(float) override { seen = transform().position(); }
};
struct Mover : Component {
    Transform* target = nullptr;
    void Update(float) override {
        Vec3 p = target->localPosition();
        target->SetLocalPosition({p.x + 10, p.y, 0});
    }
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}
}  // namespace

TEST_F(TransformFixture, CachedWorldMatrixFollowsParentMoveInTheSameFrame) {
    Scene& scene = engine.scene();
    GameObject* grand = scene.CreateGameObject("grand");
    GameObject* parent = scene.CreateGameObject("parent", &grand->transform());
    GameObject* child = scene.CreateGameObject("child", &parent->transform());
    parent->transform().SetLocalPosition({5, 0, 0});
    child->transform().SetLocalPosition({1, 2, 0});
    // The mover runs first: the follower must see the move made earlier in this frame.
    grand->AddComponent<Mover>()->target = &parent->transform();
    auto* follower = child->AddComponent<Follower>();
    ExpectNear(child->transform().position(), {6, 2, 0});  // cached before any frame
    engine.Frame(1 / 60.f);
    ExpectNear(follower->seen, {16, 2, 0});
    engine.Frame(1 / 60.f);
    ExpectNear(follower->seen, {26, 2, 0});

    // Rotation and scale of an ancestor, and a re-parent, reach the cached child too.
    grand->transform().SetLocalRotationZ(90);
    ExpectNear(child->transform().position(), {-2, 26, 0});
    grand->transform().SetLocalRotationZ(0);
    grand->transform().SetLocalScale({2, 2, 1});
    ExpectNear(child->transform().position(), {52, 4, 0});
    child->transform().SetParent(&grand->transform(), true);
    ExpectNear(child->transform().position(), {52, 4, 0});
    parent->transform().SetLocalPosition({0, 0, 0});
    ExpectNear(child->transform().position(), {52, 4, 0});  // no longer below the parent
    grand->transform().SetLocalPosition({1, 1, 0});
    ExpectNear(child->transform().position(), {53, 5, 0});
    // Setting a world position goes through the cached parent matrix.
    child->transform().SetPosition({7, 9, 0});
    ExpectNear(child->transform().position(), {7, 9, 0});
}
