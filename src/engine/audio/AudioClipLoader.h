#pragma once
// Turns a sound resource ("audio/fx/se_compose", "audio/bgm/m_startmenu") into a clip: its
// text file ("<path>.txt" under the asset roots) parsed and rendered by the synthesiser
// (on first use when no sound device plays).
// It keeps no cache: the caller loads each clip once and keeps it.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioClipLoader {
  public:
    // The clip named after the file's base name; nullptr when there is no such resource.
    // A file that is there but malformed or unreadable throws SynthError naming it.
    static AudioClipPtr Load(const std::string& resourcePath);
    // Every sound resource under "audio/" in all asset roots, sorted, without extension.
    static std::vector<std::string> ListAll();
};

}  // namespace eng
