// Text runs in the texture cache: one drawn every frame stays, one no longer drawn goes after
// a while, so changing amounts do not pile up.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Context.h"
#include "engine/render/TextureCache.h"

using namespace eng;

namespace {

struct CountingText : ITextRasterizer {
    int renders = 0;
    ImageData Render(const std::string&, const TextStyle&) override {
        renders++;
        ImageData image;
        image.width = image.height = 4;
        image.rgba.assign(4 * 4 * 4, 255);
        return image;
    }
    Vec2 Measure(const std::string&, const TextStyle&) override { return {4, 4}; }
};

TEST(TextureCacheText, ARunNoLongerDrawnGoesAndOneDrawnEveryFrameStays) {
    ScopedContext ctx;
    std::unique_ptr<SdlRenderer> r = SdlRenderer::CreateSoftware(8, 8);
    CountingText text;
    TextureCache cache{*r, &text};
    const TextStyle style;
    cache.BeginFrame();
    ASSERT_TRUE(cache.Text("1,234 coins", style, nullptr));
    ASSERT_TRUE(cache.Text("kept", style, nullptr));
    const size_t withBoth = cache.bytes();
    for (long f = 0; f < 2 * TextureCache::kTextUnusedFrames; ++f) {
        cache.BeginFrame();
        cache.Text("kept", style, nullptr);
    }
    EXPECT_EQ(text.renders, 2) << "a run drawn every frame is never made again";
    EXPECT_LT(cache.bytes(), withBoth);
    cache.Text("1,234 coins", style, nullptr);
    EXPECT_EQ(text.renders, 3) << "the run no longer drawn went";
}

}  // namespace
