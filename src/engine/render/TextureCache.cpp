/*
 * Serves textures from memory, then from the optional disk cache, and rasterises only when both
 * miss. Sprite, Silhouette and SpriteRegion all go through Art, which picks an exact or a bucket
 * size and remembers the result, failures included. BeginFrame advances the frame number by which
 * Touch dates entries and Art counts repeated requests, so it has to run before the frame's
 * drawing. m_bytes must stay the sum of the held entries: MakeEntry adds to it and Drop subtracts.
 */
#include "engine/render/TextureCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/resources/Resources.h"

namespace eng {

TextureCache::TextureCache(IRenderer& renderer, ITextRasterizer* text)
    : m_renderer(renderer), m_glyphs(renderer, text) {
    // The folder is read once, here, so one named later does not give this cache a disk store.
    if (!ArtDiskCache::Folder().empty()) m_disk.emplace(ArtDiskCache::Folder());
}

int TextureCache::Bucket(int pixels) {
    pixels = std::clamp(pixels, 1, SvgRasterizer::kMaxSide);
    if (pixels <= 16) return pixels;
    int pow2 = 1;
    while (pow2 < pixels) pow2 <<= 1;
    // A sixteenth of the next power of two: 100 lies under 128, so the step is 8 and the bucket
    // 104. Sizes up to 16 returned above, which keeps the step from being 0.
    const int step = pow2 / 16;
    return std::min(SvgRasterizer::kMaxSide, (pixels + step - 1) / step * step);
}

namespace {
size_t Mix(size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
}  // namespace

size_t TextureCache::ArtKeyHash::operator()(const ArtKey& k) const {
    size_t h = k.path;
    for (int v : {k.w, k.h, k.part.x0, k.part.y0, k.part.x1, k.part.y1, int(k.silhouette)})
        h = Mix(h, size_t(uint32_t(v)));
    return h;
}

TextureCache::Entry* TextureCache::Touch(Entry* e) {
    e->lastUsed = m_frame;
    return e;
}

// An empty image gives a null texture of 0 bytes. BeginFrame skips entries without bytes, so a
// remembered failure stays until Clear.
TextureCache::Entry TextureCache::MakeEntry(const ImageData& image) {
    Entry e;
    e.texture = image.empty() ? nullptr : m_renderer.CreateTexture(image);
    e.size = {float(image.width), float(image.height)};
    e.bytes = e.texture ? image.rgba.size() : 0;
    e.lastUsed = m_frame;
    m_bytes += e.bytes;
    return e;
}

// Ids are positions in m_paths and are not reused. Clear keeps them, so an id means the same path
// for the cache's whole life.
uint32_t TextureCache::PathId(const std::string& path) {
    if (auto it = m_pathIds.find(path); it != m_pathIds.end()) return it->second;
    const auto id = uint32_t(m_paths.size());
    m_paths.push_back(path);
    m_pathIds.emplace(path, id);
    return id;
}

void TextureCache::ReportOnce(const std::string& key, const std::string& message) {
    if (m_reported.insert(key).second) EngineLog::Error(message);
}

// A miss is remembered like a hit, and Clear does not forget either, so a file added later under a
// missing path is not noticed by this cache.
std::optional<std::string> TextureCache::ArtFile(const std::string& path) {
    auto it = m_files.find(path);
    if (it != m_files.end()) return it->second;
    auto file = Resources::Locate(path, {".svg", ".png"});
    m_files.emplace(path, file);
    return file;
}

std::optional<Vec2> TextureCache::ArtSize(const std::string& path) {
    if (auto it = m_artSizes.find(path); it != m_artSizes.end()) return it->second;
    std::optional<Vec2> size;
    if (auto file = ArtFile(path)) {
        try {
            size = SvgRasterizer::IntrinsicSize(*file);
        } catch (const SvgError& e) {
            // Art reports under the same "art:" key, so a path gets one message, whichever of the
            // two fails first.
            ReportOnce("art:" + path, fmt::format("art '{}' cannot be read: {}", path, e.what()));
        }
    }
    m_artSizes.emplace(path, size);
    return size;
}

template <class Map>
void TextureCache::Drop(Map& map, const typename Map::key_type& key) {
    if (auto it = map.find(key); it != map.end()) {
        m_bytes -= it->second.bytes;
        map.erase(it);
    }
}

TexturePtr TextureCache::Art(const std::string& path, int w, int h, bool silhouette,
                             ArtRegion part) {
    if (path.empty()) return nullptr;
    w = std::clamp(w, 1, SvgRasterizer::kMaxSide);
    h = std::clamp(h, 1, SvgRasterizer::kMaxSide);
    // A region covering everything becomes the default one, so it shares its key and texture with
    // a plain Sprite request.
    if (part.whole()) part = {};
    const ArtKey exact{PathId(path), w, h, silhouette, part};
    if (auto it = m_art.find(exact); it != m_art.end()) return Touch(&it->second)->texture;

    // A size held for a few frames is drawn from its own raster (pixel-exact); a size that
    // keeps changing (a scale tween) borrows the raster of a close size in its bucket. A
    // picture already drawn at many sizes (a beam stretched to each target) is drawn from
    // bucket-sized rasters only, so each of those is made once and the cache stops growing.
    ArtKey bucket = exact;
    bucket.w = Bucket(w);
    bucket.h = Bucket(h);
    if (m_exactSizes.size() <= exact.path) m_exactSizes.resize(exact.path + 1, 0);
    const bool crowded = m_exactSizes[exact.path] >= kMaxExactSizes;
    if (crowded) {
        if (auto it = m_art.find(bucket); it != m_art.end()) return Touch(&it->second)->texture;
    } else {
        Pending& p = m_pending[exact];
        // Several requests in one frame count once. A size asked for on frames 10, 11 and 12
        // counts 1, 2, 3 and gets its own raster on the third; a skipped frame starts again at 1.
        if (p.lastFrame != m_frame) {
            p.frames = p.lastFrame == m_frame - 1 ? p.frames + 1 : 1;
            p.lastFrame = m_frame;
        }
        // Borrowing needs a raster that still exists: m_buckets may name one that was evicted,
        // hence the second lookup in m_art. With nothing to borrow, the exact raster is made at
        // once, even on the first request.
        if (p.frames < kSettleFrames)
            if (auto it = m_buckets.find(bucket); it != m_buckets.end())
                if (auto e = m_art.find(it->second); e != m_art.end())
                    return Touch(&e->second)->texture;
    }
    if (m_pending.size() > 4096) {
        m_pending.clear();
        m_buckets.clear();
    }
    const ArtKey made = crowded ? bucket : exact;
    // Counts rasters made, silhouettes and regions of the path among them, and does not drop on
    // eviction. At kMaxExactSizes the path turns to bucket sizes until Clear.
    if (!crowded) m_exactSizes[exact.path]++;

    auto file = ArtFile(path);
    ImageData image;
    if (!file) {
        ReportOnce("art:" + path,
                   fmt::format("art '{}' not found (looked for .svg and .png)", path));
    } else {
        try {
            // The region is converted at the size really made, so a bucket raster shows the same
            // part of the picture as the exact one would.
            image = Rasterize(path, *file, made.w, made.h, part.Pixels(made.w, made.h));
        } catch (const SvgError& e) {
            ReportOnce("art:" + path, fmt::format("art '{}' cannot be drawn: {}", path, e.what()));
        }
    }
    // Whitening comes after Rasterize, so the disk cache holds the coloured picture and serves
    // both looks. Alpha is left as it was.
    if (silhouette)
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    m_buckets[bucket] = made;
    // A failure is kept too (as a null texture), so it is not retried every frame.
    Drop(m_art, made);
    // The key must be free here: emplace would keep an older entry although MakeEntry has already
    // counted the new bytes.
    return m_art.emplace(made, MakeEntry(image)).first->second.texture;
}

ImageData TextureCache::Rasterize(const std::string& path, const std::string& file, int w, int h,
                                  RectI part) {
    const bool keep = m_disk && ArtDiskCache::Worth(part);
    if (keep)
        if (auto image = m_disk->Load(path, file, w, h, part)) return std::move(*image);
    ImageData image = SvgRasterizer::RasterizeFileRegion(file, w, h, part);
    // An SvgError leaves before this point, so a failed picture is neither counted nor stored on
    // disk.
    m_rasterizations++;
    if (keep) m_disk->Store(path, file, w, h, part, image);
    return image;
}

TexturePtr TextureCache::Sprite(const std::string& path, int pixelWidth, int pixelHeight) {
    return Art(path, pixelWidth, pixelHeight, false, {});
}

TexturePtr TextureCache::Silhouette(const std::string& path, int pixelWidth, int pixelHeight) {
    return Art(path, pixelWidth, pixelHeight, true, {});
}

TexturePtr TextureCache::SpriteRegion(const std::string& path, int pixelWidth, int pixelHeight,
                                      ArtRegion part, bool silhouette) {
    return Art(path, pixelWidth, pixelHeight, silhouette, part);
}

TexturePtr TextureCache::Generated(const std::string& key, const std::function<ImageData()>& make) {
    if (auto it = m_generated.find(key); it != m_generated.end())
        return Touch(&it->second)->texture;
    return m_generated.insert_or_assign(key, MakeEntry(make())).first->second.texture;
}

void TextureCache::BeginFrame() {
    m_frame++;
    m_glyphs.BeginFrame();
    if (bytes() <= m_budget) return;
    // Over budget (rare): the least recently used textures not needed last frame go first.
    struct Old {
        long used;
        size_t bytes;
        const ArtKey* art;
        const std::string* generated;
    };
    // Only textures last used before the previous frame are candidates. What was just on screen
    // stays, even if the total then remains over budget.
    std::vector<Old> old;
    for (auto& [key, e] : m_art)
        if (e.bytes > 0 && e.lastUsed < m_frame - 1)
            old.push_back({e.lastUsed, e.bytes, &key, nullptr});
    for (auto& [key, e] : m_generated)
        if (e.bytes > 0 && e.lastUsed < m_frame - 1)
            old.push_back({e.lastUsed, e.bytes, nullptr, &key});
    std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.used < b.used; });
    // Counts down a local total to find how many must go; Drop adjusts m_bytes later. With a
    // budget of 64 MB, 70 held and old entries of 4 MB each, two go and 62 remain.
    size_t bytes = this->bytes();
    size_t n = 0;
    while (n < old.size() && bytes > m_budget) bytes -= old[n++].bytes;
    // Copies of the keys: erasing an entry frees the key a pointer above names.
    std::vector<ArtKey> arts;
    std::vector<std::string> generated;
    for (size_t i = 0; i < n; ++i) {
        if (old[i].art) arts.push_back(*old[i].art);
        if (old[i].generated) generated.push_back(*old[i].generated);
    }
    for (const ArtKey& k : arts) Drop(m_art, k);
    for (const std::string& k : generated) Drop(m_generated, k);
}

// File lookups, art sizes and reported errors survive, so a missing picture is not searched for or
// logged again.
void TextureCache::Clear() {
    m_art.clear();
    m_glyphs.Clear();
    m_generated.clear();
    m_buckets.clear();
    m_pending.clear();
    m_exactSizes.clear();
    m_bytes = 0;
}

}  // namespace eng
