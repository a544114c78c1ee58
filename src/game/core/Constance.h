#pragma once
// Screen size for layout code: the visible world size while the battle camera exists,
// else the screen in pixels; and the shared empty parameter set of analytics events.
#include <functional>
#include <map>
#include <string>

class Constance {
  public:
    static float getScreenWidth();
    static float getScreenHeight();
    // The battle installs the orthographic size of its camera while it exists and clears it
    // (an empty function) when it goes.
    static void SetBattleCameraSize(std::function<float()> orthographicSize);

    static inline const std::map<std::string, std::string> emptyDic{};
};
