#pragma once
// The built-in configuration text: the language map, the fallback language and the keys of
// the advertising and analytics services. The service keys are deployment values and come
// from the settings file (section [ads]).
#include <string>

class ConfigFile {
  public:
    // CR LF separated lines, starting with an empty one.
    static std::string gameConfig();
};
