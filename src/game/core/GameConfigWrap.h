#pragma once
// The parsed built-in configuration, with an overlay for values delivered from outside
// (nothing fills it today). Usable from start-up on; before LoadConfig every key reads as
// "". State lives in the run's context.
#include <map>
#include <string>

class GameConfigWrap {
  public:
    static void LoadConfig();
    // The overlay's value, else the configuration's, else "".
    static std::string Get(const std::string& key);
    // True unless the overlay names an online version at least as new as this build.
    static bool IsReview();
    static void GetWebConfig() {}
    static bool LoadEnded();
    static const std::map<std::string, std::string>& configDic();
    // Puts a value into the overlay.
    static void SetResult(const std::string& key, std::string value);
};
