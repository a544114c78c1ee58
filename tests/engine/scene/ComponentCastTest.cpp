#include <gtest/gtest.h>

#include "engine/scene/ComponentCast.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {
struct IHasValue {
    virtual ~IHasValue() = default;
    virtual int value() const = 0;
};
// The interface sits past the component in memory, so a cast must move the pointer.
struct Valued : Component, IHasValue {
    int v = 7;
    int value() const override { return v; }
};
struct DerivedValued : Valued {};
struct Plain : Component {};
}  // namespace

TEST(ComponentCast, AnswersAsTheRuntimeCastForEveryConcreteType) {
    ScopedContext ctx;
    Engine engine{nullptr, std::make_unique<SimulatedWallClock>(1000.0)};
    GameObject* go = engine.scene().CreateGameObject("o");
    Component* plain = go->AddComponent<Plain>();
    Component* valued = go->AddComponent<Valued>();
    Component* derived = go->AddComponent<DerivedValued>();
    // Twice each: the second answer comes from what the first one learned.
    for (int pass = 0; pass < 2; ++pass) {
        for (Component* c : {plain, valued, derived}) {
            EXPECT_EQ(ComponentCast<IHasValue>(c), dynamic_cast<IHasValue*>(c));
            EXPECT_EQ(ComponentCast<Valued>(c), dynamic_cast<Valued*>(c));
            EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
        }
    }
    EXPECT_EQ(plain->typeTag(), go->AddComponent<Plain>()->typeTag());
    EXPECT_NE(valued->typeTag(), derived->typeTag());
    EXPECT_EQ(go->GetComponent<IHasValue>()->value(), 7);
    EXPECT_EQ(ComponentCast<IHasValue>(static_cast<Component*>(nullptr)), nullptr);
}
