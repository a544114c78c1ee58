#pragma once
// The interface as the pointer sees it: every active element that catches the pointer
// (buttons, and images or panels marked as raycast targets) with its rectangle in window
// pixels, top-left origin. Runs and tests read it to find overlapping or off-screen controls
// without looking at pixels.
#include <string>
#include <vector>

struct PointerTarget {
    // Scene path by name, "UIRoot/GameMainWindow/callShop".
    std::string path;
    float x = 0, y = 0, w = 0, h = 0;
};

class PointerTargets {
  public:
    // In draw order (later entries are on top); empty without an interface root.
    static std::vector<PointerTarget> Collect();
};
