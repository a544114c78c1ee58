/*
 * Keeps the list of layer names and the creation counter in the current context, so separate
 * contexts number their layers and renderers independently.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/Context.h"

namespace eng {
namespace {
struct SortingLayerState {
    std::vector<std::string> names{"Default", "sprite", "before"};
    uint64_t serial = 0;
};
SortingLayerState& State() {
    return Context::Current().Get<SortingLayerState>();
}
}  // namespace

void SortingLayers::SetOrder(std::vector<std::string> names) {
    State().names = std::move(names);
}

const std::vector<std::string>& SortingLayers::Order() {
    return State().names;
}

int SortingLayers::IndexOf(const std::string& name) {
    auto& names = State().names;
    const std::string& n = name.empty() ? std::string("Default") : name;
    auto it = std::find(names.begin(), names.end(), n);
    if (it != names.end()) return int(it - names.begin());
    // Added for good on first sight: with the default three names, a new one gets index 3 and
    // keeps it until SetOrder replaces the list.
    names.push_back(n);
    return int(names.size()) - 1;
}

uint64_t SortingLayers::NextSerial() {
    // Counts up before returning, so the first serial is 1.
    return ++State().serial;
}

}  // namespace eng
