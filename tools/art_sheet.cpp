// Draws many pictures side by side into one PNG, each with a caption, so a whole set of art can
// be compared at a glance (neighbouring defender levels must differ).
//
//   ramparts_art_sheet OUT.png                      the 120 defenders: body and shop picture
//   ramparts_art_sheet OUT.png COLS SIZE FILE...    any pictures, COLS per row, SIZE pixels each
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/SvgRasterizer.h"

namespace {

struct Tile {
    std::string file, caption;
};

// Cairo wants premultiplied native-endian ARGB; the rasteriser hands out straight RGBA.
void Blit(cairo_surface_t* sheet, const eng::ImageData& img, int x0, int y0) {
    cairo_surface_flush(sheet);
    unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    const int sw = cairo_image_surface_get_width(sheet), sh = cairo_image_surface_get_height(sheet);
    for (int y = 0; y < img.height; ++y) {
        if (y0 + y < 0 || y0 + y >= sh) continue;
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y0 + y) * stride);
        for (int x = 0; x < img.width; ++x) {
            if (x0 + x < 0 || x0 + x >= sw) continue;
            const uint8_t* p = img.pixel(x, y);
            const uint32_t a = p[3];
            if (a == 0) continue;
            uint32_t& d = row[x0 + x];
            const uint32_t inv = 255 - a;
            auto mix = [&](uint32_t src, int shift) {
                const uint32_t dst = (d >> shift) & 255;
                return (src * a + dst * inv + 127) / 255;
            };
            const uint32_t da = (d >> 24) & 255;
            const uint32_t outA = a + (da * inv + 127) / 255;
            d = (outA << 24) | (mix(p[0], 16) << 16) | (mix(p[1], 8) << 8) | mix(p[2], 0);
        }
    }
    cairo_surface_mark_dirty(sheet);
}

int Draw(const std::string& out, const std::vector<Tile>& tiles, int cols, int size) {
    const int capH = 16, pad = 6;
    const int cellW = size + pad, cellH = size + capH + pad;
    const int rows = int((tiles.size() + cols - 1) / cols);
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cellW + pad, rows * cellH + pad);
    cairo_t* cr = cairo_create(sheet);
    // A grass-like ground, as the figures stand on the battlefield.
    cairo_set_source_rgb(cr, 0.33, 0.55, 0.27);
    cairo_paint(cr);
    int failed = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int x = pad + int(i % cols) * cellW, y = pad + int(i / cols) * cellH;
        try {
            Blit(sheet, eng::SvgRasterizer::RasterizeFile(tiles[i].file, size, size), x, y);
        } catch (const eng::SvgError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ++failed;
        }
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 11);
        cairo_set_source_rgb(cr, 1, 1, 0.85);
        cairo_move_to(cr, x + 2, y + size + 12);
        cairo_show_text(cr, tiles[i].caption.c_str());
    }
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), cairo_status_to_string(st));
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [COLS SIZE FILE...]\n", argv[0]);
        return 2;
    }
    std::vector<Tile> tiles;
    int cols = 20, size = 72;
    if (argc >= 5) {
        cols = std::max(1, std::atoi(argv[2]));
        size = std::max(8, std::atoi(argv[3]));
        for (int i = 4; i < argc; ++i)
            tiles.push_back({argv[i], std::filesystem::path(argv[i]).stem().string()});
    } else {
        // Each level twice: the battlefield body (no badge) and the shop picture beside it.
        const std::string units = std::string(RAMPARTS_SOURCE_ASSETS) + "/art/units/";
        char id[8];
        for (int level = 1; level <= 120; ++level) {
            std::snprintf(id, sizeof id, "%03d", level);
            tiles.push_back({units + "defender_" + id + ".svg", "Lv." + std::to_string(level)});
            tiles.push_back({units + "shop_defender_" + id + ".svg", ""});
        }
    }
    return Draw(argv[1], tiles, cols, size);
}
