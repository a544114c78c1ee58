#pragma once
// Rasterised art kept on disk between runs, so a start draws its first frame without parsing
// and filling the big pictures again. One file per picture and size, holding the pixels and
// what they were made from: the art file's content hash and the rasteriser's version. An entry
// that no longer matches (the art or the libraries changed) or that is damaged is ignored,
// logged once, and replaced by a fresh raster; files are written whole under a temporary
// name and renamed into place, so a reader never sees half an entry. When the folder grows
// past its budget, the oldest entries go.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/ImageData.h"

namespace eng {

class ArtDiskCache {
  public:
    // Pictures smaller than this many pixels are drawn again faster than read back.
    static constexpr int kMinPixels = 64 * 64;
    static constexpr uint64_t kBudgetBytes = uint64_t(128) << 20;

    explicit ArtDiskCache(std::string folder);

    // The run's cache folder; empty (the default) keeps no disk cache.
    static void UseFolder(const std::string& folder);
    static const std::string& Folder();

    static bool Worth(RectI part) { return part.w * part.h >= kMinPixels; }

    // `key` names the picture (its resource path); `file` is the art file it was drawn from;
    // `part` of a width x height raster. Nullopt when no sound entry holds it.
    std::optional<ImageData> Load(const std::string& key, const std::string& file, int width,
                                  int height, RectI part);
    void Store(const std::string& key, const std::string& file, int width, int height, RectI part,
               const ImageData& image);

    const std::string& folder() const { return m_folder; }
    // The path of the entry for these arguments (tests).
    std::string EntryPath(const std::string& key, int width, int height, RectI part) const;

  private:
    std::optional<uint64_t> ContentHash(const std::string& file);
    void KeepWithinBudget();

    std::string m_folder;
    std::unordered_map<std::string, uint64_t> m_contentHashes;
    bool m_writable = true;
    bool m_pruned = false;
};

}  // namespace eng
