#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/storage/PrefStore.h"
#include "game/state/PlayerSettings.h"
#include "support/StateFixture.h"

namespace {

// A desktop window that remembers what it was told; its place stands for the real one's.
class FakeWindow : public eng::IPlatform {
  public:
    void PollEvents(eng::Input&, eng::AppEvents&) override {}
    eng::IRenderer& Renderer() override { throw std::logic_error("no renderer"); }
    eng::ITextRasterizer& Text() override { throw std::logic_error("no text"); }
    int Width() const override { return w; }
    int Height() const override { return h; }
    bool IsHeadless() const override { return false; }
    double RealTime() const override { return 0; }
    bool GetPlacement(int& ox, int& oy, int& ow, int& oh) const override {
        if (IsFullscreen()) return false;
        ox = x, oy = y, ow = w, oh = h;
        return true;
    }
    void Place(int nx, int ny, int nw, int nh) override { x = nx, y = ny, w = nw, h = nh; }
    int x = 100, y = 50, w = 450, h = 800;
};

using PlayerSettingsTest = testutil::StateFixture;

}  // namespace

// The window's place, size and fullscreen come back on the next run; fullscreen keeps the size
// from before it; a size on the command line wins over the saved one; a bad saved value is a
// first start.
TEST_F(PlayerSettingsTest, TheWindowReopensWhereItWasLeft) {
    FakeWindow first;
    PlayerSettings::RestoreWindow(first);  // first start: nothing saved, nothing moved
    EXPECT_EQ(first.x, 100);
    first.Place(300, 200, 600, 900);
    first.SetFullscreen(true);
    PlayerSettings::KeepWindow(first);
    auto saved = PlayerSettings::getWindowPlacement();
    EXPECT_FALSE(saved.known);  // fullscreen all along: no window size to keep
    EXPECT_TRUE(saved.fullscreen);
    first.SetFullscreen(false);
    PlayerSettings::KeepWindow(first);
    first.SetFullscreen(true);
    PlayerSettings::KeepWindow(first);

    FakeWindow next;
    PlayerSettings::RestoreWindow(next);
    EXPECT_EQ(next.x, 300);
    EXPECT_EQ(next.y, 200);
    EXPECT_EQ(next.w, 600);
    EXPECT_EQ(next.h, 900);
    EXPECT_TRUE(next.IsFullscreen());
    FakeWindow sized;
    PlayerSettings::RestoreWindow(sized, 390, 844);
    EXPECT_EQ(sized.x, 300);
    EXPECT_EQ(sized.w, 390);
    EXPECT_EQ(sized.h, 844);

    for (const char* bad : {"", "1 2 3", "a b c d e", "1 2 -5 4 0"}) {
        eng::PrefStore::Current().SetString(PlayerSettings::windowKey, bad);
        EXPECT_FALSE(PlayerSettings::getWindowPlacement().known) << bad;
        FakeWindow fresh;
        PlayerSettings::RestoreWindow(fresh);
        EXPECT_EQ(fresh.x, 100) << bad;
        EXPECT_FALSE(fresh.IsFullscreen()) << bad;
    }
}
