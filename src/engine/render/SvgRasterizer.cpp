/*
 * Turns SVG and PNG art into straight-alpha RGBA pixels at a requested size, either the whole
 * picture or a rectangle cut from it. SVGs are drawn by librsvg, which is opened at run time
 * through a table of function pointers, while PNGs are read and scaled by cairo alone. Both paths
 * check the requested sizes, draw into a cairo surface as large as the part, and end in
 * FromPremultipliedArgb. Failures to load, parse or draw are reported as SvgError, and handles and
 * surfaces sit in owning pointers so that a throw releases them.
 */
#include "engine/render/SvgRasterizer.h"

#include <cairo.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace eng {
namespace {

constexpr const char* kRsvgLibrary = "librsvg-2.so.2";

// librsvg and the libraries under it (pango, gio, gdk-pixbuf, libxml2...) take milliseconds to
// load and link; a start whose art all comes from the disk cache never needs them, so they are
// opened when the first SVG is read.
struct Rsvg {
    // The types are taken from the library's own headers, so calls through these pointers are
    // checked by the compiler like direct ones.
    decltype(&rsvg_handle_new_from_file) newFromFile;
    decltype(&rsvg_handle_new_from_data) newFromData;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) sizeInPixels;
    decltype(&rsvg_handle_get_intrinsic_dimensions) dimensions;
    decltype(&rsvg_handle_render_document) render;
    decltype(&g_object_unref) unref;
    decltype(&g_error_free) errorFree;
};

// Looks up one function and throws if it is missing, so a table that was handed out has no null
// entries. The GLib functions are found through the same handle, because dlsym also searches the
// libraries that handle depends on.
template <class F>
void Bind(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    if (!fn) throw SvgError(fmt::format("{} has no {}", kRsvgLibrary, name));
}

// The table is filled on the first call, and C++ makes that initialisation thread-safe. If loading
// throws, the static stays uninitialised and the next call tries again. The library is not closed
// after success, since the pointers must stay valid.
const Rsvg& Lib() {
    static const Rsvg lib = [] {
        void* h = dlopen(kRsvgLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (!h) throw SvgError(fmt::format("cannot load {}: {}", kRsvgLibrary, dlerror()));
        Rsvg r{};
        Bind(h, "rsvg_handle_new_from_file", r.newFromFile);
        Bind(h, "rsvg_handle_new_from_data", r.newFromData);
        Bind(h, "rsvg_handle_get_intrinsic_size_in_pixels", r.sizeInPixels);
        Bind(h, "rsvg_handle_get_intrinsic_dimensions", r.dimensions);
        Bind(h, "rsvg_handle_render_document", r.render);
        Bind(h, "g_object_unref", r.unref);
        Bind(h, "g_error_free", r.errorFree);
        return r;
    }();
    return lib;
}

// The file librsvg would be loaded from, found without loading it: beside cairo, which is
// loaded already. Its real name carries the full version ("librsvg-2.so.2.48.0").
std::string RsvgFileIdentity() {
    Dl_info info{};
    // The address of a cairo function leads to the path of the library that contains it. From
    // "/usr/lib/libcairo.so.2" the directory is "/usr/lib/"; a path without a slash gives an empty
    // one, because npos + 1 is 0.
    if (dladdr(reinterpret_cast<void*>(&cairo_version), &info) && info.dli_fname) {
        std::string dir = info.dli_fname;
        dir = dir.substr(0, dir.find_last_of('/') + 1);
        // Follows the links to the real file. The returned buffer comes from malloc, so it is
        // copied and then freed.
        if (char* real = realpath((dir + kRsvgLibrary).c_str(), nullptr)) {
            struct stat st {};
            std::string id = real;
            std::free(real);
            // Size and modification time are included, so a library rebuilt under the same file
            // name still gives a different identity.
            if (stat(id.c_str(), &st) == 0)
                return fmt::format("{} {} {}", id.substr(id.find_last_of('/') + 1), st.st_size,
                                   st.st_mtim.tv_sec);
        }
    }
    // When the file cannot be found this way, the version of the headers used for the build stands
    // in.
    return fmt::format("built with {}.{}.{}", LIBRSVG_MAJOR_VERSION, LIBRSVG_MINOR_VERSION,
                       LIBRSVG_MICRO_VERSION);
}

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { Lib().unref(h); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, HandleDeleter>;
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Takes over the error: the message is copied before the error that owns it is freed. A null error
// gives a general message.
std::string TakeError(GError* err) {
    std::string msg = err && err->message ? err->message : "unknown error";
    if (err) Lib().errorFree(err);
    return msg;
}

// Only s is lowered, so the suffix must be given in lower case: "A.PNG" ends with ".png". The cast
// is needed because tolower is undefined for negative char values.
bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i])
            return false;
    return true;
}

void CheckSize(int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0 || width > SvgRasterizer::kMaxSide ||
        height > SvgRasterizer::kMaxSide)
        throw SvgError(fmt::format("{}: cannot rasterise at {}x{} (1 to {} pixels a side)", name,
                                   width, height, SvgRasterizer::kMaxSide));
}

// Prefers the size in pixels and falls back to the view box, so an SVG with no usable pixel size
// and a 24 by 24 view box counts as 24 by 24. A zero result means neither was usable, and the
// callers turn that into an error.
Vec2 HandleSize(RsvgHandle* h) {
    gdouble w = 0, hh = 0;
    if (Lib().sizeInPixels(h, &w, &hh) && w > 0 && hh > 0) return {float(w), float(hh)};
    gboolean hasW = FALSE, hasH = FALSE, hasViewBox = FALSE;
    RsvgLength lw{}, lh{};
    RsvgRectangle vb{};
    Lib().dimensions(h, &hasW, &lw, &hasH, &lh, &hasViewBox, &vb);
    if (hasViewBox && vb.width > 0 && vb.height > 0) return {float(vb.width), float(vb.height)};
    return {};
}

// The part must lie inside the whole picture and be at least a pixel.
void CheckPart(int width, int height, RectI part, const std::string& name) {
    CheckSize(width, height, name);
    if (part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0 || part.x + part.w > width ||
        part.y + part.h > height)
        throw SvgError(fmt::format("{}: the part {},{} {}x{} is not inside {}x{}", name, part.x,
                                   part.y, part.w, part.h, width, height));
}

// Width and height are those of the whole picture; the surface has only the part's size. For a 24
// by 24 SVG at 48 by 48 with part {24, 0, 24, 24}, the scale is 2 and the shift -24, so x 12 in
// the SVG lands on column 0.
ImageData RenderHandle(RsvgHandle* h, int width, int height, RectI part, const std::string& name) {
    CheckPart(width, height, part, name);
    const Vec2 own = HandleSize(h);
    if (own.x <= 0 || own.y <= 0)
        throw SvgError(name + ": the SVG has neither a size nor a view box");
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.w, part.h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw SvgError(fmt::format("{}: cannot make a {}x{} surface", name, part.w, part.h));
    cairo_t* cr = cairo_create(surface.get());
    // The shift is set before the scale so that it counts in output pixels; the other way round it
    // would be scaled as well.
    cairo_translate(cr, -double(part.x), -double(part.y));
    // Each axis has its own factor, so a request with other proportions stretches the picture.
    cairo_scale(cr, double(width) / own.x, double(height) / own.y);
    RsvgRectangle viewport{0, 0, own.x, own.y};
    GError* err = nullptr;
    const bool ok = Lib().render(h, cr, &viewport, &err);
    // The context is a plain pointer, so it is released before the check that may throw.
    cairo_destroy(cr);
    if (!ok) throw SvgError(name + ": " + TakeError(err));
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(surface.get());
    // The pixels belong to the surface and are copied out before it is destroyed on return.
    return SvgRasterizer::FromPremultipliedArgb(cairo_image_surface_get_data(surface.get()), part.w,
                                                part.h,
                                                cairo_image_surface_get_stride(surface.get()));
}

HandlePtr OpenSvgFile(const std::string& file) {
    GError* err = nullptr;
    RsvgHandle* h = Lib().newFromFile(file.c_str(), &err);
    if (!h) throw SvgError(file + ": " + TakeError(err));
    return HandlePtr(h);
}

SurfacePtr OpenPng(const std::string& file) {
    SurfacePtr s(cairo_image_surface_create_from_png(file.c_str()));
    // Cairo reports failure through a surface in an error state rather than a null pointer, so the
    // status is what must be tested.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw SvgError(file + ": " + cairo_status_to_string(cairo_surface_status(s.get())));
    return s;
}

// Cuts and scales as RenderHandle does, with the PNG's pixel size as the source size: a 100 pixel
// wide file asked for at 50 is drawn at scale 0.5.
ImageData RasterizePng(const std::string& file, int width, int height, RectI part) {
    CheckPart(width, height, part, file);
    SurfacePtr src = OpenPng(file);
    const int sw = cairo_image_surface_get_width(src.get()),
              sh = cairo_image_surface_get_height(src.get());
    SurfacePtr dst(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.w, part.h));
    cairo_t* cr = cairo_create(dst.get());
    cairo_translate(cr, -double(part.x), -double(part.y));
    cairo_scale(cr, double(width) / sw, double(height) / sh);
    cairo_set_source_surface(cr, src.get(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the source is in place.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(dst.get());
    return SvgRasterizer::FromPremultipliedArgb(cairo_image_surface_get_data(dst.get()), part.w,
                                                part.h, cairo_image_surface_get_stride(dst.get()));
}

}  // namespace

// Cairo stores a pixel as one native 32-bit number with alpha in the top byte, so shifts find the
// channels on either byte order. The stride is in bytes and may be larger than width times 4, so
// rows are located by it.
ImageData SvgRasterizer::FromPremultipliedArgb(const unsigned char* data, int width, int height,
                                               int stride) {
    ImageData out;
    out.width = width;
    out.height = height;
    out.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* dst = out.pixel(0, y);
        for (int x = 0; x < width; ++x, dst += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 255) {  // most art: nothing to undo
                dst[0] = uint8_t(p >> 16);
                dst[1] = uint8_t(p >> 8);
                dst[2] = uint8_t(p);
                dst[3] = 255;
                continue;
            }
            // Handled apart because the division below would otherwise be by zero.
            if (a == 0) {
                dst[0] = dst[1] = dst[2] = dst[3] = 0;
                continue;
            }
            // Undoes the multiplication by alpha, rounding to nearest: with alpha 128, a stored 64
            // gives (16320 + 64) / 128 = 128. The cap keeps a colour larger than its alpha from
            // wrapping round in a byte.
            auto un = [a](uint32_t c) {
                return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            dst[0] = un((p >> 16) & 255);
            dst[1] = un((p >> 8) & 255);
            dst[2] = un(p & 255);
            dst[3] = uint8_t(a);
        }
    }
    return out;
}

std::string SvgRasterizer::Version() {
    // Raise kRevision when a change here changes the pixels of a raster.
    constexpr int kRevision = 1;
    // Worked out once per process, as it has to query the file system.
    static const std::string rsvg = RsvgFileIdentity();
    return fmt::format("{}/{}/cairo {}", kRevision, rsvg, cairo_version_string());
}

ImageData SvgRasterizer::RasterizeFile(const std::string& file, int width, int height) {
    return RasterizeFileRegion(file, width, height, {0, 0, width, height});
}

// A name ending in .png, in any case, is read as PNG, and everything else is opened as SVG.
ImageData SvgRasterizer::RasterizeFileRegion(const std::string& file, int width, int height,
                                             RectI part) {
    if (EndsWith(file, ".png")) return RasterizePng(file, width, height, part);
    HandlePtr h = OpenSvgFile(file);
    return RenderHandle(h.get(), width, height, part, file);
}

// The name appears only in error messages, since text has no path to report.
ImageData SvgRasterizer::RasterizeSvg(const std::string& svgText, int width, int height,
                                      const std::string& name) {
    GError* err = nullptr;
    RsvgHandle* h = Lib().newFromData(reinterpret_cast<const guint8*>(svgText.data()),
                                      gsize(svgText.size()), &err);
    if (!h) throw SvgError(name + ": " + TakeError(err));
    // Owned from here on, so the handle is released even when rendering throws.
    HandlePtr handle(h);
    return RenderHandle(h, width, height, {0, 0, width, height}, name);
}

// For a PNG this is its pixel size, found by opening the image; for an SVG it is the size that
// rendering scales from.
Vec2 SvgRasterizer::IntrinsicSize(const std::string& file) {
    if (EndsWith(file, ".png")) {
        SurfacePtr s = OpenPng(file);
        return {float(cairo_image_surface_get_width(s.get())),
                float(cairo_image_surface_get_height(s.get()))};
    }
    HandlePtr h = OpenSvgFile(file);
    const Vec2 size = HandleSize(h.get());
    if (size.x <= 0 || size.y <= 0)
        throw SvgError(file + ": the SVG has neither a size nor a view box");
    return size;
}

}  // namespace eng
