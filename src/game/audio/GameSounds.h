#pragma once
// Names of the common interface sounds, under "audio/fx/".
#include <string_view>

struct GameSounds {
    static constexpr std::string_view Button = "fx_button";
    static constexpr std::string_view Select = "fx_select";
    static constexpr std::string_view OpenModel = "se_open";
    static constexpr std::string_view CloseModel = "se_back";
};
