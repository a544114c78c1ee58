#pragma once
// Names of the music tracks, under "audio/bgm/". The menu tune is the only one.
#include <string_view>

struct GameBGMS {
    static constexpr std::string_view Menu = "m_startmenu";
};
