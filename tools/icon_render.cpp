// Renders one of the game's SVG pictures to a square PNG: the desktop icons of the package.
// Usage: ramparts_icon_render IN.svg OUT.png SIZE
#include <cstdio>
#include <exception>
#include <string>

#include "engine/backend/sdl/SavePng.h"
#include "engine/render/SvgRasterizer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png SIZE\n", argv[0]);
        return 2;
    }
    try {
        const int size = std::stoi(argv[3]);
        const eng::ImageData image = eng::SvgRasterizer::RasterizeFile(argv[1], size, size);
        std::string error;
        if (!eng::SavePng(image, argv[2], &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
