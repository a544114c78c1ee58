#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/DefenderManager.h"
#include "game/progression/AchieveItem.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/TaskItem.h"
#include "game/progression/TaskWindow.h"
#include "game/progression/WheelWindow.h"
#include "game/state/GameData.h"
#include "game/state/ShopPrice.h"
#include "game/tables/GameConstance.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/PointerTargets.h"
#include "game/ui/UIRoot.h"
#include "game/ui/UIWindow.h"

namespace app {
namespace {

constexpr int kCells = 12;

// The buttons a player presses in each window: the one with a video, and the one without.
struct WindowButtons {
    const char* window;
    const char* video;
    const char* plain;
};
constexpr std::array<WindowButtons, 11> kWindowButtons = {{
    {"ClaimWindow", "AdButton", "ClaimButton"},
    {"NewDefenderShowWindow", "AdButton", "ClalmButton"},
    {"OfflineWindow", "btnFree", "btnClose"},
    {"DroneWindow", "btnFree", "btnColse"},
    {"FrenzyWindow", "btnAdvertisingFrenzy", "btnClose"},
    {"AdTipWindow", "callAd", "callClose"},
    {"DialogWindow", "btnOk", "btnCancel|btnOk"},
    {"GameResultWindow", "btnAd", ""},
    {"GameRateWindow", "btnClose", "btnClose"},
    {"ShopWindow", "btnClose", "btnClose"},
    {"SetWindow", "btnClose", "btnClose"},
}};

// Main-screen offers taken now and then; each opens a window handled above.
constexpr double kOfferGap = 30;
// The task window's badge may stand for a goal the list does not show (it lists the first
// five levels with an open achievement only): visits to the window are this far apart.
constexpr double kTaskGap = 10 * 60;

// The open windows over the main screen, bottom to top.
std::vector<const UIWindow*> OpenWindows() {
    std::vector<const UIWindow*> open;
    UIRoot* root = UIRoot::root();
    if (!root) return open;
    for (eng::Transform* child : root->transform().children()) {
        auto* w = child->gameObject().GetComponent<UIWindow>();
        if (w && !child->gameObject().destroyPending() && child->gameObject().activeInHierarchy() &&
            w->wndName != "GameMainWindow" && w->wndName != "NoviceGuideWindow")
            open.push_back(w);
    }
    return open;
}

bool Shown(const eng::Handle<eng::GameObject>& h) {
    const eng::GameObject* go = h.Get();
    return go && go->activeInHierarchy();
}

std::optional<eng::Rect> Bounds(const eng::GameObject* go) {
    const auto* rect = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->WorldBounds();
}

const std::string* FindTarget(const std::vector<std::string>& targets, const std::string& prefix,
                              const std::string& name) {
    const std::string tail = "/" + name;
    for (const std::string& t : targets)
        if (t.rfind(prefix, 0) == 0 && t.size() >= tail.size() &&
            t.compare(t.size() - tail.size(), tail.size(), tail) == 0)
            return &t;
    return nullptr;
}

std::vector<std::string> Alternatives(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < names.size()) {
        size_t bar = names.find('|', start);
        if (bar == std::string::npos) bar = names.size();
        out.push_back(names.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

std::string Cell(int i) {
    return "cell:" + std::to_string(i);
}

}  // namespace

std::optional<AutoPlayer::Style> AutoPlayer::ParseStyle(const std::string& name) {
    if (name == "active") return Style::Active;
    if (name == "idle") return Style::Idle;
    if (name == "casual") return Style::Casual;
    return std::nullopt;
}

std::string AutoPlayer::StyleNames() {
    return "active, idle or casual";
}

double AutoPlayer::visitLength() const {
    return m_style == Style::Idle ? 15 * 60 : 5 * 60;
}

double AutoPlayer::visitPeriod() const {
    // Idle: twice a day; casual: four short visits a day.
    return m_style == Style::Idle ? 12 * 3600 : 6 * 3600;
}

void AutoPlayer::Click(const std::string& path) {
    ScriptAction a;
    a.verb = ScriptAction::Verb::Click;
    a.a = path;
    m_runner.Push(a);
}

void AutoPlayer::Drag(const std::string& from, const std::string& to) {
    ScriptAction a;
    a.verb = ScriptAction::Verb::Drag;
    a.a = from;
    a.b = to;
    // A finger's drag takes about the same time whatever the frame step: fewer moves when
    // frames are long.
    if (m_frameStep > 0)
        a.moves = std::clamp(int(std::lround(kDragSeconds / m_frameStep)), 1, a.moves);
    m_runner.Push(a);
}

void AutoPlayer::Tap(eng::Vec2 p) {
    ScriptAction a;
    a.verb = ScriptAction::Verb::Tap;
    // A tap is in window pixels from the top, as a script writes it.
    const eng::Engine* engine = eng::Engine::TryCurrent();
    a.x = p.x;
    a.y = engine ? float(engine->screenHeight()) - p.y : p.y;
    m_runner.Push(a);
}

void AutoPlayer::Step(double gameSeconds) {
    using V = ScriptAction::Verb;
    if (gameSeconds > m_lastStep) m_frameStep = gameSeconds - m_lastStep;
    m_lastStep = gameSeconds;
    if (m_isAway) {
        // The frame after the pause: the clock moves on to the next visit and the game resumes.
        const double gap = visitPeriod() - visitLength();
        ScriptAction jump;
        jump.verb = V::AdvanceClock;
        jump.seconds = gap;
        m_runner.Push(jump);
        ScriptAction resume;
        resume.verb = V::Resume;
        m_runner.Push(resume);
        m_away += gap;
        m_isAway = false;
        m_visitStart = gameSeconds;
        m_nextThink = gameSeconds + 1;
        m_offlinePending = true;
        return;
    }
    if (m_style != Style::Active && gameSeconds - m_visitStart >= visitLength() &&
        m_runner.idle()) {
        ScriptAction pause;
        pause.verb = V::Pause;
        m_runner.Push(pause);
        m_isAway = true;
        return;
    }
    // The first frame nearer to the time of the next decision than the one after it.
    if (gameSeconds + m_frameStep / 2 < m_nextThink || !m_runner.idle()) return;
    m_now = gameSeconds;
    if (Act())
        m_nextThink = gameSeconds + kThinkGap;
    else
        m_nextThink = gameSeconds + 1;
}

const std::vector<std::string>& AutoPlayer::Targets() {
    if (!m_targets) {
        m_targets.emplace();
        for (const PointerTarget& t : PointerTargets::Collect()) m_targets->push_back(t.path);
    }
    return *m_targets;
}

bool AutoPlayer::Act() {
    m_targets.reset();
    if (const int step = GameData::getNoviceGuideID(); step > 0) return FollowGuide(step);
    if (HandleWindow()) return true;
    if (Merge()) return true;

    // Open a locked cell when half again its price is at hand: the board grows, the coins
    // stay enough for the next purchase.
    const BigInteger coins = GameData::getCoin();
    for (int i = 0; i < kCells; ++i) {
        if (GameData::getGridDefenderId(i) != -1) continue;
        const BigInteger price(GameConstance::gridLockCoin[size_t(i)]);
        if (coins >= price * BigInteger(3) / BigInteger(2)) {
            Click(Cell(i));
            return true;
        }
        break;  // cells open in order
    }
    const int buyId = GameMainWindow::BuyButtonDefenderId();
    if (buyId > 0 && coins >= ShopPrice::GetDefenderBuyPrice(buyId)) {
        if (GameData::getGridEmptyIndex() >= 0) {
            Click("UIRoot/GameMainWindow/callBuyDefender");
            return true;
        }
        if (ClearBoard()) return true;
    }
    if (OpenBadged()) return true;
    // Offers of the main screen, each now and then.
    if (watchesVideos() && m_now >= m_nextOffer) {
        for (const char* name : {"drone", "callFrenzy", "ShowLootx3"}) {
            if (const std::string* t = FindTarget(Targets(), "UIRoot/GameMainWindow/", name)) {
                Click(*t);
                m_nextOffer = m_now + kOfferGap;
                return true;
            }
        }
    }
    return false;
}

bool AutoPlayer::FollowGuide(int step) {
    switch (step) {
        case 3:  // merge the second defender onto the first
            Drag(Cell(1), Cell(0));
            return true;
        case 4:  // the new defender's plain claim: the hole is over that button only
            if (const std::string* t =
                    FindTarget(Targets(), "UIRoot/NewDefenderShowWindow/", "ClalmButton")) {
                Click(*t);
                return true;
            }
            return false;
        case 5:  // move the merged defender down
            Drag(Cell(0), Cell(3));
            return true;
        default:  // the buy button
            Click("UIRoot/GameMainWindow/callBuyDefender");
            return true;
    }
}

bool AutoPlayer::OpenBadged() {
    GameMainWindow* main = GameMainWindow::Instance();
    if (!main) return false;
    // The badge shows while video spins are left; gem spins are not taken (see the balance
    // notes: a spin pays about a defender five levels below the best, the gem offer more).
    if (watchesVideos() && Shown(main->badgeWheel)) {
        Click("UIRoot/GameMainWindow/callWheel");
        return true;
    }
    if (m_now >= m_nextTasks && Shown(main->badgeQuest)) {
        Click("UIRoot/GameMainWindow/callQuest");
        m_nextTasks = m_now + kTaskGap;
        m_scrolls = 0;
        return true;
    }
    return false;
}

void AutoPlayer::CountClaim(const std::string& below) {
    ClaimWindow* claim = ClaimWindow::Instance();
    if (!claim || m_counted.Get() == claim) return;
    m_counted = WindowOpening<ClaimWindow>(claim);
    if (below == "WheelWindow") m_counts.spins++;
    if (below == "TaskWindow") m_counts.claims++;
}

bool AutoPlayer::HandleWheel() {
    const WheelWindow* wheel = WheelWindow::Instance();
    if (wheel && wheel->spinning()) return true;  // the prize comes through the claim window
    const std::string prefix = "UIRoot/WheelWindow/";
    if (watchesVideos())
        if (const std::string* t = FindTarget(Targets(), prefix, "btnFree")) {
            Click(*t);
            m_counts.videos++;
            return true;
        }
    if (const std::string* t = FindTarget(Targets(), prefix, "btnColse")) {
        Click(*t);
        return true;
    }
    return false;
}

bool AutoPlayer::HandleTasks() {
    TaskWindow* w = TaskWindow::Instance();
    if (!w) return false;
    const eng::GameObject* content = w->Content.Get();
    const eng::Transform* viewport = content ? content->transform().parent() : nullptr;
    const auto view = Bounds(viewport ? &viewport->gameObject() : nullptr);
    if (!view) return false;
    auto live = [](TaskItem* item) { return item && !item->gameObject().destroyPending(); };
    // Every row at 100 % has a working reward button; one out of view is scrolled to.
    bool hidden = false;
    auto claim = [&](TaskItem* item) {
        if (!live(item) || !item->ready()) return false;
        const auto button = Bounds(item->RewardImage.Get());
        if (!button) return false;
        if (!view->Contains(button->center())) {
            hidden = true;
            return false;
        }
        Tap(button->center());
        return true;
    };
    for (const auto& h : w->theTasks)
        if (claim(h.Get())) return true;
    for (const auto& h : w->theAchieves)
        if (claim(h.Get())) return true;
    // Only the rows' reward buttons catch the finger, so a swipe starts on one in view: the
    // first achievement's, else the first task's (the paths name the first of each).
    if (hidden && m_scrolls < kMaxScrolls) {
        auto first = [&](const auto& rows) -> TaskItem* {
            for (const auto& h : rows)
                if (live(h.Get())) return h.Get();
            return nullptr;
        };
        const std::pair<TaskItem*, const char*> starts[] = {{first(w->theAchieves), "AchieveItem"},
                                                            {first(w->theTasks), "TaskItem"}};
        for (const auto& [item, name] : starts) {
            const auto button = item ? Bounds(item->RewardImage.Get()) : std::nullopt;
            if (!button || !view->Contains(button->center())) continue;
            m_scrolls++;
            Drag(std::string("UIRoot/TaskWindow/panel/list/viewport/Content/") + name +
                     "/RewardImage",
                 "UIRoot/TaskWindow/panel/title");
            return true;
        }
    }
    Click("UIRoot/TaskWindow/panel/CloseButton");
    return true;
}

bool AutoPlayer::HandleWindow() {
    const std::vector<const UIWindow*> open = OpenWindows();
    const std::string top = open.empty() ? std::string() : open.back()->wndName;
    if (top != m_videoWindow) m_videoWindow.clear();
    if (top.empty()) return false;
    // A window shrinking away moves its buttons: a press now would land on what is beneath.
    if (open.back()->closing) return true;
    if (top == "ClaimWindow" && open.size() > 1) CountClaim(open[open.size() - 2]->wndName);
    if (top == "WheelWindow") return HandleWheel();
    if (top == "TaskWindow") return HandleTasks();
    for (const WindowButtons& w : kWindowButtons) {
        if (top != w.window) continue;
        const std::string prefix = "UIRoot/" + top + "/";
        const bool video = std::string(w.video) != w.plain && top != "GameRateWindow" &&
                           top != "ShopWindow" && top != "SetWindow";
        if (watchesVideos() && *w.video && m_videoWindow.empty()) {
            if (const std::string* t = FindTarget(Targets(), prefix, w.video)) {
                Click(*t);
                if (video) m_counts.videos++, m_videoWindow = top;
                if (m_offlinePending && top == "OfflineWindow")
                    m_counts.offline++, m_offlinePending = false;
                return true;
            }
        }
        // Plain buttons may name alternatives, "a|b": the first one shown is pressed.
        for (const std::string& plain : Alternatives(w.plain)) {
            if (const std::string* t = FindTarget(Targets(), prefix, plain)) {
                Click(*t);
                if (m_offlinePending && top == "OfflineWindow")
                    m_counts.offline++, m_offlinePending = false;
                return true;
            }
        }
        return false;
    }
    return false;
}

bool AutoPlayer::Merge() {
    // The highest equal pair first: it lifts the best defender soonest.
    int from = -1, to = -1, best = 0;
    for (int i = 0; i < kCells; ++i) {
        const int a = GameData::getGridDefenderId(i);
        if (a <= best || a >= int(GameConstance::maxLevel)) continue;
        for (int j = i + 1; j < kCells; ++j) {
            if (GameData::getGridDefenderId(j) == a) {
                from = j, to = i, best = a;
                break;
            }
        }
    }
    if (from < 0) return false;
    Drag(Cell(from), Cell(to));
    return true;
}

bool AutoPlayer::ClearBoard() {
    // A full board without pairs: the weakest goes, so the purchase of a better one fits.
    int weakest = -1;
    for (int i = 0; i < kCells; ++i) {
        const int a = GameData::getGridDefenderId(i);
        if (a > 0 && (weakest < 0 || a < GameData::getGridDefenderId(weakest))) weakest = i;
    }
    if (weakest < 0 ||
        GameData::getGridDefenderId(weakest) >= GameMainWindow::BuyButtonDefenderId())
        return false;
    Drag(Cell(weakest), "trash");
    return true;
}

}  // namespace app
