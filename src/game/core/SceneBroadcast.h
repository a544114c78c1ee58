#pragma once
// Tells every object of the running scene, active or not, that a setting they draw changed
// (the language, the colour-blind marks). Does nothing without a running engine.
#include <string_view>

namespace SceneBroadcast {
void ToAll(std::string_view message);
}  // namespace SceneBroadcast
