#pragma once
// Turns art files into pixels: SVG through librsvg and cairo, PNG through cairo. The picture
// is stretched to the asked size. Cairo works in premultiplied ARGB; the result is straight
// RGBA, ready for a texture. Stateless: every call parses the file again, so callers cache
// (see TextureCache).
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ImageData.h"

namespace eng {

// Unreadable or malformed art; the message names the file.
class SvgError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SvgRasterizer {
  public:
    // Largest side rendered; bigger requests are an error (a runaway scale, not art).
    static constexpr int kMaxSide = 4096;

    // An .svg or .png file at width x height pixels. Throws SvgError.
    static ImageData RasterizeFile(const std::string& file, int width, int height);
    // Only `part` (pixels, y down) of the file drawn at width x height: the same pixels as that
    // rectangle of the whole raster, for art mostly off screen. Throws SvgError.
    static ImageData RasterizeFileRegion(const std::string& file, int width, int height,
                                         RectI part);
    // SVG source text; `name` is used in messages. Throws SvgError.
    static ImageData RasterizeSvg(const std::string& svgText, int width, int height,
                                  const std::string& name = "<svg text>");
    // The picture's own size in pixels (SVG width/height, else its view box; PNG size).
    static Vec2 IntrinsicSize(const std::string& file);
    // What a raster depends on besides the art: this code's own revision and the versions of
    // the libraries that draw. Rasters kept on disk are only reused under the same version.
    static std::string Version();
    // Cairo's premultiplied, native-endian ARGB32 rows to straight RGBA.
    static ImageData FromPremultipliedArgb(const unsigned char* data, int width, int height,
                                           int stride);
};

}  // namespace eng
