#pragma once
// Marks a text setting as the name of a sorting layer, so tools that edit templates can
// offer the layer names. It changes nothing at run time.
#include <string>

struct SortingLayerAttribute {
    std::string Name;
};
