#pragma once
// The draw order of world renderers: sorting layers in a fixed order ("Default", "sprite",
// "before" unless set otherwise), then sorting order, then creation order. A layer name not
// in the list goes after the listed ones, in the order names are first seen. Kept in the
// run's context.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class SortingLayers {
  public:
    static void SetOrder(std::vector<std::string> names);
    static const std::vector<std::string>& Order();
    // Position of the layer in the order; an empty name is "Default".
    static int IndexOf(const std::string& name);
    // A fresh number for each renderer made, increasing: the creation order.
    static uint64_t NextSerial();
};

}  // namespace eng
