// Rasters kept on disk between starts: reused when sound and current, drawn again (one log
// line) when damaged or made from other art, and a folder that cannot be written is no failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/render/ArtDiskCache.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/render/TextureCache.h"
#include "support/RenderTestUtil.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Each test works in a temporary folder holding one SVG picture and a cache folder, and counts how
// often the picture has to be rasterised. SetUp writes the art and starts collecting log lines,
// and Start then plays one program start with a fresh texture cache, so whatever two calls share
// must have come from disk. The cache folder is set through a static call, so each test names its
// own before it draws. The root member is declared first because the paths after it are built from
// it.
struct ArtDiskCacheFixture : ::testing::Test {
    ScopedContext ctx;
    // The process id and the test name keep test runs that overlap out of each other's folders.
    fs::path root = fs::temp_directory_path() /
                    ("ramparts-artcache-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string art = (root / "art" / "pic.svg").string();
    std::string folder = (root / "cache").string();
    rendertest::ResourceRootsGuard roots{{(root / "art").string()}};
    std::unique_ptr<SdlRenderer> r = SdlRenderer::CreateSoftware(8, 8);
    std::vector<std::pair<LogLevel, std::string>> logs;

    void SetUp() override {
        // An earlier run that crashed before TearDown may have left a folder with the same name,
        // and its entries would spoil the counts.
        fs::remove_all(root);
        fs::create_directories(root / "art");
        WriteArt("#ff0000");
        EngineLog::AddSink([this](LogLevel l, std::string_view t) { logs.emplace_back(l, t); });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture is destroyed.
        EngineLog::ClearSinks();
        fs::remove_all(root);
    }
    void WriteArt(const char* colour) {
        std::ofstream(art) << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                           << "<rect width='100' height='60' fill='" << colour << "'/></svg>";
    }
    int Count(LogLevel level) const {
        int n = 0;
        // The comparison and the text search give a bool that is added as 0 or 1, so only lines of
        // the asked level that mention the art cache count.
        for (auto& [l, t] : logs) n += l == level && t.find("art cache") != std::string::npos;
        return n;
    }
    // A new start: a fresh texture cache draws the picture at 80 x 80; returns how many
    // pictures it had to rasterise.
    int Start(uint8_t* topRed = nullptr) {
        TextureCache cache{*r, nullptr};
        TexturePtr t = cache.Sprite("pic", 80, 80);
        EXPECT_TRUE(t);
        if (topRed) {
            // This reads the art straight from its file, past both caches, so a caller can compare
            // a stored entry with it. The rectangle fills the top 60 of 100 units, 48 of the 80
            // rows, so pixel (5, 5) lies inside it.
            ImageData img = SvgRasterizer::RasterizeFile(art, 80, 80);
            *topRed = img.pixel(5, 5)[0];
        }
        return cache.rasterizations();
    }
};

}  // namespace

TEST_F(ArtDiskCacheFixture, ASecondStartReadsTheRasterBackAndItMatches) {
    ArtDiskCache::UseFolder(folder);
    EXPECT_EQ(Start(), 1);
    const std::string entry = ArtDiskCache(folder).EntryPath("pic", 80, 80, {0, 0, 80, 80});
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_EQ(Start(), 0);

    ArtDiskCache disk(folder);
    auto back = disk.Load("pic", art, 80, 80, {0, 0, 80, 80});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, SvgRasterizer::RasterizeFile(art, 80, 80).rgba);
    // A part is an entry of its own.
    EXPECT_FALSE(disk.Load("pic", art, 80, 80, {10, 10, 40, 40}));
    EXPECT_TRUE(logs.empty());

    // Small pictures are not worth a file; no folder set keeps nothing.
    EXPECT_FALSE(ArtDiskCache::Worth({0, 0, 63, 64}));
    ArtDiskCache::UseFolder("");
    // With the old folder gone, finding it again after Start would mean that this start had
    // written it.
    fs::remove_all(folder);
    EXPECT_EQ(Start(), 1);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ArtDiskCacheFixture, DamagedOrOutOfDateEntriesAreDrawnAgainWithOneLine) {
    ArtDiskCache::UseFolder(folder);
    const std::string entry = ArtDiskCache(folder).EntryPath("pic", 80, 80, {0, 0, 80, 80});
    struct Case {
        const char* name;
        std::function<void()> spoil;
        LogLevel level;
    };
    // Damage is logged as a warning, while art that has merely changed is logged as information.
    // The lambdas only run inside the loop below, after a sound entry has been written for them to
    // spoil.
    const Case cases[] = {
        {"cut short", [&] { fs::resize_file(entry, fs::file_size(entry) - 7); }, LogLevel::Warning},
        {"empty", [&] { fs::resize_file(entry, 0); }, LogLevel::Warning},
        {"a pixel flipped",
         [&] {
             // Opening for both reading and writing keeps the contents. One byte is overwritten
             // 100 bytes before the end, so the file keeps its length and a size check alone could
             // not find the damage.
             std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-100, std::ios::end);
             f.put('\x5a');
         },
         LogLevel::Warning},
        {"not an entry", [&] { std::ofstream(entry, std::ios::trunc) << "hello"; },
         LogLevel::Warning},
        {"the art changed", [&] { WriteArt("#00ff00"); }, LogLevel::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins with red art and no cache folder, so the first start must rasterise
        // once and leave a sound entry. The changed art of one case cannot leak into the next.
        WriteArt("#ff0000");
        fs::remove_all(folder);
        ASSERT_EQ(Start(), 1);
        c.spoil();
        logs.clear();
        uint8_t red = 0;
        EXPECT_EQ(Start(&red), 1);  // drawn again...
        EXPECT_EQ(Count(c.level), 1);
        // Together with the count above, this shows that the one art cache line is the only line
        // logged at any level.
        EXPECT_EQ(int(logs.size()), 1);
        EXPECT_EQ(Start(), 0);  // ...and stored again, sound
        // What is drawn is the art as it is now.
        auto back = ArtDiskCache(folder).Load("pic", art, 80, 80, {0, 0, 80, 80});
        ASSERT_TRUE(back);
        // The expected red is 255 while the art is red and 0 once it has turned green, so a stale
        // entry would fail here.
        EXPECT_EQ(back->pixel(5, 5)[0], red);
    }
}

TEST_F(ArtDiskCacheFixture, AFolderThatCannotBeWrittenIsOneWarningAndNoFailure) {
    // A plain file in the place of a parent directory makes creating the folder fail even for a
    // user whom permissions would not stop.
    std::ofstream(root / "blocker") << "a file where the folder would be";
    ArtDiskCache::UseFolder((root / "blocker" / "cache").string());
    TextureCache cache{*r, nullptr};
    EXPECT_TRUE(cache.Sprite("pic", 80, 80));
    EXPECT_TRUE(cache.Sprite("pic", 90, 90));
    EXPECT_EQ(cache.rasterizations(), 2);
    // Two pictures were drawn, yet the warning may appear only once.
    EXPECT_EQ(Count(LogLevel::Warning), 1);
}
