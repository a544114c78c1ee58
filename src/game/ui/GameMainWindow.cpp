/*
 * Fills the main screen from the saved game and the tables, and passes its buttons on to the rest
 * of the game. OnShow wires the buttons, registers for coin and quest events, adds the title bar,
 * enters the battle and then offers whatever is owed or waiting. After that, events, timers and
 * Update call the small Update methods, which read the current values again and write them to
 * labels and badges. Features outside the screen are reached through hooks. OnClose takes back the
 * event registrations, the shop badge timer and the title bar.
 */
#include "game/ui/GameMainWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tween.h"
#include "engine/core/Context.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/GamePlay.h"
#include "game/battle/TierMark.h"
#include "game/core/GameEvent.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/InvokeFunc.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/core/TutorialStep.h"
#include "game/core/UnsetHook.h"
#include "game/platform/ADWrap.h"
#include "game/state/GameData.h"
#include "game/state/PlayerSettings.h"
#include "game/state/ShopPrice.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/FullAmountHint.h"
#include "game/ui/SetWindow.h"
#include "game/ui/TipWindow.h"
#include "game/ui/TitleButtonPanel.h"

namespace {

// Runs a hook, or says in the log that its window is not there to open.
void Open(const std::function<void()>& hook, std::string_view slot) {
    UnsetHook::Call(hook, slot);
}

struct ButtonOp {
    std::string_view name;
    void (GameMainWindow::*op)();
};
// The names must match the object names in the layout exactly, as WireButtons looks them up by
// string. A new button needs an entry here as well as its object in the buttons list.
constexpr ButtonOp kButtonOps[] = {
    {"callSetting", &GameMainWindow::callSetting},
    {"callRank", &GameMainWindow::callRank},
    {"callQuest", &GameMainWindow::callQuest},
    {"callWheel", &GameMainWindow::callWheel},
    {"callFrenzy", &GameMainWindow::callFrenzy},
    {"callShop", &GameMainWindow::callShop},
    {"callBuyDefender", &GameMainWindow::callBuyDefender},
    {"ShowLootx3", &GameMainWindow::ShowLootx3},
};

// This and SetText ignore an empty handle, so a layout may leave out a label or badge.
void SetActive(const eng::Handle<eng::GameObject>& h, bool active) {
    if (eng::GameObject* go = h.Get()) go->SetActive(active);
}

void SetText(const eng::Handle<eng::Text>& h, const std::string& text) {
    if (eng::Text* t = h.Get()) t->text = text;
}

}  // namespace

GameMainWindow::Hooks& GameMainWindow::hooks() {
    // The hooks belong to the current engine context, not to a window, so they can be set before
    // the screen is opened.
    return eng::Context::Current().Get<Hooks>();
}

GameMainWindow* GameMainWindow::Show() {
    UIRoot* root = UIRoot::root();
    // Null when there is no interface root.
    return root ? root->showWindow<GameMainWindow>(kName, InstanceHandle()) : nullptr;
}

void GameMainWindow::WireButtons() {
    eng::Handle<GameMainWindow> self(this);
    for (const auto& h : buttons) {
        eng::GameObject* go = h.Get();
        if (!go) continue;
        const auto* it = std::find_if(std::begin(kButtonOps), std::end(kButtonOps),
                                      [&](const ButtonOp& b) { return b.name == go->name(); });
        if (it == std::end(kButtonOps)) {
            // A button with an unknown name is reported and left without a click handler; the
            // others are still wired.
            Logs::Warning("main screen button without an operation", go->name());
            continue;
        }
        // The operation is copied into the handler and the window is held by handle, so a click
        // arriving after the window is gone does nothing.
        UITools::setOnClick(go, [self, op = it->op] {
            if (GameMainWindow* w = self.Get()) (w->*op)();
        });
    }
}

void GameMainWindow::OnShow() {
    SetInstance(this);
    WireButtons();
    // The function is asked each time the bubble is shown, so the hint follows price and level
    // changes without being attached again. Without a table row it tells 0.
    if (eng::Transform* buy = transform().Find("callBuyDefender"))
        FullAmountHint::Attach(buy->gameObject(), [] {
            const int n = BuyButtonDefenderId();
            return n > 0 ? ShopPrice::GetDefenderBuyPrice(n) : BigInteger(0);
        });
    eng::Handle<GameMainWindow> self(this);
    // Both events are registered under wndName, and OnClose removes them by the same name.
    GameEvent::Register(
        GameEvent::EvnetKey::CoinEvent, wndName,
        [self](const std::vector<std::any>&) {
            if (GameMainWindow* w = self.Get()) w->UpdateBuyButton();
        },
        true);
    UpdateRank();
    GameEvent::Register(GameEvent::EvnetKey::QuestEvent, wndName,
                        [self](const std::vector<std::any>&) {
                            if (GameMainWindow* w = self.Get()) w->UpdateQuest(false);
                        });
    UpdateWheel();
    OpenShopAdsTimes();

    if (eng::Transform* parent = transform().parent()) {
        // The bar becomes a sibling of this window, not a child, so it would outlive the window if
        // OnClose did not destroy it.
        eng::GameObject* bar = eng::TemplateLoader::Instantiate(scene(), kTitlePanel, parent);
        bar->transform().SetLocalPosition({0, 0, 0});
        bar->transform().SetLocalRotationZ(0);
        bar->transform().SetLocalScale({1, 1, 1});
        titlePanel = bar->GetComponent<TitleButtonPanel>();
        if (TitleButtonPanel* p = titlePanel.Get()) p->OnShow();
    }

    UpdateLootTimesTimer();
    // The offer's button is the parent of its timer label. The comparison is strict: at best level
    // 30 it is hidden, at 31 shown.
    if (eng::Transform* t = lootTimesTimer ? lootTimesTimer->transform().parent() : nullptr)
        t->gameObject().SetActive(GameData::getMaxDefenderId() > kLootLevel);

    if (GamePlay* gp = GamePlay::Instance())
        gp->EnterGame();
    else
        Logs::Log("main screen without a battlefield");

    if (TutorialStep::Running(GameData::getNoviceGuideID())) {
        if (eng::TemplateLoader::Exists(kNoviceGuide)) {
            if (eng::Transform* parent = transform().parent()) {
                eng::GameObject* guide =
                    eng::TemplateLoader::Instantiate(scene(), kNoviceGuide, parent);
                guide->transform().SetLocalScale({1, 1, 1});
                // The guide is instantiated directly instead of through the root's showWindow, so
                // its OnShow is called by hand, as for the title bar.
                if (auto* w = guide->GetComponent<UIWindow>()) w->OnShow();
            }
        } else {
            Logs::Log("no window yet", kNoviceGuide);
        }
    }
    ShowShopBadge();
    UserData::updateDailyGemReward();
    BattleHooks::RecordTaskCount(0, 1);
    Open(hooks().showAllTaskState, "GameMainWindow.showAllTaskState");
    // The tutorial is checked when the delay has run out, not now, so a player who finishes it in
    // the meantime still gets the tip.
    InvokeFunc::AddInvokeFunc(kAdTipDelay, [] {
        if (!TutorialStep::Running(GameData::getNoviceGuideID()))
            Open(hooks().openAdTip, "GameMainWindow.openAdTip");
    });
    Open(hooks().payOwedWheelPrize, "GameMainWindow.payOwedWheelPrize");
    Open(hooks().payOwedBossReward, "GameMainWindow.payOwedBossReward");
    Open(hooks().openOffline, "GameMainWindow.openOffline");
}

void GameMainWindow::OnClose() {
    GameEvent::Unregister(GameEvent::EvnetKey::QuestEvent, wndName);
    GameEvent::Unregister(GameEvent::EvnetKey::CoinEvent, wndName);
    // The id is -1 while no badge update is pending, hence the test. A pending one is cancelled
    // with the window.
    if (m_shopBadgeInvoke >= 0) InvokeFunc::RemoveInvokeFunc(m_shopBadgeInvoke);
    m_shopBadgeInvoke = -1;
    if (TitleButtonPanel* p = titlePanel.Get()) scene().Destroy(&p->gameObject());
}

void GameMainWindow::Update(float) {
    UpdateLootTimesTimer();
}

void GameMainWindow::OnApplicationPause(bool paused) {
    // Coming back from a pause is handled like a fresh start: the same offline hook runs as at the
    // end of OnShow.
    if (!paused) Open(hooks().openOffline, "GameMainWindow.openOffline");
}

// Below kRankLevel the label is emptied, matching callRank, which then refuses to open the
// leaderboard.
void GameMainWindow::UpdateRank() {
    std::string text;
    if (GameData::getMaxDefenderId() >= kRankLevel)
        text = std::to_string(GameData::GetRefreshUserOrder());
    SetText(labelRank, text);
}

// Counts the reasons for the badge instead of switching it directly. After two calls with true the
// count is 2; one call with false leaves 1 and the badge on, and a second brings it to 0 and hides
// it. Each true therefore needs its own false.
void GameMainWindow::UpdateQuest(bool showBadge) {
    if (showBadge) {
        stateNum += 1;
        SetActive(badgeQuest, true);
    } else {
        stateNum -= 1;
        if (stateNum <= 0) SetActive(badgeQuest, false);
    }
}

void GameMainWindow::UpdateWheel() {
    SetActive(badgeWheel, GameData::getWheelNumberOfFree() > 0);
}

void GameMainWindow::UpdateShop(bool showBadge) {
    SetActive(badgeShop, showBadge);
}

// The badge is on when the shop row for the best defender level offers at least one "AD" entry and
// the time of the next shop video has come. Without tables, or without a row for that level, it is
// off.
void GameMainWindow::ShowShopBadge() {
    const ShopSortMeta* row = MetaManager::IsLoaded()
                                  ? MetaManager::shopSortMetas().find(GameData::getMaxDefenderId())
                                  : nullptr;
    bool show = false;
    if (row) {
        const bool videoReady = TimeUtil::GetCurrentTime() >= double(GameData::getShopAdsTime());
        // At most the first eight entries count, and fewer when the row is shorter.
        const size_t n = std::min<size_t>(8, row->MAX.size());
        for (size_t i = 0; i < n && !show; ++i) show = row->MAX[i] == "AD" && videoReady;
    }
    UpdateShop(show);
}

// Sets the badge for now and plans one more check for when the next video is due. Call it again
// after that time changes: the earlier check is removed, so only one is pending.
void GameMainWindow::OpenShopAdsTimes() {
    ShowShopBadge();
    const double wait =
        std::max(0.0, double(GameData::getShopAdsTime()) - TimeUtil::GetCurrentTime());
    if (m_shopBadgeInvoke >= 0) InvokeFunc::RemoveInvokeFunc(m_shopBadgeInvoke);
    eng::Handle<GameMainWindow> self(this);
    // Rounding down and adding 1 lands after the due time: a wait of 12.4 becomes 13. When the
    // time has already passed, the wait is 0 and the check comes after 1.
    m_shopBadgeInvoke = InvokeFunc::AddInvokeFunc(float(std::floor(wait)) + 1, [self] {
        if (GameMainWindow* w = self.Get()) {
            // This call has now been used up; clearing the id keeps OnClose and OpenShopAdsTimes
            // from removing it again.
            w->m_shopBadgeInvoke = -1;
            w->ShowShopBadge();
        }
    });
}

void GameMainWindow::UpdateLevel() {
    UpdateBuyButton();
    const int level = GameData::getLevel();
    // The neighbours are held within the level range: level 1 shows 1, 1, 2, and at the highest
    // level the last two numbers are equal.
    SetText(labelLevelBefore, std::to_string(std::max(1, level - 1)));
    SetText(labelLevelCurrent, std::to_string(level));
    SetText(labelLevelNext, std::to_string(std::min(GameConstance::maxLevel, level + 1)));
    const LevelMeta* meta = MetaManager::IsLoaded() ? GameData::getLevelMeta() : nullptr;
    // Without level data the wave reads like "3/?".
    SetText(labelWave, std::to_string(GameData::getWave()) + "/" +
                           (meta ? std::to_string(meta->waveCount) : std::string("?")));
}

int GameMainWindow::BuyButtonDefenderId() {
    if (!MetaManager::IsLoaded()) return 0;
    const BuyButtonMeta* row = MetaManager::buyButtonMetas().find(GameData::getMaxDefenderId());
    return row ? row->button : 0;
}

// Price, icon and tier mark all come from the one level BuyButtonDefenderId gives, which is also
// what callBuyDefender buys, so the button shows what a tap orders.
void GameMainWindow::UpdateBuyButton() {
    const int n = BuyButtonDefenderId();
    const DefenderMeta* meta = n > 0 ? MetaManager::defenderMetas().find(n) : nullptr;
    if (!meta) return;  // no tables in this run: the button keeps its layout
    const BigInteger& price = ShopPrice::GetDefenderBuyPrice(n);
    SetText(labelBuyDefender, StringTools::BigintToFormatString(price));
    // The disabled look is for too few coins only; having exactly the price leaves it off.
    SetActive(disBuyDefender, GameData::getCoin() < price);
    // Runs on every coin change: the icon's name is built only when the defender changed.
    constexpr std::string_view folder = "DefenderHead/";
    eng::Image* icon = iconBuyDefender.Get();
    // Equal length, the right start and the right end together mean the whole name matches,
    // without building a string. For a head of 2 letters the length must be 13 + 2 = 15.
    if (icon && !(icon->sprite.size() == folder.size() + meta->head.size() &&
                  icon->sprite.starts_with(folder) && icon->sprite.ends_with(meta->head)))
        icon->sprite = std::string(folder) + meta->head;
    // The mark is made on the first run that has an icon and then reused; its level is set only
    // when it differs.
    if (TierMark* mark = buyTierMark.Get()) {
        if (mark->level() != n) mark->SetLevel(n);
    } else if (icon) {
        buyTierMark = TierMark::OnPicture(icon->gameObject(), n);
    }
}

void GameMainWindow::SetFrenzySlider(float t) {
    eng::Text* label = labelFrenzy.Get();
    if (!label) return;
    // A negative time hides the label; 0 still shows it.
    label->gameObject().SetActive(t >= 0);
    if (t >= 0) label->text = TimeUtil::FormatRemainTimeSimple(t, true, false);
}

// looptimesTime says whether a countdown is being shown. It starts as true, so the first call
// either shows the time left or finds none and switches to the idle look. From then on the early
// return makes the call from Update do nothing until RestartLootTimer sets the flag again.
void GameMainWindow::UpdateLootTimesTimer() {
    if (!looptimesTime) return;
    const int r = UserData::getUserLootTimes();
    if (r <= 0) {
        looptimesTime = false;
        // Reduced motion leaves out only the shaking; the label below changes either way.
        if (eng::Transform* button = lootTimesTimer && !PlayerSettings::getReducedMotion()
                                         ? lootTimesTimer->transform().parent()
                                         : nullptr)
            eng::TransformTweens::ShakeScale(*button, {0.12f, 0.12f, 0.12f}, 0.6f, 10, 90, true)
                .SetLoops(-1);
        // No period runs: the button shows what a tap brings, not a countdown at 0.
        SetText(lootTimesTimer,
                "+" + TimeUtil::FormatRemainTimeSimple(float(UserData::lootPeriod), false, false));
        return;
    }
    SetText(lootTimesTimer, TimeUtil::FormatRemainTimeSimple(float(r), false, false));
}

void GameMainWindow::RestartLootTimer() {
    // Set before the update at the end, which would otherwise return at once and leave the idle
    // label in place.
    looptimesTime = true;
    if (eng::Transform* button = lootTimesTimer ? lootTimesTimer->transform().parent() : nullptr) {
        // The shake is stopped first, then the scale reset: stopping may leave the button at an
        // in-between size, and a running shake would overwrite the reset.
        eng::TransformTweens::Kill(*button);
        button->SetLocalScale({1, 1, 1});
    }
    UpdateLootTimesTimer();
}

void GameMainWindow::callSetting() {
    SetWindow::Show();
}

void GameMainWindow::callRank() {
    if (GameData::getMaxDefenderId() >= kRankLevel) {
        Open(hooks().openLeaderBoard, "GameMainWindow.openLeaderBoard");
    } else {
        // The tip puts the needed level, 7, into the localized text.
        TipWindow::Show(StringTools::Format(GameLocalizationWrap::Get("LockRank"),
                                            {std::to_string(kRankLevel)}));
    }
}

void GameMainWindow::callQuest() {
    Open(hooks().openQuest, "GameMainWindow.openQuest");
}

void GameMainWindow::callWheel() {
    Open(hooks().openWheel, "GameMainWindow.openWheel");
}

void GameMainWindow::callFrenzy() {
    Open(hooks().openFrenzy, "GameMainWindow.openFrenzy");
}

void GameMainWindow::callShop() {
    Open(hooks().openShop, "GameMainWindow.openShop");
}

void GameMainWindow::callBuyDefender() {
    // A running tutorial moves on with every quick purchase (its window follows the step).
    if (TutorialStep::Running(GameData::getNoviceGuideID())) GameData::changeNoviceGuideID();
    const int n = BuyButtonDefenderId();
    // 0 means that the tables are not loaded or have no row for the best level; nothing is bought
    // then.
    if (n <= 0) {
        Logs::Log("quick-buy without tables");
        return;
    }
    DefenderManager::BuyDefender(n, true);
}

// Asks first, then plays the video, and adds the loot time in the callback given to it. That time
// is added even when the window has gone by then; the handle decides only whether there is a
// display to restart.
void GameMainWindow::ShowLootx3() {
    eng::Handle<GameMainWindow> self(this);
    DialogWindow::Show(
        GameLocalizationWrap::Get("Loot3Tip"),
        [self] {
            ADWrap::ShowVideo(
                [self] {
                    UserData::addUserLootTimes();
                    if (GameMainWindow* w = self.Get()) w->RestartLootTimer();
                },
                "lootx3");
        },
        UITools::NullCallback);
}
