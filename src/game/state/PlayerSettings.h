#pragma once
// The player's comfort settings beside the language choice: text size, reduced motion and
// colour-blind friendly marks, and the window's size, place and fullscreen state. Plain
// preferences (not the protected store): they hold nothing worth cheating for, and a bad or
// missing value reads as its default. Applying the text size reaches the interface at once;
// the other switches are read where they matter.
#include <string>

namespace eng {
class IPlatform;
}

class PlayerSettings {
  public:
    static constexpr const char* textScaleKey = "UserTextScale";
    static constexpr const char* reducedMotionKey = "UserReducedMotion";
    static constexpr const char* colorblindKey = "UserColorblind";
    static constexpr const char* windowKey = "WindowPlacement";
    static constexpr int kTextScales[] = {100, 125, 150};
    // Sent to every object of the scene when the colour-blind switch changes.
    static constexpr const char* colorblindMessage = "OnColorblind";

    // 100, 125 or 150 (per cent).
    static int getTextScale();
    // Saves and applies at once; any other value is taken as the nearest offered one.
    static void setTextScale(int percent);
    static bool getReducedMotion();
    static void setReducedMotion(bool on);
    static bool getColorblind();
    static void setColorblind(bool on);
    // Forgets the kept switches, so the next ask reads the store (a save replaced under the run).
    static void Reload();

    // Where the window was when the game last closed; `known` false on a first start.
    struct WindowPlacement {
        bool known = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool fullscreen = false;
    };
    static WindowPlacement getWindowPlacement();
    static void setWindowPlacement(const WindowPlacement& p);
    // Puts the window where the player left it, and fullscreen when it was; `w` and `h`
    // above 0 replace the saved size (a size asked for on the command line).
    static void RestoreWindow(eng::IPlatform& platform, int w = 0, int h = 0);
    // Saves where the window is now (at the end of a run, and when fullscreen flips).
    static void KeepWindow(eng::IPlatform& platform);

    // Puts the saved text size into the interface (at start, before the first frame).
    static void Apply();

    // The offered text size nearest to `percent`.
    static int NearestTextScale(int percent);

  private:
    static int ReadInt(const char* key, int fallback);
};
