#pragma once
// Textures for art and text, made once and kept while they are used. Art is found by
// resource path (".svg", then ".png") and rasterised at the size asked for. A size that
// changes every frame (a scale tween) reuses the raster of a close size in the same bucket
// (sizes rounded up in steps of about 6 %) instead of rasterising every frame; once a size
// has been asked for a few frames running it gets its own, pixel-exact raster. Text is drawn
// from the glyph atlas the cache holds. One cache belongs to one renderer (textures cannot move
// between renderers); it lives as long as the render system that owns it. When the textures exceed
// the budget, the least recently used ones not needed this frame go. When the run names an art
// cache folder (ArtDiskCache::UseFolder), big rasters are also kept there for the next start.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/ArtDiskCache.h"
#include "engine/render/ArtRegion.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"

namespace eng {

class TextureCache {
  public:
    TextureCache(IRenderer& renderer, ITextRasterizer* text);

    static constexpr int kSettleFrames = 3;
    // What the textures may hold before the least recently used go: room for every picture
    // of the main screen and a window over it, at a phone's memory.
    static constexpr size_t kDefaultBudget = size_t(64) << 20;

    // The bucket of a pixel size: rounded up in steps of about 6 % (at least 1).
    static int Bucket(int pixels);

    // Null when the art does not exist or cannot be read (logged once per resource).
    TexturePtr Sprite(const std::string& path, int pixelWidth, int pixelHeight);
    // White with the art's alpha.
    TexturePtr Silhouette(const std::string& path, int pixelWidth, int pixelHeight);
    // Only `part` of the art drawn at pixelWidth x pixelHeight (see ArtRegion::Pixels).
    TexturePtr SpriteRegion(const std::string& path, int pixelWidth, int pixelHeight,
                            ArtRegion part, bool silhouette);
    GlyphAtlas& glyphs() { return m_glyphs; }
    TexturePtr Generated(const std::string& key, const std::function<ImageData()>& make);
    // The art's own size in pixels; nullopt when it does not exist.
    std::optional<Vec2> ArtSize(const std::string& path);
    // The file that holds the art of `path`; nullopt when there is none.
    std::optional<std::string> ArtFile(const std::string& path);

    // Call once per frame before drawing: evicts over budget.
    void BeginFrame();
    void SetBudgetBytes(size_t bytes) { m_budget = bytes; }
    void Clear();

    IRenderer& renderer() { return m_renderer; }
    // The textures' bytes, the glyph atlas's pages included.
    size_t bytes() const { return m_bytes + m_glyphs.bytes(); }
    size_t entryCount() const { return m_art.size() + m_generated.size(); }
    // How many pictures and glyphs were rasterised so far (tests, benchmarks); pictures read
    // back from the disk cache do not count.
    int rasterizations() const { return m_rasterizations + m_glyphs.rasterizations(); }

  private:
    struct Entry {
        TexturePtr texture;
        Vec2 size;
        size_t bytes = 0;
        long lastUsed = 0;
    };
    struct Pending {
        long lastFrame = -1;
        int frames = 0;
    };
    // A picture at a size: the path is interned, so finding a raster formats and allocates
    // nothing (a frame asks for hundreds).
    struct ArtKey {
        uint32_t path = 0;
        int w = 0, h = 0;
        bool silhouette = false;
        ArtRegion part;
        bool operator==(const ArtKey&) const = default;
    };
    struct ArtKeyHash {
        size_t operator()(const ArtKey& k) const;
    };
    TexturePtr Art(const std::string& path, int w, int h, bool silhouette, ArtRegion part);
    uint32_t PathId(const std::string& path);
    Entry* Touch(Entry* e);
    Entry MakeEntry(const ImageData& image);
    void ReportOnce(const std::string& key, const std::string& message);
    template <class Map>
    void Drop(Map& map, const typename Map::key_type& key);

    ImageData Rasterize(const std::string& path, const std::string& file, int w, int h, RectI part);

    IRenderer& m_renderer;
    GlyphAtlas m_glyphs;
    std::optional<ArtDiskCache> m_disk;  // when the run keeps rasters between starts
    // Distinct sizes drawn exactly so far, by path; past kMaxExactSizes only bucket sizes.
    static constexpr uint16_t kMaxExactSizes = 12;
    std::vector<uint16_t> m_exactSizes;
    std::unordered_map<std::string, uint32_t> m_pathIds;
    std::vector<std::string> m_paths;  // by id
    std::unordered_map<ArtKey, Entry, ArtKeyHash> m_art;
    std::unordered_map<std::string, Entry> m_generated;
    std::unordered_map<ArtKey, ArtKey, ArtKeyHash> m_buckets;  // bucket -> exact key of a raster
    std::unordered_map<ArtKey, Pending, ArtKeyHash>
        m_pending;  // exact key -> frames asked in a row
    std::unordered_map<std::string, std::optional<std::string>> m_files;
    std::unordered_map<std::string, std::optional<Vec2>> m_artSizes;
    std::unordered_set<std::string> m_reported;
    size_t m_bytes = 0;
    size_t m_budget = kDefaultBudget;
    long m_frame = 1;
    int m_rasterizations = 0;
};

}  // namespace eng
