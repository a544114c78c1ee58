/*
 * Keeps all textures in one map under string keys, whose first letter keeps art, silhouettes, text
 * and generated images apart. An art request tries its exact size, then a raster borrowed through
 * its size bucket, and only then finds the file, loads or rasterises it and creates the texture.
 * Failures are stored as null textures and answered from the map like the rest. Eviction and the
 * settling of sizes both count in the frame number that BeginFrame advances; without that call no
 * size would ever settle.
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
    : m_renderer(renderer), m_text(text) {
    // The folder is looked at once, here, so one named later has no effect on this cache.
    if (!ArtDiskCache::Folder().empty()) m_disk.emplace(ArtDiskCache::Folder());
}

int TextureCache::Bucket(int pixels) {
    pixels = std::clamp(pixels, 1, SvgRasterizer::kMaxSide);
    if (pixels <= 16) return pixels;
    // The step is a sixteenth of the next power of two: for 100 it is 128 / 16 = 8, giving 104;
    // for 17 it is 32 / 16 = 2, giving 18.
    int pow2 = 1;
    while (pow2 < pixels) pow2 <<= 1;
    const int step = pow2 / 16;
    return std::min(SvgRasterizer::kMaxSide, (pixels + step - 1) / step * step);
}

// A hit renews the entry's age, which protects it from eviction in BeginFrame. An entry with a
// null texture is still a hit; nullptr means the key is unknown.
TextureCache::Entry* TextureCache::Find(const std::string& key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return nullptr;
    it->second.lastUsed = m_frame;
    return &it->second;
}

// Adds the new bytes without subtracting those of an entry it replaces, so call it only after Find
// has missed the key.
TextureCache::Entry& TextureCache::Store(const std::string& key, const ImageData& image) {
    Entry e;
    e.texture = image.empty() ? nullptr : m_renderer.CreateTexture(image);
    e.size = {float(image.width), float(image.height)};
    e.bytes = e.texture ? image.rgba.size() : 0;
    e.lastUsed = m_frame;
    m_bytes += e.bytes;
    auto [it, inserted] = m_entries.insert_or_assign(key, std::move(e));
    return it->second;
}

void TextureCache::ReportOnce(const std::string& key, const std::string& message) {
    if (m_reported.insert(key).second) EngineLog::Error(message);
}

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
            ReportOnce("art:" + path, fmt::format("art '{}' cannot be read: {}", path, e.what()));
        }
    }
    m_artSizes.emplace(path, size);
    return size;
}

TexturePtr TextureCache::Art(const std::string& path, int w, int h, bool silhouette,
                             ArtRegion part) {
    if (path.empty()) return nullptr;
    w = std::clamp(w, 1, SvgRasterizer::kMaxSide);
    h = std::clamp(h, 1, SvgRasterizer::kMaxSide);
    const std::string kind = part.whole() ? std::string(silhouette ? "w" : "s")
                                          : fmt::format("{}{},{},{},{}", silhouette ? 'w' : 's',
                                                        part.x0, part.y0, part.x1, part.y1);
    const std::string exact = fmt::format("{}|{}|{}x{}", kind, path, w, h);
    if (Entry* e = Find(exact)) return e->texture;

    // A size held for a few frames is drawn from its own raster (pixel-exact); a size that
    // keeps changing (a scale tween) borrows the raster of a close size in its bucket.
    Pending& p = m_pending[exact];
    // Several requests in one frame count once, and a skipped frame starts again at 1. With
    // kSettleFrames at 3, the first two frames in a row may borrow and the third gets the exact
    // raster.
    if (p.lastFrame != m_frame) {
        p.frames = p.lastFrame == m_frame - 1 ? p.frames + 1 : 1;
        p.lastFrame = m_frame;
    }
    const std::string bucket = fmt::format("{}|{}|{}x{}", kind, path, Bucket(w), Bucket(h));
    if (p.frames < kSettleFrames) {
        if (auto it = m_buckets.find(bucket); it != m_buckets.end())
            if (Entry* e = Find(it->second)) return e->texture;
    }
    // Bounds the bookkeeping, since a tween leaves an entry for each size it passes. Only counts
    // and borrow links go, the textures stay; `p` dangles from here on.
    if (m_pending.size() > 4096) {
        m_pending.clear();
        m_buckets.clear();
    }

    auto file = ArtFile(path);
    ImageData image;
    if (!file) {
        ReportOnce("art:" + path,
                   fmt::format("art '{}' not found (looked for .svg and .png)", path));
    } else {
        try {
            image = Rasterize(path, *file, w, h, part.Pixels(w, h));
        } catch (const SvgError& e) {
            ReportOnce("art:" + path, fmt::format("art '{}' cannot be drawn: {}", path, e.what()));
        }
    }
    // Done after Rasterize, so the copy on disk keeps its colours and serves sprites and
    // silhouettes alike.
    if (silhouette)
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    m_buckets[bucket] = exact;
    // A failure is kept too (as a null texture), so it is not retried every frame.
    return Store(exact, image).texture;
}

ImageData TextureCache::Rasterize(const std::string& path, const std::string& file, int w, int h,
                                  RectI part) {
    const bool keep = m_disk && ArtDiskCache::Worth(part);
    if (keep)
        if (auto image = m_disk->Load(path, file, w, h, part)) return std::move(*image);
    ImageData image = SvgRasterizer::RasterizeFileRegion(file, w, h, part);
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

TexturePtr TextureCache::Text(const std::string& utf8, const TextStyle& style, Vec2* size) {
    if (size) *size = {};
    if (utf8.empty() || !m_text) return nullptr;
    // The text goes last in the key, so a '|' inside it cannot be taken for a separator.
    const std::string key = fmt::format("t|{}|{}|{}|{}|{}", style.fontSize, style.bold ? 1 : 0,
                                        style.wrapWidth, style.align, utf8);
    Entry* e = Find(key);
    if (!e) {
        e = &Store(key, m_text->Render(utf8, style));
        m_rasterizations++;
    }
    if (size) *size = e->size;
    return e->texture;
}

TexturePtr TextureCache::Generated(const std::string& key, const std::function<ImageData()>& make) {
    const std::string k = "g|" + key;
    if (Entry* e = Find(k)) return e->texture;
    return Store(k, make()).texture;
}

void TextureCache::BeginFrame() {
    m_frame++;
    if (m_bytes <= m_budget) return;
    std::vector<std::pair<long, const std::string*>> old;
    // m_frame - 1 is the frame just finished: at m_frame 10, entries used in 9 stay and those from
    // 8 or earlier may go, even if the total remains over budget. Null textures hold no bytes and
    // are passed over.
    for (auto& [key, e] : m_entries)
        if (e.bytes > 0 && e.lastUsed < m_frame - 1) old.emplace_back(e.lastUsed, &key);
    std::sort(old.begin(), old.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> drop;
    size_t bytes = m_bytes;
    for (auto& [used, key] : old) {
        if (bytes <= m_budget) break;
        bytes -= m_entries[*key].bytes;
        drop.push_back(*key);
    }
    for (const auto& key : drop) {
        m_bytes -= m_entries[key].bytes;
        m_entries.erase(key);
    }
}

// File lookups, art sizes and reported errors survive, so art found missing before stays missing
// afterwards.
void TextureCache::Clear() {
    m_entries.clear();
    m_buckets.clear();
    m_pending.clear();
    m_bytes = 0;
}

}  // namespace eng
