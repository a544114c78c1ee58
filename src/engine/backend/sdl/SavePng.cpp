#include "engine/backend/sdl/SavePng.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

namespace eng {

bool SavePng(const ImageData& image, const std::string& path, std::string* error) {
    auto fail = [&](std::string msg) {
        if (error) *error = std::move(msg);
        return false;
    };
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return fail(fmt::format("cannot save {}: the image is empty", path));
    // SDL only reads the pixels here; the cast is for its C signature.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return fail(fmt::format("cannot save {}: {}", path, SDL_GetError()));
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return fail(fmt::format("cannot save {}: {}", path, IMG_GetError()));
    return true;
}

}  // namespace eng
