// Canvas drawing: the y flip, nested clips, and the material looks (fill, tint, hole mask).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Context.h"
#include "engine/render/MaterialLook.h"
#include "engine/render/RendererDrawContext.h"
#include "support/RenderTestUtil.h"

using namespace eng;
using rendertest::At;
using rendertest::Count;
using rendertest::Near;

namespace {

struct DrawContextFixture : ::testing::Test {
    ScopedContext ctx;
    rendertest::ResourceRootsGuard roots{{rendertest::DataDir()}};
    std::unique_ptr<SdlRenderer> r = SdlRenderer::CreateSoftware(40, 40);
    TextureCache cache{*r, nullptr};
    RendererDrawContext dc{*r, cache};

    void SetUp() override { r->Clear(Color::Black()); }
    // An axis-aligned quad in canvas space (y up).
    // The art names the quads borrow, kept for the whole test program.
    static const std::string* Art(const std::string& name) {
        static std::set<std::string> names;
        return &*names.insert(name).first;
    }
    static SpriteQuad Quad(float x0, float y0, float x1, float y1, const std::string& sprite = {},
                           Color c = Color::White()) {
        SpriteQuad q;
        q.sprite = Art(sprite);
        q.corners[0] = {x0, y0};
        q.corners[1] = {x1, y0};
        q.corners[2] = {x1, y1};
        q.corners[3] = {x0, y1};
        q.color = c;
        q.localRect = {x0, y0, x1 - x0, y1 - y0};
        return q;
    }
    ImageData Frame() {
        ImageData img;
        EXPECT_TRUE(r->ReadPixels(img));
        return img;
    }
};

}  // namespace

TEST_F(DrawContextFixture, CanvasOriginIsBottomLeft) {
    MaterialLook::Draw(dc, Quad(0, 0, 10, 10, {}, {0, 1, 0, 1}), nullptr);
    ImageData img = Frame();
    EXPECT_EQ(Count(img, {0, 255, 0, 255}, 0, 30, 10, 40), 100);  // bottom rows of the image
    EXPECT_TRUE(Near(At(img, 5, 5), {0, 0, 0, 255}));

    // An upright quad the size of its texture is a pixel-exact copy.
    ImageData grad;
    grad.width = grad.height = 8;
    // Red grows with the column and blue stays 0 while green grows with the row, so each of the 64
    // texels is unique and a shift or a flip shows up. The largest value is 7 * 30 = 210, which
    // fits a byte.
    for (int i = 0; i < 64; ++i)
        grad.rgba.insert(grad.rgba.end(), {uint8_t(i % 8 * 30), uint8_t(i / 8 * 30), 0, 255});
    TexturePtr t = r->CreateTexture(grad);
    // Canvas y 20 to 28 becomes image rows 12 to 20, so texture row y is expected at image row 12
    // + y.
    const Vec2 q[4] = {{20, 20}, {28, 20}, {28, 28}, {20, 28}};
    dc.DrawQuad(t.get(), q, {0, 0, 1, 1}, Color::White());
    img = Frame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_TRUE(Near(At(img, 20 + x, 12 + y), {x * 30, y * 30, 0, 255}, 0))
                << x << "," << y;
}

TEST_F(DrawContextFixture, NestedClipsIntersectAndPopRestores) {
    dc.PushClip({0, 0, 20, 20});
    // A clip is left, bottom, width and height. This one spans 10 to 30 on both axes and shares
    // only 10 to 20 with the first, which leaves 10 x 10 = 100 pixels.
    dc.PushClip({10, 10, 20, 20});
    MaterialLook::Draw(dc, Quad(0, 0, 40, 40, {}, {1, 1, 1, 1}), nullptr);
    // Only canvas x 10..20, y 10..20, which is image rows 20..30.
    ImageData img = Frame();
    EXPECT_EQ(Count(img, {255, 255, 255, 255}), 100);
    EXPECT_EQ(Count(img, {255, 255, 255, 255}, 10, 20, 20, 30), 100);

    dc.PushClip({30, 30, 5, 5});  // disjoint from the outer clips: draws nothing
    MaterialLook::Draw(dc, Quad(0, 0, 40, 40, {}, {1, 0, 0, 1}), nullptr);
    EXPECT_EQ(Count(Frame(), {255, 0, 0, 255}), 0);
    dc.PopClip();
    dc.PopClip();
    dc.PopClip();
    MaterialLook::Draw(dc, Quad(0, 0, 40, 40, {}, {0, 0, 1, 1}), nullptr);
    // All three clips are popped by now, so the quad covers the full 40 x 40 = 1600 pixels again.
    EXPECT_EQ(Count(Frame(), {0, 0, 255, 255}), 1600);
    dc.PopClip();  // one too many: a warning, no harm
}

TEST_F(DrawContextFixture, FillAmountShowsTheLeftPart) {
    struct Case {
        float amount;
        int redPixels;
    };
    // The quad is 40 x 10, so an amount of 0.25 shows 10 columns of 10 rows, 100 pixels. Amounts
    // outside 0 to 1 are clamped: 1.5 shows all 400 and -1 shows none.
    for (Case c :
         {Case{0.25f, 100}, Case{0.5f, 200}, Case{1.5f, 400}, Case{0.f, 0}, Case{-1.f, 0}}) {
        r->Clear(Color::Black());
        Material m(Material::kFillShader);
        m.SetFloat("_FillAmount", c.amount);
        MaterialLook::Draw(dc, Quad(0, 0, 40, 10, "red_square"), &m);
        ImageData img = Frame();
        EXPECT_EQ(Count(img, {255, 0, 0, 255}), c.redPixels) << "fill " << c.amount;
        // Dividing by the 10 rows gives the width of the filled part. Finding the same count
        // inside that strip proves that the red pixels are the left ones and not spread over the
        // quad.
        EXPECT_EQ(Count(img, {255, 0, 0, 255}, 0, 30, c.redPixels / 10, 40), c.redPixels)
            << "fill " << c.amount;
    }
}

TEST_F(DrawContextFixture, TintPhaseBlendsTowardsTheFillColour) {
    struct Case {
        float phase;
        rendertest::Rgba want;
    };
    // The phase is the share of the fill colour in the mix. At 0.5, red and blue both come to 255
    // * 0.5, about 128.
    for (Case c :
         {Case{0, {255, 0, 0, 255}}, Case{0.5f, {128, 0, 128, 255}}, Case{1, {0, 0, 255, 255}}}) {
        r->Clear(Color::Black());
        Material m;
        m.SetColor("_FillColor", {0, 0, 1, 1});
        m.SetFloat("_FillPhase", c.phase);
        MaterialLook::Draw(dc, Quad(0, 0, 20, 20, "red_square"), &m);
        ImageData img = Frame();
        EXPECT_TRUE(Near(At(img, 10, 30), c.want, 3)) << "phase " << c.phase;
        EXPECT_TRUE(Near(At(img, 30, 10), {0, 0, 0, 255}))
            << "phase " << c.phase;  // outside stays clear
    }
    // The tint follows the art's alpha: the transparent half of the art stays untouched.
    r->Clear(Color::Black());
    Material m;
    m.SetColor("_FillColor", {1, 1, 1, 1});
    m.SetFloat("_FillPhase", 1);
    // The quad covers the lower 20 rows, so both pixels checked below lie inside it, one in each
    // half of the art.
    MaterialLook::Draw(dc, Quad(0, 0, 40, 20, "left_green"), &m);
    ImageData img = Frame();
    EXPECT_TRUE(Near(At(img, 10, 30), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(img, 30, 30), {0, 0, 0, 255}));
}

TEST_F(DrawContextFixture, HoleMaskDimsAllButTheHole) {
    r->Clear({1, 1, 1, 1});
    Material round(Material::kHoleMaskShader);
    round.SetFloat("_MaskType", 0);
    round.SetVector("_Center", {10, 10, 0, 0});
    round.SetFloat("_Radius", 6);
    round.SetFloat("_Softness", 0);
    MaterialLook::Draw(dc, Quad(0, 0, 40, 40, {}, {0, 0, 0, 0.5f}), &round);
    ImageData img = Frame();
    EXPECT_TRUE(Near(At(img, 10, 30), {255, 255, 255, 255}));  // hole centre (canvas 10, 10)
    EXPECT_TRUE(Near(At(img, 10, 22), {128, 128, 128, 255}));  // 8 units above: dimmed
    EXPECT_TRUE(Near(At(img, 35, 5), {128, 128, 128, 255}));

    r->Clear({1, 1, 1, 1});
    Material rect(Material::kHoleMaskShader);
    rect.SetFloat("_MaskType", 1);
    rect.SetVector("_Rectangle", {20, 20, 30, 25});  // left, bottom, right, top
    rect.SetFloat("_Softness", 0);
    MaterialLook::Draw(dc, Quad(0, 0, 40, 40, {}, {0, 0, 0, 1}), &rect);
    img = Frame();
    EXPECT_EQ(Count(img, {255, 255, 255, 255}), 50);
    EXPECT_EQ(Count(img, {255, 255, 255, 255}, 20, 15, 30, 20), 50);

    // Rounded corners: the rectangle's corner closes, its middle stays open.
    r->Clear({1, 1, 1, 1});
    rect.SetVector("_Rectangle", {10, 10, 30, 30});
    rect.SetFloat("_Corner", 8);
    MaterialLook::Draw(dc, Quad(0, 0, 40, 40, {}, {0, 0, 0, 1}), &rect);
    img = Frame();
    EXPECT_TRUE(Near(At(img, 20, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(img, 10, 10), {0, 0, 0, 255}));        // the corner (canvas 10, 30)
    EXPECT_TRUE(Near(At(img, 20, 10), {255, 255, 255, 255}));  // the top edge's middle
}

TEST_F(DrawContextFixture, ArtIsCachedPerSizeBucketAndMissingArtIsNull) {
    EXPECT_TRUE(dc.Sprite("red_square", 100, 100));
    EXPECT_TRUE(dc.Sprite("red_square", 102, 101));  // same bucket: borrowed
    EXPECT_EQ(cache.rasterizations(), 1);
    // Held for a few frames, a size gets its own raster, and keeps it.
    for (int f = 0; f < TextureCache::kSettleFrames + 2; ++f) {
        // Each pass is a new frame that asks for the same size again. The two frames beyond the
        // settling count show that the new raster is made once and then reused.
        cache.BeginFrame();
        dc.Sprite("red_square", 102, 101);
    }
    EXPECT_EQ(cache.rasterizations(), 2);
    r->Clear(Color::Black());
    const Vec2 q[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    dc.DrawQuad(dc.Sprite("red_square", 102, 101).get(), q, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(Count(Frame(), {255, 0, 0, 255}), 1600);
    // The width is the asked 102 and not the bucket's 104, so this is the size's own raster.
    EXPECT_EQ(dc.Sprite("red_square", 102, 101)->Width(), 102);
    // A silhouette is a separate picture in the cache and adds one to the count, even though the
    // sprite of that art is already there.
    EXPECT_TRUE(dc.Silhouette("red_square", 100, 100));
    EXPECT_EQ(cache.rasterizations(), 3);
    EXPECT_FALSE(dc.Sprite("no/such/art", 10, 10));
    EXPECT_FALSE(dc.Sprite("broken", 10, 10));
    EXPECT_FALSE(dc.Sprite("broken", 10, 10));
    EXPECT_EQ(cache.rasterizations(), 3);  // failures are not retried
    ASSERT_TRUE(dc.ArtSize("left_green"));
    EXPECT_EQ(*dc.ArtSize("left_green"), Vec2(100, 50));

    struct Case {
        int in, out;
    };
    // Sizes are held between 1 and 4096 and otherwise rounded up. The cases fit steps of an eighth
    // of the power of two below: 17 goes up by 2s to 18, 100 by 8s to 104, 450 by 32s to 480.
    for (Case c : {Case{-5, 1}, Case{1, 1}, Case{16, 16}, Case{17, 18}, Case{100, 104},
                   Case{450, 480}, Case{512, 512}, Case{100000, 4096}})
        EXPECT_EQ(TextureCache::Bucket(c.in), c.out) << c.in;
}

TEST_F(DrawContextFixture, APictureStretchedToEverySizeStopsMakingNewRasters) {
    // A beam drawn at a new length each time, each length held long enough to settle.
    int length = 150;
    auto drawFor = [&](int lengths) {
        for (int i = 0; i < lengths; ++i, length += 3)
            for (int f = 0; f < TextureCache::kSettleFrames + 1; ++f) {
                cache.BeginFrame();
                ASSERT_TRUE(dc.Sprite("red_square", 40, length));
            }
    };
    drawFor(40);
    const int made = cache.rasterizations();
    const size_t entries = cache.entryCount();
    EXPECT_LT(made, 40) << "past a few exact sizes, bucket sizes only";
    // Lengths seen before come from the rasters already made.
    length = 150;
    drawFor(40);
    EXPECT_EQ(cache.rasterizations(), made);
    EXPECT_EQ(cache.entryCount(), entries);
    // A drawn bucket raster is stretched to the asked size.
    r->Clear(Color::Black());
    const Vec2 q[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    dc.DrawQuad(dc.Sprite("red_square", 40, 301).get(), q, {0, 0, 1, 1}, Color::White());
    EXPECT_EQ(Count(Frame(), {255, 0, 0, 255}), 1600);
}

namespace {
// Draws every picture whole, as before pictures were cut to the screen.
struct WholeArtContext : RendererDrawContext {
    using RendererDrawContext::RendererDrawContext;
    // With no region to offer, drawing falls back to the whole picture, which gives the reference
    // image that the cut drawing must match.
    TexturePtr SpriteRegion(const std::string&, int, int, ArtRegion, bool) override {
        return nullptr;
    }
};
}  // namespace

TEST_F(DrawContextFixture, APictureMostlyOffScreenIsDrawnFromItsVisiblePartOnly) {
    Material tint;
    tint.SetFloat("_FillPhase", 0.25f);
    tint.SetColor("_FillColor", {0, 0, 1, 1});
    struct Case {
        const char* name;
        SpriteQuad quad;
        const Material* material;
        bool cut;
    };
    SpriteQuad flipped = Quad(-40, -40, 80, 80, "quadrants");
    // Swapping the corners within the bottom pair and within the top pair exchanges left and right
    // but keeps the quad in place.
    std::swap(flipped.corners[0], flipped.corners[1]);
    std::swap(flipped.corners[2], flipped.corners[3]);
    const Case cases[] = {
        {"centred, 3x the screen", Quad(-40, -40, 80, 80, "quadrants"), nullptr, true},
        {"mirrored", flipped, nullptr, true},
        {"tinted", Quad(-40, -40, 80, 80, "quadrants"), &tint, true},
        {"off to one corner", Quad(-100, 25, 30, 155, "quadrants"), nullptr, true},
        {"mostly on screen", Quad(-5, -5, 40, 40, "quadrants"), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mirrored quad has its first corner on the right, so this width comes out as -120,
        // hence the abs below. The quads are square, so the width serves for the height too: 120 *
        // 120 * 4 = 57600 bytes.
        const int pw = int(std::ceil(c.quad.corners[1].x - c.quad.corners[0].x));
        const size_t whole = size_t(std::abs(pw)) * size_t(std::abs(pw)) * 4;

        // The reference has a cache of its own, so the bytes of the two ways of drawing can be
        // compared.
        TextureCache wholeCache{*r, nullptr};
        WholeArtContext plain{*r, wholeCache};
        r->Clear(Color::Black());
        MaterialLook::Draw(plain, c.quad, c.material);
        const ImageData want = Frame();

        // The cache is emptied so that its byte count covers this case alone.
        cache.Clear();
        r->Clear(Color::Black());
        MaterialLook::Draw(dc, c.quad, c.material);
        const ImageData got = Frame();
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) differ += !Near(At(got, x, y), At(want, x, y), 1);
        EXPECT_EQ(differ, 0);
        const size_t looks = c.material ? 2 : 1;  // the tint adds a silhouette
        // A cut picture must take less than a quarter of the whole one: under 14400 bytes for the
        // 120 x 120 quad, or 28800 with its silhouette. The part on screen needs only 40 * 40 * 4
        // = 6400 for each look.
        if (c.cut)
            EXPECT_LT(cache.bytes(), whole * looks / 4);
        else
            EXPECT_EQ(cache.bytes(), wholeCache.bytes());
    }
    // The mirrored picture shows its top-right (green) at the screen's top-left.
    cache.Clear();
    r->Clear(Color::Black());
    MaterialLook::Draw(dc, flipped, nullptr);
    // The picture's centre falls on the screen's centre, so each corner of the screen shows
    // another quadrant.
    EXPECT_TRUE(Near(At(Frame(), 2, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(Frame(), 37, 37), {0, 0, 255, 255}));
}

// A small picture sliding in at the edge is drawn whole, from one raster, instead of from a
// new part at every step.
TEST_F(DrawContextFixture, ASmallPictureSlidingInIsRasterisedOnce) {
    cache.Clear();
    const int before = cache.rasterizations();
    for (float x = -14; x <= 0; x += 1) {
        cache.BeginFrame();
        MaterialLook::Draw(dc, Quad(x, 10, x + 16, 26, "quadrants"), nullptr);
    }
    EXPECT_EQ(cache.rasterizations(), before + 1);
}

TEST_F(DrawContextFixture, CacheEvictsOldTexturesOverBudget) {
    // The budget is 32768 bytes. The four sizes below need 16384 + 9216 + 4096 + 14400 = 44096,
    // and without the 64 one 27712, which fits.
    cache.SetBudgetBytes(64 * 64 * 4 * 2);  // room for two
    cache.Sprite("red_square", 64, 64);
    cache.BeginFrame();
    cache.Sprite("red_square", 48, 48);
    cache.BeginFrame();
    cache.BeginFrame();
    cache.Sprite("red_square", 32, 32);
    cache.Sprite("red_square", 60, 60);
    cache.BeginFrame();  // over budget: the oldest (64) goes, the ones of last frame stay
    EXPECT_LE(cache.bytes(), size_t(64 * 64 * 4 * 2));
    // The counter tells kept from evicted: asking for 32 again must not move it, while asking for
    // 64 must add one.
    const int before = cache.rasterizations();
    cache.Sprite("red_square", 32, 32);
    EXPECT_EQ(cache.rasterizations(), before);
    cache.Sprite("red_square", 64, 64);
    EXPECT_EQ(cache.rasterizations(), before + 1);
}
