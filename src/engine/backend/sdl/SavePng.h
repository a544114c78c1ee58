#pragma once
// Writes a frame or any image to a PNG file (screenshots, test artefacts).
#include <string>

#include "engine/render/ImageData.h"

namespace eng {

// Straight-alpha RGBA to PNG. False on failure, with the reason in `error` when given.
bool SavePng(const ImageData& image, const std::string& path, std::string* error = nullptr);

}  // namespace eng
