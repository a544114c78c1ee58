#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/DefenderManager.h"
#include "game/core/TutorialStep.h"
#include "game/progression/AchieveItem.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ShopWindow.h"
#include "game/progression/TaskItem.h"
#include "game/progression/TaskWindow.h"
#include "game/progression/WheelWindow.h"
#include "game/state/GameData.h"
#include "game/state/ShopPrice.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/PointerTargets.h"
#include "game/ui/UIRoot.h"
#include "game/ui/UIWindow.h"

namespace app {
namespace {

constexpr int kCells = 12;
constexpr double kDay = 86400, kHour = 3600, kMinute = 60;

// The buttons a player presses in each window: the one with a video, the one that costs
// gems (with its price), and the one with neither.
struct WindowButtons {
    const char* window;
    const char* video;
    const char* gem;
    int gems;
    const char* plain;
};
constexpr std::array<WindowButtons, 10> kWindowButtons = {{
    {"ClaimWindow", "AdButton", "", 0, "ClaimButton"},
    {"NewDefenderShowWindow", "AdButton", "", 0, "ClalmButton"},
    {"OfflineWindow", "btnFree", "btnDim", 5, "btnClose"},
    {"DroneWindow", "btnFree", "btnDim", 5, "btnColse"},
    {"FrenzyWindow", "btnAdvertisingFrenzy", "btnDiamnodFrenzy", 5, "btnClose"},
    {"AdTipWindow", "callAd", "", 0, "callClose"},
    {"DialogWindow", "btnOk", "", 0, "btnCancel|btnOk"},
    {"GameResultWindow", "btnAd", "", 0, ""},
    {"GameRateWindow", "", "", 0, "btnClose"},
    {"SetWindow", "", "", 0, "btnClose"},
}};

// Main-screen offers taken now and then; each opens a window handled above.
constexpr double kOfferGap = 30;
// The task window's badge may stand for a goal the list does not show (it lists the first
// five levels with an open achievement only): visits to the window are this far apart.
constexpr double kTaskGap = 10 * 60;

// The open windows over the main screen, bottom to top.
std::vector<UIWindow*> OpenWindows() {
    std::vector<UIWindow*> open;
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

const PointerTarget* FindTarget(const std::vector<PointerTarget>& targets,
                                const std::string& prefix, const std::string& name) {
    const std::string tail = "/" + name;
    for (const PointerTarget& pt : targets) {
        const std::string& t = pt.path;
        if (t.rfind(prefix, 0) == 0 && t.size() >= tail.size() &&
            t.compare(t.size() - tail.size(), tail.size(), tail) == 0)
            return &pt;
    }
    return nullptr;
}

// A small mixer for the regular player's daily play time: the same seed and day, the
// same day.
double Unit(uint64_t seed, int day) {
    uint64_t z = seed * 0x9E3779B97F4A7C15ULL + uint64_t(day) * 0xBF58476D1CE4E5B9ULL + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return double(z >> 11) / double(1ULL << 53);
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
    if (name == "regular") return Style::Regular;
    if (name == "idle") return Style::Idle;
    if (name == "casual") return Style::Casual;
    return std::nullopt;
}

std::string AutoPlayer::StyleNames() {
    return "active, regular, idle or casual";
}

AutoPlayer::AutoPlayer(Style style, ScriptRunner& runner, uint64_t seed)
    : m_style(style), m_runner(runner), m_seed(seed) {
    const std::vector<Visit> first = VisitsOn(0);
    m_visitEnd = first.front().start + first.front().length;
}

int AutoPlayer::videosPerDay() const {
    switch (m_style) {
        case Style::Active:
            return 100;
        case Style::Regular:
            return 40;
        case Style::Idle:
            return 12;
        case Style::Casual:
            return 5;
    }
    return 0;
}

std::vector<AutoPlayer::Visit> AutoPlayer::VisitsOn(int day) const {
    const double d = day * kDay;
    switch (m_style) {
        case Style::Active:
            return {{d, kDay}};
        case Style::Regular: {
            // Two to four hours a day in three sittings: morning, midday and a longer evening.
            const double total = 2 * kHour + 2 * kHour * Unit(m_seed, day);
            return {
                {d, 0.3 * total}, {d + 4.5 * kHour, 0.25 * total}, {d + 11 * kHour, 0.45 * total}};
        }
        case Style::Idle:  // twice a day, a quarter of an hour
            return {{d, 15 * kMinute}, {d + 12 * kHour, 15 * kMinute}};
        case Style::Casual:  // four short looks during the day
            return {{d, 5 * kMinute},
                    {d + 4 * kHour, 5 * kMinute},
                    {d + 8 * kHour, 5 * kMinute},
                    {d + 12 * kHour, 5 * kMinute}};
    }
    return {};
}

AutoPlayer::Visit AutoPlayer::NextVisit(double after) const {
    for (int day = int(after / kDay);; ++day)
        for (const Visit& v : VisitsOn(day))
            if (v.start > after) return v;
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

void AutoPlayer::UpdateDay() {
    const int day = int(simSeconds(m_lastStep) / kDay);
    if (day == m_day) return;
    m_day = day;
    m_videosToday = 0;
    m_dayStart = m_lastStep;
}

bool AutoPlayer::MayWatch(Worth worth) const {
    const int budget = videosPerDay();
    if (m_videosToday >= budget) return false;
    double planned = 0;
    for (const Visit& v : VisitsOn(m_day)) planned += v.length;
    // The day's pace: its share of the budget for the share of the day's play so far.
    const double pace = budget * std::min(1.0, (m_lastStep - m_dayStart) / planned);
    const double ahead = worth == Worth::High ? std::max(2, budget / 10) : 0;
    return m_videosToday < pace + ahead;
}

void AutoPlayer::Watched() {
    m_counts.videos++;
    m_videosToday++;
}

int AutoPlayer::GemOfferPrice() {
    const int best = GameData::getMaxDefenderId();
    const ShopSortMeta* row = MetaManager::shopSortMetas().find(best);
    for (int id = best; id >= 1 && id >= best - ShopWindow::kSortDepth; --id)
        if (ShopWindow::OfferFor(id, best, row, false) == ShopWindow::Offer::Gem)
            if (const DefenderMeta* meta = MetaManager::defenderMetas().find(id)) return meta->gem;
    return 0;
}

bool AutoPlayer::Spare(int cost) const {
    return UserData::getUserGem() >= cost + GemOfferPrice();
}

void AutoPlayer::Step(double gameSeconds) {
    using V = ScriptAction::Verb;
    if (gameSeconds > m_lastStep) m_frameStep = gameSeconds - m_lastStep;
    m_lastStep = gameSeconds;
    m_counts.played = gameSeconds;
    UpdateDay();
    if (m_isAway) {
        // The frame after the pause: the clock moves on to the next visit and the game resumes.
        const double gap = m_next.start - simSeconds(gameSeconds);
        ScriptAction jump;
        jump.verb = V::AdvanceClock;
        jump.seconds = gap;
        m_runner.Push(jump);
        ScriptAction resume;
        resume.verb = V::Resume;
        m_runner.Push(resume);
        m_away += gap;
        m_isAway = false;
        m_visitEnd = m_next.start + m_next.length;
        m_nextThink = gameSeconds + 1;
        m_offlinePending = true;
        UpdateDay();
        return;
    }
    if (m_style != Style::Active && simSeconds(gameSeconds) >= m_visitEnd && m_runner.idle()) {
        ScriptAction pause;
        pause.verb = V::Pause;
        m_runner.Push(pause);
        m_isAway = true;
        m_next = NextVisit(simSeconds(gameSeconds));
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

const std::vector<PointerTarget>& AutoPlayer::Targets() {
    if (!m_targets) m_targets = PointerTargets::Collect();
    return *m_targets;
}

const PointerTarget* AutoPlayer::Find(const std::string& prefix, const std::string& name) {
    return FindTarget(Targets(), prefix, name);
}

bool AutoPlayer::Act() {
    m_targets.reset();
    if (const int step = GameData::getNoviceGuideID(); TutorialStep::Running(step))
        return FollowGuide(step);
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
    if (OpenFeatures()) return true;
    // Offers of the main screen, each now and then, when the player would take one.
    if (m_now >= m_nextOffer) {
        const bool drone = MayWatch(Worth::High) || Spare(5);
        const bool frenzy = MayWatch(Worth::Low) || Spare(5);
        const bool loot = MayWatch(Worth::Low);
        for (auto [name, wanted] : {std::pair{"drone", drone}, std::pair{"callFrenzy", frenzy},
                                    std::pair{"ShowLootx3", loot}}) {
            if (!wanted) continue;
            if (const PointerTarget* t = Find("UIRoot/GameMainWindow/", name)) {
                Click(t->path);
                m_nextOffer = m_now + kOfferGap;
                return true;
            }
        }
    }
    return false;
}

bool AutoPlayer::FollowGuide(int step) {
    switch (step) {
        case TutorialStep::Merge:  // the second defender onto the first
            Drag(Cell(1), Cell(0));
            return true;
        case TutorialStep::ClaimNewDefender:  // the plain claim: the hole is over it only
            if (const PointerTarget* t = Find("UIRoot/NewDefenderShowWindow/", "ClalmButton")) {
                Click(t->path);
                return true;
            }
            return false;
        case TutorialStep::Move:  // the merged defender down
            Drag(Cell(0), Cell(3));
            return true;
        default:  // the buy button
            Click("UIRoot/GameMainWindow/callBuyDefender");
            return true;
    }
}

bool AutoPlayer::OpenFeatures() {
    GameMainWindow* main = GameMainWindow::Instance();
    if (!main) return false;
    // The wheel's badge shows while the day's video spins are left. A spin pays about a
    // defender four to six levels below the best, the shop's gem offer one or two below:
    // gem spins only with gems to spare, now and then.
    const bool spinForGems = m_now >= m_nextGemSpin && Spare(5);
    if (Shown(main->badgeWheel) && (MayWatch(Worth::High) || spinForGems)) {
        Click("UIRoot/GameMainWindow/callWheel");
        return true;
    }
    if (m_now >= m_nextTasks && Shown(main->badgeQuest)) {
        Click("UIRoot/GameMainWindow/callQuest");
        m_nextTasks = m_now + kTaskGap;
        m_scrolls = 0;
        return true;
    }
    // The shop: its video defender while the badge shows, its gem offer when affordable.
    const int gemPrice = GemOfferPrice();
    const bool video = Shown(main->badgeShop) && MayWatch(Worth::High);
    const bool gems = gemPrice > 0 && UserData::getUserGem() >= gemPrice;
    if (m_now >= m_nextShop && (video || gems)) {
        Click("UIRoot/GameMainWindow/callShop");
        m_nextShop = m_now + kOfferGap;
        return true;
    }
    if (spinForGems && !Shown(main->badgeWheel)) {
        Click("UIRoot/GameMainWindow/callWheel");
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
    if (MayWatch(Worth::High))
        if (const PointerTarget* t = Find(prefix, "btnFree")) {
            Click(t->path);
            Watched();
            return true;
        }
    if (m_now >= m_nextGemSpin && Spare(5))
        for (const char* name : {"btnDim", "btnNextFree"})
            if (const PointerTarget* t = Find(prefix, name)) {
                Click(t->path);
                m_nextGemSpin = m_now + 30 * kMinute;
                return true;
            }
    if (const PointerTarget* t = Find(prefix, "btnColse")) {
        Click(t->path);
        m_nextGemSpin = std::max(m_nextGemSpin, m_now + 30 * kMinute);
        return true;
    }
    return false;
}

bool AutoPlayer::HandleShop() {
    ShopWindow* shop = ShopWindow::Instance();
    if (!shop) return false;
    // The rows are copies of one another: the button is found among the shown rows and
    // tapped where it stands, inside the list's view.
    const eng::GameObject* viewport = nullptr;
    std::vector<const eng::GameObject*> stack{&shop->gameObject()};
    std::vector<const eng::GameObject*> gems, videos;
    while (!stack.empty()) {
        const eng::GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy()) continue;
        if (go->name() == "viewport") viewport = go;
        if (go->name() == "btnGem") gems.push_back(go);
        if (go->name() == "btnAd") videos.push_back(go);
        for (const eng::Transform* child : go->transform().children())
            stack.push_back(&child->gameObject());
    }
    const auto view = Bounds(viewport);
    auto shown =
        [&](const std::vector<const eng::GameObject*>& buttons) -> std::optional<eng::Vec2> {
        for (const eng::GameObject* b : buttons)
            if (const auto r = Bounds(b); r && view && view->Contains(r->center()))
                return r->center();
        return std::nullopt;
    };
    const int gemPrice = GemOfferPrice();
    if (gemPrice > 0 && UserData::getUserGem() >= gemPrice)
        if (const auto p = shown(gems)) {
            Tap(*p);
            return true;
        }
    if (MayWatch(Worth::High))
        if (const auto p = shown(videos)) {
            Tap(*p);
            Watched();
            return true;
        }
    if (const PointerTarget* t = Find("UIRoot/ShopWindow/", "btnClose")) {
        Click(t->path);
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

bool AutoPlayer::HandleOffer(UIWindow* window) {
    const std::string& top = window->wndName;
    for (const WindowButtons& w : kWindowButtons) {
        if (top != w.window) continue;
        const std::string prefix = "UIRoot/" + top + "/";
        const bool offline = top == "OfflineWindow";
        // A dialog is an offer only with a choice; the one-button notice is just read.
        const bool offer = top != "DialogWindow" || Find(prefix, "btnCancel");
        auto collected = [&](double factor) {
            if (!offline || !m_offlinePending) return;
            if (const OfflineWindow* ow = OfflineWindow::Instance())
                m_counts.offlinePaid += ow->Earnings.ToDouble() * factor;
            m_counts.offline++, m_offlinePending = false;
        };
        // Gems first where they pay more than the video (the offline triple), else after it.
        const bool gemFirst = offline;
        auto tryGems = [&]() {
            if (!*w.gem || UserData::getUserGem() < w.gems || (!offline && !Spare(w.gems)))
                return false;
            const PointerTarget* t = Find(prefix, w.gem);
            if (!t) return false;
            Click(t->path);
            collected(3);
            return true;
        };
        if (gemFirst && tryGems()) return true;
        const Worth worth = offline || top == "DroneWindow" ? Worth::High : Worth::Low;
        const bool fresh = !m_videoIn.Get();
        if (*w.video && offer && fresh && MayWatch(worth)) {
            if (const PointerTarget* t = Find(prefix, w.video)) {
                Click(t->path);
                Watched();
                m_videoIn = WindowOpening<UIWindow>(window);
                collected(2);
                return true;
            }
        }
        if (!gemFirst && tryGems()) return true;
        // Plain buttons may name alternatives, "a|b": the first one shown is pressed.
        for (const std::string& plain : Alternatives(w.plain)) {
            if (const PointerTarget* t = Find(prefix, plain)) {
                Click(t->path);
                collected(1);
                return true;
            }
        }
        return false;
    }
    return false;
}

bool AutoPlayer::HandleWindow() {
    const std::vector<UIWindow*> open = OpenWindows();
    if (open.empty()) return false;
    // A window shrinking away moves its buttons: a press now would land on what is beneath.
    if (open.back()->closing) return true;
    const std::string top = open.back()->wndName;
    if (m_videoIn.Get() && m_videoIn.Get() != open.back() && top != "DialogWindow") m_videoIn = {};
    if (top == "ClaimWindow" && open.size() > 1) CountClaim(open[open.size() - 2]->wndName);
    if (top == "WheelWindow") return HandleWheel();
    if (top == "TaskWindow") return HandleTasks();
    if (top == "ShopWindow") return HandleShop();
    return HandleOffer(open.back());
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
