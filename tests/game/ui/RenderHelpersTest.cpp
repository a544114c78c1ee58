/*
 * Covers small drawing helpers: the lowering of the interface on long screens, the sorting of
 * scene text and the mesh of the circle image. The long screen tests compare a fitted rectangle
 * with an unfitted one, so only the shift itself is measured. The circle test checks vertex and
 * triangle counts, whether the shape closes, and the exact end of the arc.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "UiFixture.h"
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
    // Twice 1080 is 2160, so 2159 is one pixel too short. A width of zero must give false rather
    // than count as endlessly tall.
    EXPECT_TRUE(LongScreenFit::IsLongScreen(1080, 2340));
    EXPECT_FALSE(LongScreenFit::IsLongScreen(1080, 2159));
    EXPECT_FALSE(LongScreenFit::IsLongScreen(0, 100));
}

TEST_F(UiFixture, LongScreenFitLowersTopEdgesByTheirAnchor) {
    engine.SetScreenSize(1080, 2340);
    Frames(1);
    // Each edge moves by 44 times its own anchor height: anchor 1 gives -44, anchor 0 gives
    // nothing. A stretched rectangle therefore loses height, while one pinned to the top moves as
    // a whole.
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
        // The plain copy is created before the same template name is registered again with the
        // fitting component, so the two differ in that component alone.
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
    // Measured at 450 x 800, a ratio of about 1.78, so this is the edge without any shift.
    const eng::Vec2 plain = bar->offsetMax();
    // Goes long, normal, square and long again. The last step must give -44 and not -88, and the
    // normal steps must give back the full 44.
    for (auto [w, h, shift] :
         {std::tuple{390, 844, -44.f}, {450, 800, 0.f}, {1, 1, 0.f}, {390, 844, -44.f}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        engine.SetScreenSize(w, h);
        Frames(1);
        EXPECT_NEAR(bar->offsetMax().y - plain.y, shift, 1e-3);  // never lowered twice
    }
}

TEST_F(UiFixture, TextSortingSetsTheRenderersOrder) {
    eng::GameObject* label = scene.CreateGameObject("label");
    auto* text = label->AddComponent<eng::TextRenderer>();
    auto* sorting = label->AddComponent<TextRendererSorting>();
    // Both values are set on the sorting component and have to arrive at the text renderer on the
    // same object.
    sorting->setSortingLayer("before");
    sorting->setSortingOrder(7);
    EXPECT_EQ(text->sortingLayerName, "before");
    EXPECT_EQ(text->sortingOrder, 7);
}

TEST_F(UiFixture, CircleImageMeshes) {
    eng::GameObject* go = MakeRect("circle", {100, 60});
    auto* circle = go->AddComponent<UICircleImage>();
    // A full turn has 50 segments of 7.2 degrees. A disc has one centre vertex plus its rim
    // points, a ring two vertices per rim point and two triangles per segment. An open arc needs
    // one more rim point than segments: 0.33 * 50 = 16.5 is rounded up to 17 wedges with 18 rim
    // points.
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
        // The number of rim points: the disc's vertices without the centre, or half of the ring's,
        // which come in pairs.
        const int n = c.fill ? int(c.vertices) - 1 : int(c.vertices) / 2;
        const std::vector<int> last(mesh.indices.end() - 3, mesh.indices.end());
        // The triangle that would join the last rim point to the first. For a full disc it is 50,
        // 0, 1 with 0 as the centre; for a full ring it is 98, 0, 1, from the last pair back to
        // the first. An open arc must end with another triangle.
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
        // For 0.33 the end lies at 118.8 degrees: 16 whole wedges reach 115.2, and the last one
        // covers only the remaining 3.6. Rounding to whole wedges would miss the expected point.
        const float a = percent * 2 * 3.14159265f;
        EXPECT_NEAR(arc.vertices.back().pos.x, 30 * std::cos(a), 1e-3) << percent;
        EXPECT_NEAR(arc.vertices.back().pos.y, 30 * std::sin(a), 1e-3) << percent;
    }
    // The radius is half the smaller side: the disc touches the top at 90 degrees.
    circle->Fill = true;
    circle->FillPercent = 1;
    eng::UiMesh mesh;
    circle->BuildMesh(mesh);
    // No vertex lies at exactly 90 degrees. Rim point 12 is at 86.4 degrees, about 29.94 high, and
    // index 1 is the first rim point, at angle 0.
    EXPECT_NEAR(mesh.vertices[1 + 12].pos.y, 30 * std::sin(12 * 2 * 3.14159265f / 50), 1e-3);
    EXPECT_NEAR(mesh.vertices[1].pos.x, 30, 1e-4);
}
