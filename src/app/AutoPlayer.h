#pragma once
// A simulated player for balance runs. It reads the game's state and the open windows to
// decide, and acts only through the inputs a person has: clicks on named objects, drags
// between cells and to the trash, pausing the game, the clock moving on while it is away.
// Its actions go through the script runner, so they reach the game exactly as a script's.
// Like a person it watches a limited number of videos a day, spread over its play, on the
// offers worth most, and spends its gems where the windows offer them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/Timeline.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/PointerTargets.h"
#include "game/ui/UIWindow.h"

class ClaimWindow;

namespace app {

class AutoPlayer {
  public:
    enum class Style { Active, Regular, Idle, Casual };
    static std::optional<Style> ParseStyle(const std::string& name);
    static std::string StyleNames();

    // `seed` varies the regular player's daily play time.
    AutoPlayer(Style style, ScriptRunner& runner, uint64_t seed = 1);

    // Once per frame before the runner, with the game time so far.
    void Step(double gameSeconds);
    // Game time plus the time spent away: the player's own clock.
    double simSeconds(double gameSeconds) const { return gameSeconds + m_away; }
    // Videos watched, offline collections, wheel prizes and task or achievement rewards
    // taken so far.
    const PlayCounts& counts() const { return m_counts; }
    bool away() const { return m_isAway; }

    // Videos a day at most, and the visits of one day (start and length in seconds since
    // the run began); the active player has one visit that lasts all day.
    int videosPerDay() const;
    struct Visit {
        double start, length;
    };
    std::vector<Visit> VisitsOn(int day) const;

  private:
    // How much a person wants what a video pays: the day's budget goes to the first kind
    // a little ahead of the day's pace, to the second only at it.
    enum class Worth { High, Low };

    // One decision; true when something was done.
    bool Act();
    // The first-run tutorial lets through only the touch it asks for.
    bool FollowGuide(int step);
    bool HandleWindow();
    bool HandleWheel();
    bool HandleShop();
    bool HandleOffer(UIWindow* window);
    // What catches the pointer now; walked once per decision, and only when needed.
    const std::vector<PointerTarget>& Targets();
    const PointerTarget* Find(const std::string& prefix, const std::string& name);
    bool HandleTasks();
    // The wheel, the task window and the shop, opened from the main screen when worth it.
    bool OpenFeatures();
    // A claim window over the wheel or the task window pays one of their rewards.
    void CountClaim(const std::string& below);
    bool Merge();
    bool ClearBoard();
    void Click(const std::string& path);
    void Drag(const std::string& from, const std::string& to);
    void Tap(eng::Vec2 p);
    // Whether a video for this kind of reward fits the day's budget now.
    bool MayWatch(Worth worth) const;
    void Watched();
    // Gems left after `cost` cover the shop's gem offer, which is worth most.
    bool Spare(int cost) const;
    // Gem price of the shop's gem offer at the best level now; 0 when it has none.
    static int GemOfferPrice();
    void UpdateDay();
    Visit NextVisit(double after) const;

    Style m_style;
    ScriptRunner& m_runner;
    uint64_t m_seed;
    double m_nextThink = 0;
    double m_away = 0;  // seconds the clock was moved on while the game was closed
    double m_visitEnd = 0;
    Visit m_next{0, 0};  // the visit the player is away until
    double m_now = 0, m_nextOffer = 0, m_nextTasks = 0, m_nextShop = 0, m_nextGemSpin = 0;
    // The day the video budget counts for, its videos, and the game time it began at.
    int m_day = -1, m_videosToday = 0;
    double m_dayStart = 0;
    // Swipes of the task list in one visit; a row still out of reach after these waits.
    int m_scrolls = 0;
    static constexpr int kMaxScrolls = 3;
    bool m_offlinePending = false;
    // The window opening a video was just watched in: one video per opening, then its plain
    // button, even when a dialog came over it meanwhile.
    WindowOpening<UIWindow> m_videoIn;
    bool m_isAway = false;
    PlayCounts m_counts;
    std::optional<std::vector<PointerTarget>> m_targets;
    // The claim window last counted, so a window that needs a second press counts once.
    WindowOpening<ClaimWindow> m_counted;
    // A gesture takes a few frames; the next decision waits for it.
    static constexpr double kThinkGap = 0.35;
    static constexpr double kDragSeconds = 0.13;  // eight moves at 60 frames a second
    double m_lastStep = 0, m_frameStep = 0;       // game time of the last frame, and its step
};

}  // namespace app
