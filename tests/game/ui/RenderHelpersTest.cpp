#include <gtest/gtest.h>

#include <tuple>

#include "UiFixture.h"
#include "engine/render/RendererSortOrderBefore.h"
#include "engine/render/SpriteFill.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LongScreenFit.h"
#include "game/ui/TextRendererSorting.h"
#include "game/ui/UICircleImage.h"

using namespace uitest;
using eng::TemplateBuilder;

TEST(LongScreen, OnlyScreensAtLeastTwiceAsTallAsWideCount) {
    EXPECT_TRUE(LongScreenFit::IsLongScreen(1080, 2340));
    EXPECT_FALSE(LongScreenFit::IsLongScreen(1080, 2159));
    EXPECT_FALSE(LongScreenFit::IsLongScreen(0, 100));
}

TEST_F(UiFixture, LongScreenFitLowersTopEdgesByTheirAnchor) {
    engine.SetScreenSize(1080, 2340);
    Frames(1);
    struct Case {
        const char* name;
        eng::Vec2 anchorMin, anchorMax;
        float topShift, bottomShift;
    } cases[] = {
        {"top", {0.5f, 1}, {0.5f, 1}, -44, -44},  // moves down
        {"full", {0, 0}, {1, 1}, -44, 0},         // loses 44 at the top
        {"bottom", {0.5f, 0}, {0.5f, 0}, 0, 0},   // stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateBuilder(c.name)
            .Component("RectTransform", {{"anchorMin", {c.anchorMin.x, c.anchorMin.y}},
                                         {"anchorMax", {c.anchorMax.x, c.anchorMax.y}},
                                         {"sizeDelta", {100, 100}}})
            .Register("Test/Fit");
        auto* plain = eng::TemplateLoader::Instantiate("Test/Fit", &root->transform())
                          ->GetComponent<eng::RectTransform>();
        TemplateBuilder(c.name)
            .Component("RectTransform", {{"anchorMin", {c.anchorMin.x, c.anchorMin.y}},
                                         {"anchorMax", {c.anchorMax.x, c.anchorMax.y}},
                                         {"sizeDelta", {100, 100}}})
            .Component("LongScreenFit")
            .Register("Test/Fit");
        auto* fitted = eng::TemplateLoader::Instantiate("Test/Fit", &root->transform())
                           ->GetComponent<eng::RectTransform>();
        EXPECT_NEAR(fitted->offsetMax().y - plain->offsetMax().y, c.topShift, 1e-3);
        EXPECT_NEAR(fitted->offsetMin().y - plain->offsetMin().y, c.bottomShift, 1e-3);
    }
}

TEST_F(UiFixture, LongScreenFitFollowsAResizeBothWays) {
    engine.SetScreenSize(450, 800);
    Frames(1);
    TemplateBuilder("bar")
        .Component("RectTransform",
                   {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 110}}})
        .Component("LongScreenFit")
        .Register("Test/Bar");
    auto* bar = eng::TemplateLoader::Instantiate("Test/Bar", &root->transform())
                    ->GetComponent<eng::RectTransform>();
    const eng::Vec2 plain = bar->offsetMax();
    for (auto [w, h, shift] :
         {std::tuple{390, 844, -44.f}, {450, 800, 0.f}, {1, 1, 0.f}, {390, 844, -44.f}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        engine.SetScreenSize(w, h);
        Frames(1);
        EXPECT_NEAR(bar->offsetMax().y - plain.y, shift, 1e-3);  // never lowered twice
    }
}

TEST_F(UiFixture, SpriteFillClampsAndSwitchesToTheFillLook) {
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

TEST_F(UiFixture, SortingHelpersSetTheRenderersOrder) {
    eng::GameObject* label = scene.CreateGameObject("label");
    auto* text = label->AddComponent<eng::TextRenderer>();
    auto* sorting = label->AddComponent<TextRendererSorting>();
    sorting->setSortingLayer("before");
    sorting->setSortingOrder(7);
    EXPECT_EQ(text->sortingLayerName, "before");
    EXPECT_EQ(text->sortingOrder, 7);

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

TEST_F(UiFixture, CircleImageMeshes) {
    eng::GameObject* go = MakeRect("circle", {100, 60});
    auto* circle = go->AddComponent<UICircleImage>();
    struct Case {
        float percent;
        bool fill;
        size_t vertices, triangles;
        bool closed;
    } cases[] = {
        {0.5f, true, 1 + 26, 25, false},  // half a disc: 25 wedges, 180 degrees, left open
        {1.f, true, 1 + 50, 50, true},
        {1.f, false, 2 * 50, 2 * 50, true},
        {0.5f, false, 2 * 26, 2 * 25, false},
        {0.33f, true, 1 + 18, 17, false},  // the last wedge cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << (c.fill ? " disc" : " ring"));
        circle->FillPercent = c.percent;
        circle->Fill = c.fill;
        eng::UiMesh mesh;
        circle->BuildMesh(mesh);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        ASSERT_EQ(mesh.indices.size(), 3 * c.triangles);
        const int n = c.fill ? int(c.vertices) - 1 : int(c.vertices) / 2;
        const std::vector<int> last(mesh.indices.end() - 3, mesh.indices.end());
        const std::vector<int> closing =
            c.fill ? std::vector<int>{n, 0, 1} : std::vector<int>{2 * n - 2, 0, 1};
        EXPECT_EQ(last == closing, c.closed);
        for (const auto& v : mesh.vertices) {  // clamped into the rectangle
            EXPECT_LE(std::abs(v.pos.x), 50.001f);
            EXPECT_LE(std::abs(v.pos.y), 30.001f);
        }
    }
    // The arc ends exactly at the fraction of the turn.
    for (float percent : {0.5f, 0.33f}) {
        circle->Fill = true;
        circle->FillPercent = percent;
        eng::UiMesh arc;
        circle->BuildMesh(arc);
        const float a = percent * 2 * 3.14159265f;
        EXPECT_NEAR(arc.vertices.back().pos.x, 30 * std::cos(a), 1e-3) << percent;
        EXPECT_NEAR(arc.vertices.back().pos.y, 30 * std::sin(a), 1e-3) << percent;
    }
    // The radius is half the smaller side: the disc touches the top at 90 degrees.
    circle->Fill = true;
    circle->FillPercent = 1;
    eng::UiMesh mesh;
    circle->BuildMesh(mesh);
    EXPECT_NEAR(mesh.vertices[1 + 12].pos.y, 30 * std::sin(12 * 2 * 3.14159265f / 50), 1e-3);
    EXPECT_NEAR(mesh.vertices[1].pos.x, 30, 1e-4);
}
