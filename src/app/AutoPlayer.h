#pragma once
// A simulated player for balance runs. It reads the game's state and the open windows to
// decide, and acts only through the inputs a person has: clicks on named objects, drags
// between cells and to the trash, pausing the game, the clock moving on while it is away.
// Its actions go through the script runner, so they reach the game exactly as a script's.
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/Timeline.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/UIWindow.h"

class ClaimWindow;

namespace app {

class AutoPlayer {
  public:
    enum class Style { Active, Idle, Casual };
    static std::optional<Style> ParseStyle(const std::string& name);
    static std::string StyleNames();

    AutoPlayer(Style style, ScriptRunner& runner) : m_style(style), m_runner(runner) {}

    // Once per frame before the runner, with the game time so far.
    void Step(double gameSeconds);
    // Game time plus the time spent away: the player's own clock.
    double simSeconds(double gameSeconds) const { return gameSeconds + m_away; }
    // Videos watched, offline collections, wheel prizes and task or achievement rewards
    // taken so far.
    const PlayCounts& counts() const { return m_counts; }
    bool away() const { return m_isAway; }

  private:
    // One decision; true when something was done.
    bool Act();
    // The first-run tutorial lets through only the touch it asks for.
    bool FollowGuide(int step);
    bool HandleWindow();
    bool HandleWheel();
    // What catches the pointer now, by path; walked once per decision, and only when needed.
    const std::vector<std::string>& Targets();
    bool HandleTasks();
    // The wheel and the task window, opened by their main-screen buttons while the badge shows.
    bool OpenBadged();
    // A claim window over the wheel or the task window pays one of their rewards.
    void CountClaim(const std::string& below);
    bool Merge();
    bool ClearBoard();
    void Click(const std::string& path);
    void Drag(const std::string& from, const std::string& to);
    void Tap(eng::Vec2 p);
    bool watchesVideos() const { return m_style != Style::Casual; }
    // Length of a visit and the time from one visit's start to the next.
    double visitLength() const;
    double visitPeriod() const;

    Style m_style;
    ScriptRunner& m_runner;
    double m_nextThink = 0;
    double m_away = 0;  // seconds the clock was moved on while the game was closed
    double m_visitStart = 0;
    double m_now = 0, m_nextOffer = 0, m_nextTasks = 0;
    // Swipes of the task list in one visit; a row still out of reach after these waits.
    int m_scrolls = 0;
    static constexpr int kMaxScrolls = 3;
    bool m_offlinePending = false;
    // The window a video was just watched in: one video per window, then its plain button.
    std::string m_videoWindow;
    bool m_isAway = false;
    PlayCounts m_counts;
    std::optional<std::vector<std::string>> m_targets;
    // The claim window last counted, so a window that needs a second press counts once.
    WindowOpening<ClaimWindow> m_counted;
    // A gesture takes a few frames; the next decision waits for it.
    static constexpr double kThinkGap = 0.35;
    static constexpr double kDragSeconds = 0.13;  // eight moves at 60 frames a second
    double m_lastStep = 0, m_frameStep = 0;       // game time of the last frame, and its step
};

}  // namespace app
