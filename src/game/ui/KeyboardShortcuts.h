#pragma once
// The desktop keys: B or Space buys a defender, S opens the shop, W the wheel, T the tasks, L
// the leaderboard, F11 switches fullscreen and F1 (or ?) shows the keys (not during the tutorial).
// Escape stays the back key. A key for a button presses that button only where a tap at its centre
// would reach it, so the tutorial's hole and any window on top stop a key exactly as they stop a
// finger. Nothing is taken while a text field has the focus (the player is typing a name). Lives on
// the interface root for the run.
#include <string_view>

#include "engine/scene/Component.h"

namespace eng {
class IPlatform;
}

class KeyboardShortcuts : public eng::Component {
  public:
    // A key and the main-screen button it presses.
    struct ButtonKey {
        const char* key;
        const char* button;
    };
    static constexpr ButtonKey kButtonKeys[] = {
        {"B", "callBuyDefender"}, {"Space", "callBuyDefender"}, {"S", "callShop"},
        {"W", "callWheel"},       {"T", "callQuest"},           {"L", "callRank"}};

    // What `key` does now; false when it does nothing (unknown, or its button is out of reach).
    static bool HandleKey(std::string_view key);
    // F11: the running engine's window, or `platform`; the windowed place is saved both ways.
    static void ToggleFullscreen();
    static void ToggleFullscreen(eng::IPlatform& platform);

    void Update(float dt) override;
    const char* TypeName() const override { return "KeyboardShortcuts"; }
};
