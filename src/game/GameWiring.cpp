/*
 * Connects the game's modules by filling their hook tables with small functions that open windows,
 * start sounds or call managers. WireGame is the only entry point: it sets the error sink, then
 * runs one wiring function per area. Nothing is shown or played while wiring; a window or manager
 * is looked up when its hook fires, so it may be created or closed at any time after. Hooks that
 * need an open window or a live manager do nothing when there is none.
 */
#include "game/GameWiring.h"

#include "engine/storage/PrefStore.h"
#include "game/audio/GameBGMS.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/DroneAI.h"
#include "game/battle/GamePlay.h"
#include "game/core/AppMain.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/Logs.h"
#include "game/platform/ADWrap.h"
#include "game/platform/LocalNotificationWrap.h"
#include "game/platform/PlatformSetup.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/progression/AdTipWindow.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/DroneWindow.h"
#include "game/progression/FrenzyWindow.h"
#include "game/progression/LeaderBoardWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/NoviceGuideWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ShopWindow.h"
#include "game/progression/TaskManager.h"
#include "game/progression/TaskWindow.h"
#include "game/progression/WheelWindow.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/ui/BossWarningWindow.h"
#include "game/ui/CoinsAnim.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/GameResultWindow.h"
#include "game/ui/PreloadWindow.h"
#include "game/ui/SaveTroubleWindow.h"
#include "game/ui/TipWindow.h"
#include "game/ui/TitleButtonPanel.h"

namespace {

// The main screen when it is open; each call that needs it does nothing without it.
template <class F>
void OnMainWindow(F&& f) {
    if (GameMainWindow* w = GameMainWindow::Instance()) f(*w);
}

void WireAppMain() {
    // Bound by reference: the assignments must land in AppMain's own table, and a copy would be
    // lost on return.
    AppMain::Hooks& h = AppMain::hooks();
    h.createAds = PlatformCreateAds;
    h.initSound = [] { SoundManager::Init(); };
    h.startMenuMusic = [] { SoundManager::playBGM(GameBGMS::Menu); };
    h.showStartScreen = [] { PreloadWindow::Show(); };
    h.setOfflineTime = [] { GameData::setOfflineTime(); };
    h.sendReminder = PlatformSendReminder;
    h.adsPause = [](bool paused) { ADWrap::OnApplicationPause(paused); };
    // Leaving the game is a quiet moment: fold the save's log into the file.
    h.flushSave = [] { eng::PrefStore::Current().Checkpoint(); };
    h.cancelReminders = [] { LocalNotificationWrap::CancelAllNotifications(); };
    h.watchSave = [] { SaveTroubleWindow::Watch(); };
}

void WireState() {
    GameData::Hooks& g = GameData::hooks();
    g.showBossWarning = [] { BossWarningWindow::Show(); };
    // The number the caller passes is dropped here; the request carries no defender.
    g.showNewDefender = [](int) { NewDefenderShowWindow::Request(); };
    g.refreshRank = [] { OnMainWindow([](GameMainWindow& w) { w.UpdateRank(); }); };
    // The step number is ignored too: whichever step is reported, an open guide window gets the
    // same start() call, and without one the step passes silently.
    g.showNoviceGuideStep = [](int) {
        if (NoviceGuideWindow* w = NoviceGuideWindow::Instance()) w->start();
    };
    g.logEvent = [](const std::string& name, const std::map<std::string, std::string>& params) {
        // The parameters are rebuilt from the map's range, so they arrive in ascending key order
        // with no key twice.
        SDKUtilsWrap::SdkLogEvent(name, SDKUtilsWrap::Params(params.begin(), params.end()));
    };
    g.saveRefused = [] {
        if (DefenderManager* m = DefenderManager::Instance()) m->SyncWithSave();
    };

    UserData::Hooks& u = UserData::hooks();
    u.playDailyGemAnimation = [] {
        if (TitleButtonPanel* p = TitleButtonPanel::Instance()) p->ShowGemAnim();
    };
}

void WirePlatform() {
    ADWrap::Hooks& a = ADWrap::hooks();
    a.showNoAdsDialog = [](const std::string& msg, const Callbacks::Callback& okFunc,
                           const Callbacks::Callback& cancelFunc) {
        DialogWindow::Show(msg, okFunc, cancelFunc);
    };
    // Every rewarded video counts for the daily video task, whichever offer showed it.
    a.onVideoRewarded = [] { TaskManager::RecordTaskCount(TaskManager::VideoTask, 1); };
}

void WireBattle() {
    GamePlay::Hooks& gp = GamePlay::hooks();
    // The function itself is assigned, with no lambda between, so its parameters must stay
    // compatible with the hook's.
    gp.showGameResult = GameResultWindow::Request;
    gp.updateLevel = [] { OnMainWindow([](GameMainWindow& w) { w.UpdateLevel(); }); };

    BattleHooks& b = BattleHooks::Get();
    // Battle code passes a localization key, not finished text; it is looked up each time the tip
    // is shown.
    b.showTip = [](const std::string& key) { TipWindow::Show(GameLocalizationWrap::Get(key)); };
    // The task travels as a plain int, so the caller's numbers must agree with TaskManager's; the
    // compiler can't catch a mismatch.
    b.recordTaskCount = [](int task, int n) { TaskManager::RecordTaskCount(task, n); };
    b.recordArchieveCount = [](int lv, int n) { TaskManager::RecordArchieveCount(lv, n); };
    b.showShopBadge = [] { OnMainWindow([](GameMainWindow& w) { w.ShowShopBadge(); }); };
    b.setFrenzySlider = [](float seconds) {
        OnMainWindow([seconds](GameMainWindow& w) { w.SetFrenzySlider(seconds); });
    };
    // The same call is wired into AppMain's table above, so a change to how offline time is set
    // may concern both.
    b.setOfflineTime = [] { GameData::setOfflineTime(); };
    b.showCoinText = [](const BigInteger& amount, eng::Vec3 screen, bool boss) {
        // The inner lambda borrows the amount, position and flag by reference. That holds because
        // OnMainWindow runs it before returning; kept for later, it would refer to arguments that
        // are gone.
        OnMainWindow(
            [&](GameMainWindow& w) { CoinsAnim::Pop(w.transform(), amount, screen, boss); });
    };
    // Gives null while the main screen is not open, so callers must check the result each time.
    b.fingerLayer = []() -> eng::Transform* {
        GameMainWindow* w = GameMainWindow::Instance();
        return w ? &w->transform() : nullptr;
    };
    b.forEachEnemy = GamePlay::ForEachEnemy;

    DroneAI::Hooks& d = DroneAI::hooks();
    d.openDroneWindow = [] { DroneWindow::Show(); };
}

void WireMainScreen() {
    GameMainWindow::Hooks& m = GameMainWindow::hooks();
    m.openShop = [] { ShopWindow::Show(); };
    m.openWheel = [] { WheelWindow::Show(); };
    m.openQuest = [] { TaskWindow::Show(); };
    m.openLeaderBoard = [] { LeaderBoardWindow::Show(); };
    m.openFrenzy = [] { FrenzyWindow::Show(); };
    m.openOffline = [] { OfflineWindow::Request(); };
    m.openAdTip = [] { AdTipWindow::Request(); };
    m.payOwedWheelPrize = [] { WheelWindow::RequestOwedPrize(); };
    m.payOwedBossReward = [] { ClaimWindow::RequestOwedBossReward(); };
    m.showAllTaskState = [] { TaskManager::ShowAllTaskState(); };
    // The reward type is fixed to Coin here; the caller chooses just the amount and adTimes.
    m.claimCoin = [](const BigInteger& coin, int adTimes) {
        ClaimWindow::Show(RewardType::Coin, coin, "", adTimes);
    };
}

void WireProgression() {
    ClaimWindow::Hooks& c = ClaimWindow::hooks();
    // A claim while the wheel is open draws its next six prizes.
    c.onRewardTaken = [] {
        if (WheelWindow* w = WheelWindow::Instance()) w->ShowAward();
    };
}

}  // namespace

void WireGame() {
    // Set before the wiring, so that an error logged during it already has somewhere to go. The
    // wiring functions fill separate tables, so their order among themselves does not matter.
    Logs::setErrorSink(
        [](const std::string& text) { SDKUtilsWrap::SdkLogError("logerror", text); });
    WireAppMain();
    WireState();
    WirePlatform();
    WireBattle();
    WireMainScreen();
    WireProgression();
}
