// Components that keep a world sprite's look or order: the partial fill and the order just
// above a host.
#include <gtest/gtest.h>

#include "engine/core/Context.h"
#include "engine/render/RendererSortOrderBefore.h"
#include "engine/render/SpriteFill.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"

namespace {

struct RenderHelpers : ::testing::Test {
    eng::ScopedContext ctx;
    eng::Engine engine{nullptr, std::make_unique<eng::SimulatedWallClock>(0.0)};
    eng::Scene& scene = engine.scene();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.f, false);
    }
};

TEST_F(RenderHelpers, SpriteFillClampsAndSwitchesToTheFillLook) {
    eng::GameObject* go = scene.CreateGameObject("bar");
    auto* sprite = go->AddComponent<eng::SpriteRenderer>();
    sprite->material.SetColor("_FillColor", eng::Color::Rgb(0xff0000));
    auto* fill = go->AddComponent<eng::SpriteFill>();
    fill->setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
    EXPECT_EQ(sprite->material.shader, eng::Material::kFillShader);
    EXPECT_FLOAT_EQ(sprite->material.GetFloat("_FillAmount"), 1);
    EXPECT_EQ(sprite->material.GetColor("_FillColor"), eng::Color::Rgb(0xff0000));  // kept
    fill->setFillAmount(-2);
    EXPECT_FLOAT_EQ(sprite->material.GetFloat("_FillAmount", 9), 0);
}

TEST_F(RenderHelpers, SortOrderBeforeKeepsAPieceJustAboveItsHost) {
    eng::GameObject* host = scene.CreateGameObject("host");
    auto* hostSprite = host->AddComponent<eng::SpriteRenderer>();
    hostSprite->sortingOrder = 4;
    eng::GameObject* badge = scene.CreateGameObject("badge");
    auto* before = badge->AddComponent<eng::RendererSortOrderBefore>();
    auto* badgeSprite = badge->AddComponent<eng::SpriteRenderer>();
    auto* childSprite =
        scene.CreateGameObject("shine", &badge->transform())->AddComponent<eng::SpriteRenderer>();
    before->target = hostSprite;
    Frames(2);
    EXPECT_EQ(badgeSprite->sortingOrder, 5);
    EXPECT_EQ(childSprite->sortingOrder, 5);
    hostSprite->sortingOrder = 10;  // followed every frame
    Frames(1);
    EXPECT_EQ(childSprite->sortingOrder, 11);
    // The walk of the tree below is kept: a renderer added later, or one moved in from
    // elsewhere, is found; a destroyed one is let go; a new host layer reaches them all.
    auto* late =
        scene.CreateGameObject("late", &badge->transform())->AddComponent<eng::SpriteRenderer>();
    eng::GameObject* stray = scene.CreateGameObject("stray");
    auto* moved = stray->AddComponent<eng::SpriteRenderer>();
    stray->transform().SetParent(&late->transform());
    scene.Destroy(&childSprite->gameObject());
    hostSprite->sortingLayerName = "before";
    Frames(2);
    EXPECT_EQ(late->sortingOrder, 11);
    EXPECT_EQ(moved->sortingOrder, 11);
    EXPECT_EQ(moved->sortingLayerName, "before");
    EXPECT_EQ(badgeSprite->sortingLayerName, "before");
}

}  // namespace
