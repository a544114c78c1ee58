/*
 * Keeps comfort preferences as text in the preference store and hands them to the interface.
 * Readers fall back to a default when the text is missing or malformed; setters write the store
 * first, then update what is live. The two switches are also held in the run's context, so a store
 * changed from outside shows only after Reload, while text size and window placement are read from
 * the store when asked.
 */
#include "game/state/PlayerSettings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Context.h"
#include "engine/core/Platform.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/core/Logs.h"
#include "game/core/SceneBroadcast.h"

// The whole text must be one decimal int: from_chars takes no leading space or plus sign, reports
// overflow, and stops at the first foreign character, so 12x is refused because its end is not
// reached.
int PlayerSettings::ReadInt(const char* key, int fallback) {
    const std::string text = eng::PrefStore::Current().GetString(key, "");
    if (text.empty()) return fallback;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) {
        Logs::Warning("unreadable setting, using the default:", key);
        return fallback;
    }
    return v;
}

// 112 is 12 away from 100 and 13 from 125, so it gives 100; 113 gives 125.
int PlayerSettings::NearestTextScale(int percent) {
    int best = kTextScales[0];
    for (int s : kTextScales)
        if (std::abs(s - percent) < std::abs(best - percent)) best = s;
    return best;
}

int PlayerSettings::getTextScale() {
    return NearestTextScale(ReadInt(textScaleKey, 100));
}

void PlayerSettings::setTextScale(int percent) {
    eng::PrefStore::Current().SetString(textScaleKey, std::to_string(NearestTextScale(percent)));
    Apply();
}

namespace {
// The two switches are asked every kill and every shot: read once per run, then kept.
struct Switches {
    int reducedMotion = -1, colorblind = -1;  // -1: not read yet
};
Switches& Kept() {
    return eng::Context::Current().Get<Switches>();
}
}  // namespace

bool PlayerSettings::getReducedMotion() {
    int& kept = Kept().reducedMotion;
    // A saved number other than 0 means on; the comparison leaves 0 or 1, so -1 keeps its meaning.
    if (kept < 0) kept = ReadInt(reducedMotionKey, 0) != 0;
    return kept != 0;
}

void PlayerSettings::setReducedMotion(bool on) {
    eng::PrefStore::Current().SetString(reducedMotionKey, on ? "1" : "0");
    Kept().reducedMotion = on;
}

bool PlayerSettings::getColorblind() {
    int& kept = Kept().colorblind;
    if (kept < 0) kept = ReadInt(colorblindKey, 0) != 0;
    return kept != 0;
}

void PlayerSettings::setColorblind(bool on) {
    eng::PrefStore::Current().SetString(colorblindKey, on ? "1" : "0");
    // Kept before the message goes out, so an object that asks on receiving it gets the new value.
    Kept().colorblind = on;
    SceneBroadcast::ToAll(colorblindMessage);
}

void PlayerSettings::Reload() {
    // Must be taken before the switches are dropped: the second ask reads the store, and only a
    // difference is announced.
    const bool marks = getColorblind();
    Kept() = {};
    if (getColorblind() != marks) SceneBroadcast::ToAll(colorblindMessage);
}

PlayerSettings::WindowPlacement PlayerSettings::getWindowPlacement() {
    WindowPlacement p;
    const std::string text = eng::PrefStore::Current().GetString(windowKey, "");
    int fs = 0;
    if (text.empty()) return p;
    // Scanning can fill some fields before it fails, so a failure returns a fresh placement.
    // Negative x and y are accepted.
    if (std::sscanf(text.c_str(), "%d %d %d %d %d", &p.x, &p.y, &p.w, &p.h, &fs) != 5 || p.w < 0 ||
        p.h < 0) {
        Logs::Warning("unreadable window placement, using the default:", text);
        return {};
    }
    p.fullscreen = fs != 0;
    // Only fullscreen is known of a window that never ran windowed.
    p.known = p.w > 0 && p.h > 0;
    return p;
}

void PlayerSettings::setWindowPlacement(const WindowPlacement& p) {
    eng::PrefStore::Current().SetString(
        windowKey, std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.w) +
                       " " + std::to_string(p.h) + " " + (p.fullscreen ? "1" : "0"));
}

void PlayerSettings::RestoreWindow(eng::IPlatform& platform, int w, int h) {
    const WindowPlacement p = getWindowPlacement();
    // A saved 1280 by 720 with w 800 and h 0 becomes 800 by 720.
    if (p.known && !platform.IsHeadless())
        platform.Place(p.x, p.y, w > 0 ? w : p.w, h > 0 ? h : p.h);
    if (p.fullscreen) platform.SetFullscreen(true);
}

void PlayerSettings::KeepWindow(eng::IPlatform& platform) {
    // Starts from the saved placement, so a window without one of its own still writes back the
    // earlier numbers.
    WindowPlacement p = getWindowPlacement();
    // Fullscreen has no window size of its own: the one from before it stays.
    if (platform.GetPlacement(p.x, p.y, p.w, p.h)) p.known = true;
    p.fullscreen = platform.IsFullscreen();
    if (p.known || p.fullscreen) setWindowPlacement(p);
}

void PlayerSettings::Apply() {
    Reload();
    eng::Text::SetTextScale(float(getTextScale()) / 100.f);
}
