#pragma once
// The main screen: the window that stays open over the battlefield for the whole run,
// opened once by the start screen. Its top holds the title bar (created with it) with the
// level and wave plate under it, the sides the feature buttons with their badges and
// timers, the bottom the shop and the quick-buy button; the middle is left clear so the
// battlefield drawn below shows through. Showing it starts the battle.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/BigInteger.h"
#include "game/ui/UIWindowOf.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class TierMark;
class TitleButtonPanel;

class GameMainWindow : public UIWindowOf<GameMainWindow> {
  public:
    static constexpr const char* kName = "GameMainWindow";
    static constexpr const char* kTitlePanel = "UI/TitleButtonPanel";
    static constexpr const char* kNoviceGuide = "UI/NoviceGuideWindow";
    // Best defender level from which the rank is shown and the leaderboard opens.
    static constexpr int kRankLevel = 7;
    // Best defender level above which the triple-loot offer appears.
    static constexpr int kLootLevel = 30;
    static constexpr float kAdTipDelay = 300;

    // Windows and services that come with other parts of the game. Until an owner sets
    // one, its button logs the request and does nothing else.
    struct Hooks {
        std::function<void()> openShop, openWheel, openQuest, openLeaderBoard, openFrenzy;
        std::function<void()> openOffline, openAdTip;
        // Announces the daily tasks and achievements that are ready to the quest badge.
        std::function<void()> showAllTaskState;
        // The claim window for a coin reward with its video multiplier; without it the
        // coins are paid at once with the title bar's fly-in.
        std::function<void(const BigInteger& coin, int adTimes)> claimCoin;
        // Pays the prize of a wheel spin that an earlier run left unsettled.
        std::function<void()> payOwedWheelPrize;
        // Pays the boss reward that an earlier run ended before taking.
        std::function<void()> payOwedBossReward;
    };
    static Hooks& hooks();

    eng::Handle<eng::Text> labelRank;
    eng::Handle<eng::GameObject> badgeQuest, badgeWheel, badgeShop;
    eng::Handle<eng::Text> labelBuyDefender;
    eng::Handle<eng::Image> iconBuyDefender;
    // The colour-blind tier badge on that icon.
    eng::Handle<TierMark> buyTierMark;
    eng::Handle<eng::GameObject> disBuyDefender;
    eng::Handle<eng::Text> labelLevelBefore, labelLevelCurrent, labelLevelNext, labelWave;
    eng::Handle<eng::Text> labelFrenzy;
    eng::Handle<eng::GameObject> spDrone, spTrash;
    eng::Handle<eng::Text> lootTimesTimer;
    // The buttons; each calls the operation its object is named after.
    std::vector<eng::Handle<eng::GameObject>> buttons;
    int stateNum = 0;
    bool looptimesTime = true;
    eng::Handle<TitleButtonPanel> titlePanel;

    static GameMainWindow* Show();

    void OnShow() override;
    void OnClose() override;
    void Update(float dt) override;
    void OnApplicationPause(bool paused) override;
    const char* TypeName() const override { return "GameMainWindow"; }
    int DrawLayer() const override { return kLayerScreen; }

    void UpdateRank();
    void UpdateQuest(bool showBadge);
    void UpdateWheel();
    void UpdateShop(bool showBadge);
    void ShowShopBadge();
    void OpenShopAdsTimes();
    void UpdateLevel();
    void UpdateBuyButton();
    void SetFrenzySlider(float t);
    void UpdateLootTimesTimer();

    // The buttons: each is the object of the same name in the layout.
    void callSetting();
    void callRank();
    void callQuest();
    void callWheel();
    void callFrenzy();
    void callShop();
    void callBuyDefender();
    void ShowLootx3();

    // The defender level the quick-buy button sells (0 when the tables are not loaded).
    static int BuyButtonDefenderId();

  private:
    void WireButtons();
    // Restarts the loot timer display after a new period was bought.
    void RestartLootTimer();
    int m_shopBadgeInvoke = -1;
};
