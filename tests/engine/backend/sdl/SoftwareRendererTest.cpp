// The in-memory SDL renderer: where quads land, blending, clips, textures, bad input.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "support/RenderTestUtil.h"

using namespace eng;
using rendertest::At;
using rendertest::Count;
using rendertest::Near;

namespace {

struct SoftwareRendererFixture : ::testing::Test {
    ScopedContext ctx;
    std::unique_ptr<SdlRenderer> r = SdlRenderer::CreateSoftware(40, 30);

    // An axis-aligned rectangle in renderer pixels (y down).
    void Rect(float x0, float y0, float x1, float y1, Color c, const Texture* tex = nullptr,
              BlendMode blend = BlendMode::Alpha) {
        const Vertex v[4] = {{{x0, y0}, c, {0, 0}},
                             {{x1, y0}, c, {1, 0}},
                             {{x1, y1}, c, {1, 1}},
                             {{x0, y1}, c, {0, 1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        r->DrawGeometry(tex, v, 4, idx, 6, blend);
    }
    ImageData Frame() {
        ImageData img;
        EXPECT_TRUE(r->ReadPixels(img));
        return img;
    }
};

}  // namespace

TEST_F(SoftwareRendererFixture, QuadLandsOnExactlyItsPixels) {
    ASSERT_TRUE(r->isSoftware());
    r->Clear(Color::Black());
    Rect(10, 5, 20, 15, {1, 0, 0, 1});
    ImageData img = Frame();
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 30);
    EXPECT_EQ(Count(img, {255, 0, 0, 255}), 100);
    EXPECT_EQ(Count(img, {255, 0, 0, 255}, 10, 5, 20, 15), 100);
    EXPECT_TRUE(Near(At(img, 9, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, 20, 14), {0, 0, 0, 255}));
    EXPECT_EQ(r->DrawCalls(), 1);
}

TEST_F(SoftwareRendererFixture, AlphaAndAdditiveBlending) {
    r->Clear({1, 0, 0, 1});
    Rect(0, 0, 20, 30, {0, 0, 1, 0.5f});
    Rect(20, 0, 40, 30, {0, 1, 0, 1}, nullptr, BlendMode::Additive);
    ImageData img = Frame();
    EXPECT_TRUE(Near(At(img, 5, 5), {128, 0, 128, 255}));
    EXPECT_TRUE(Near(At(img, 30, 5), {255, 255, 0, 255}));
}

TEST_F(SoftwareRendererFixture, TextureIsSampledAndTinted) {
    ImageData tex;
    tex.width = 2;
    tex.height = 2;
    tex.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TexturePtr t = r->CreateTexture(tex);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 2);
    r->Clear(Color::Black());
    Rect(0, 0, 20, 20, Color::White(), t.get());
    Rect(20, 0, 40, 20, {0.5f, 0.5f, 0.5f, 1}, t.get());
    ImageData img = Frame();
    EXPECT_TRUE(Near(At(img, 2, 2), {255, 0, 0, 255}));        // top-left texel
    EXPECT_TRUE(Near(At(img, 17, 2), {0, 255, 0, 255}));       // top-right
    EXPECT_TRUE(Near(At(img, 2, 17), {0, 0, 255, 255}));       // bottom-left
    EXPECT_TRUE(Near(At(img, 37, 17), {128, 128, 128, 255}));  // white texel, half tint
}

TEST_F(SoftwareRendererFixture, MirroredSeeThroughAndMixedDrawsKeepTheirOrder) {
    // Red, see-through and half-transparent white texels in a row.
    ImageData tex;
    tex.width = 3;
    tex.height = 1;
    tex.rgba = {255, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 128};
    TexturePtr t = r->CreateTexture(tex);
    r->Clear(Color::Black());
    // Mirrored: the texture's right end on the left.
    const Vertex m[4] = {{{0, 0}, Color::White(), {1, 0}},
                         {{30, 0}, Color::White(), {0, 0}},
                         {{30, 10}, Color::White(), {0, 1}},
                         {{0, 10}, Color::White(), {1, 1}}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    r->DrawGeometry(t.get(), m, 4, quad, 6, BlendMode::Alpha);
    // A triangle (drawn by the general path) and then a quad over part of it.
    const Vertex tri[3] = {{{0, 12}, {0, 1, 0, 1}, {0, 0}},
                           {{40, 12}, {0, 1, 0, 1}, {0, 0}},
                           {{0, 30}, {0, 1, 0, 1}, {0, 0}}};
    r->DrawGeometry(nullptr, tri, 3, nullptr, 0, BlendMode::Alpha);
    Rect(0, 12, 10, 20, {1, 1, 0, 1});
    ImageData img = Frame();
    EXPECT_TRUE(Near(At(img, 4, 5), {128, 128, 128, 255}));  // half white over black
    EXPECT_TRUE(Near(At(img, 15, 5), {0, 0, 0, 255}));       // nothing shows through
    EXPECT_TRUE(Near(At(img, 25, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, 5, 15), {255, 255, 0, 255}));  // the later quad on top
    EXPECT_TRUE(Near(At(img, 15, 14), {0, 255, 0, 255}));
    EXPECT_EQ(r->DrawCalls(), 3);
}

TEST_F(SoftwareRendererFixture, MirroredCopiesIntoATargetKeepTheirTexelsAndItsClip) {
    // Red, green, blue and white texels in a row, drawn mirrored into a target texture (as
    // the cached world layer is), then the target onto the screen.
    ImageData tex;
    tex.width = 4;
    tex.height = 1;
    tex.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TexturePtr t = r->CreateTexture(tex);
    TexturePtr target = r->CreateTarget(40, 30);
    ASSERT_TRUE(t && target);
    auto mirrored = [&](float x0, float x1, float uFrom, float uTo, float y0) {
        // Corners as a sprite flipped left to right gives them: its right side first.
        const Vertex m[4] = {{{x1, y0}, Color::White(), {uTo, 0}},
                             {{x0, y0}, Color::White(), {uFrom, 0}},
                             {{x0, y0 + 10}, Color::White(), {uFrom, 1}},
                             {{x1, y0 + 10}, Color::White(), {uTo, 1}}};
        const int quad[6] = {0, 1, 2, 0, 2, 3};
        r->DrawGeometry(t.get(), m, 4, quad, 6, BlendMode::Alpha);
    };
    auto drawTarget = [&] {
        ASSERT_TRUE(r->SetTarget(target.get()));
        r->Clear(Color::Black());
        r->SetClip(RectI{0, 0, 40, 20});
        mirrored(0, 40, 1, 0, 0);           // the whole row, white on the left
        mirrored(0, 20, 1, 0.5f, 10);       // its right half only: white, then blue
        Rect(0, 20, 40, 30, {1, 1, 0, 1});  // outside the clip: must not show
        ASSERT_TRUE(r->SetTarget(nullptr));
        r->Clear(Color::Black());
        Rect(0, 0, 40, 30, Color::White(), target.get());
    };
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reuses what the first made
        SCOPED_TRACE(pass);
        drawTarget();
        ImageData img = Frame();
        EXPECT_TRUE(Near(At(img, 5, 5), {255, 255, 255, 255}));
        EXPECT_TRUE(Near(At(img, 15, 5), {0, 0, 255, 255}));
        EXPECT_TRUE(Near(At(img, 25, 5), {0, 255, 0, 255}));
        EXPECT_TRUE(Near(At(img, 35, 5), {255, 0, 0, 255}));
        EXPECT_TRUE(Near(At(img, 5, 15), {255, 255, 255, 255}));
        EXPECT_TRUE(Near(At(img, 15, 15), {0, 0, 255, 255}));
        EXPECT_TRUE(Near(At(img, 25, 15), {0, 0, 0, 255}));
        EXPECT_TRUE(Near(At(img, 20, 25), {0, 0, 0, 255}));  // the clip held
    }
    // New texels reach the mirrored copies too.
    ImageData black;
    black.width = black.height = 1;
    black.rgba = {0, 0, 0, 255};
    ASSERT_TRUE(r->UpdateTexture(t.get(), 3, 0, black));
    drawTarget();
    EXPECT_TRUE(Near(At(Frame(), 5, 5), {0, 0, 0, 255}));
    // So does what is drawn into a target that was copied mirrored before.
    r->Clear(Color::Black());
    const Vertex m[4] = {{{40, 0}, Color::White(), {0, 0}},
                         {{0, 0}, Color::White(), {1, 0}},
                         {{0, 30}, Color::White(), {1, 1}},
                         {{40, 30}, Color::White(), {0, 1}}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    r->DrawGeometry(target.get(), m, 4, quad, 6, BlendMode::Alpha);
    ASSERT_TRUE(r->SetTarget(target.get()));
    Rect(0, 0, 40, 30, {0, 1, 0, 1});
    ASSERT_TRUE(r->SetTarget(nullptr));
    r->Clear(Color::Black());
    r->DrawGeometry(target.get(), m, 4, quad, 6, BlendMode::Alpha);
    EXPECT_TRUE(Near(At(Frame(), 20, 15), {0, 255, 0, 255}));
}

TEST_F(SoftwareRendererFixture, TurnedQuadsMapTheTextureAcrossThem) {
    ImageData tex;
    tex.width = 2;
    tex.height = 1;
    tex.rgba = {255, 0, 0, 255, 0, 255, 0, 255};
    TexturePtr t = r->CreateTexture(tex);
    r->Clear(Color::Black());
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    // A quarter turn: the texture runs down the screen.
    const Vertex q[4] = {{{20, 0}, Color::White(), {0, 0}},
                         {{20, 20}, Color::White(), {1, 0}},
                         {{10, 20}, Color::White(), {1, 1}},
                         {{10, 0}, Color::White(), {0, 1}}};
    r->DrawGeometry(t.get(), q, 4, quad, 6, BlendMode::Alpha);
    // An eighth turn of white tinted blue: a diamond around (30, 15).
    ImageData white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    TexturePtr w = r->CreateTexture(white);
    const Color blue{0, 0, 1, 1};
    const Vertex d[4] = {{{30, 8}, blue, {0, 0}},
                         {{37, 15}, blue, {1, 0}},
                         {{30, 22}, blue, {1, 1}},
                         {{23, 15}, blue, {0, 1}}};
    r->DrawGeometry(w.get(), d, 4, quad, 6, BlendMode::Alpha);
    ImageData img = Frame();
    EXPECT_TRUE(Near(At(img, 15, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, 15, 15), {0, 255, 0, 255}));
    EXPECT_EQ(Count(img, {255, 0, 0, 255}, 10, 0, 20, 20), 100);
    EXPECT_TRUE(Near(At(img, 30, 15), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(img, 24, 9), {0, 0, 0, 255}));  // outside the diamond, untouched
    const int diamond = Count(img, {0, 0, 255, 255}, 23, 8, 37, 22);
    EXPECT_GT(diamond, 90);  // about 2 * 7 * 7 pixels
    EXPECT_LT(diamond, 106);
}

TEST_F(SoftwareRendererFixture, ClearShowsWhereACoveringDrawLeavesPixels) {
    ImageData green;
    green.width = green.height = 1;
    green.rgba = {0, 255, 0, 255};
    TexturePtr t = r->CreateTexture(green);
    // Opaque art over the whole frame replaces the clear.
    r->Clear({1, 0, 0, 1});
    Rect(0, 0, 40, 30, Color::White(), t.get());
    EXPECT_EQ(Count(Frame(), {0, 255, 0, 255}), 40 * 30);
    // Clipped or see-through, the clear still shows around or through it.
    r->Clear({1, 0, 0, 1});
    r->SetClip(RectI{0, 0, 20, 30});
    Rect(0, 0, 40, 30, Color::White(), t.get());
    EXPECT_EQ(Count(Frame(), {255, 0, 0, 255}), 20 * 30);
    r->Clear({1, 0, 0, 1});
    Rect(0, 0, 40, 30, {1, 1, 1, 0.5f}, t.get());
    EXPECT_TRUE(Near(At(Frame(), 5, 5), {128, 128, 0, 255}));
}

TEST_F(SoftwareRendererFixture, ClipLimitsDrawingAndClearRemovesIt) {
    r->Clear(Color::Black());
    r->SetClip(RectI{5, 5, 10, 10});
    Rect(0, 0, 40, 30, {1, 1, 1, 1});
    EXPECT_EQ(Count(Frame(), {255, 255, 255, 255}), 100);

    r->SetClip(RectI{5, 5, 0, 10});  // empty: nothing at all
    Rect(0, 0, 40, 30, {0, 1, 0, 1});
    EXPECT_EQ(Count(Frame(), {0, 255, 0, 255}), 0);

    r->Clear(Color::Black());
    Rect(0, 0, 40, 30, {0, 0, 1, 1});
    EXPECT_EQ(Count(Frame(), {0, 0, 255, 255}), 40 * 30);
}

TEST_F(SoftwareRendererFixture, BadGeometryIsRefusedWithAMessage) {
    r->Clear(Color::Black());
    EngineLog::ClearRecent();
    const Vertex v[3] = {
        {{0, 0}, Color::White(), {}}, {{10, 0}, Color::White(), {}}, {{0, 10}, Color::White(), {}}};
    const int outOfRange[3] = {0, 1, 7};
    r->DrawGeometry(nullptr, v, 3, outOfRange, 3, BlendMode::Alpha);
    const int notTriples[2] = {0, 1};
    r->DrawGeometry(nullptr, v, 3, notTriples, 2, BlendMode::Alpha);
    EXPECT_EQ(r->DrawCalls(), 0);
    EXPECT_GE(EngineLog::Recent().size(), 2u);

    // A texture of another renderer is refused rather than handed to SDL.
    auto other = SdlRenderer::CreateSoftware(4, 4);
    ImageData px;
    px.width = px.height = 1;
    px.rgba = {255, 255, 255, 255};
    TexturePtr foreign = other->CreateTexture(px);
    Rect(0, 0, 10, 10, Color::White(), foreign.get());
    EXPECT_EQ(r->DrawCalls(), 0);
    // ...and one that outlives its renderer is released safely.
    other.reset();
    foreign.reset();

    EXPECT_EQ(r->CreateTexture(ImageData{}), nullptr);
    EXPECT_THROW(SdlRenderer::CreateSoftware(0, 10), std::runtime_error);
}
