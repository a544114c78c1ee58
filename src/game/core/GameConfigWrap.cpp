/*
 * Serves configuration values from two maps in the current context: the parsed built-in text, and
 * an overlay that is searched first. LoadConfig replaces only the parsed map, so overlay values
 * set earlier survive it.
 */
#include "game/core/GameConfigWrap.h"

#include "engine/core/Context.h"
#include "game/core/ConfigFile.h"
#include "game/core/FuncTools.h"
#include "game/core/KeyValueText.h"

namespace {
struct GameConfigState {
    std::map<std::string, std::string> configDic;
    std::map<std::string, std::string> resultDic;
    bool loadEnded = false;
};
GameConfigState& S() {
    return eng::Context::Current().Get<GameConfigState>();
}
}  // namespace

void GameConfigWrap::LoadConfig() {
    auto& s = S();
    s.configDic = KeyValueText::Parse(ConfigFile::gameConfig(), false);
    s.loadEnded = true;
}

std::string GameConfigWrap::Get(const std::string& key) {
    auto& s = S();
    // Presence decides, not content: an overlay entry with an empty value still hides the
    // configured one.
    if (auto it = s.resultDic.find(key); it != s.resultDic.end()) return it->second;
    if (auto it = s.configDic.find(key); it != s.configDic.end()) return it->second;
    return "";
}

bool GameConfigWrap::IsReview() {
    auto& r = S().resultDic;
    auto it = r.find("online_version");
    if (it == r.end()) return true;
    // Build 1.3 against online 1.2 compares as 1 and gives true; equal versions compare as 0 and
    // give false.
    return FuncTools::DotNumCompare(RAMPARTS_VERSION, it->second) > 0;
}

bool GameConfigWrap::LoadEnded() {
    return S().loadEnded;
}

const std::map<std::string, std::string>& GameConfigWrap::configDic() {
    return S().configDic;
}

void GameConfigWrap::SetResult(const std::string& key, std::string value) {
    S().resultDic[key] = std::move(value);
}
