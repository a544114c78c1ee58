#include "game/ui/RegisterMainScreen.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/GamePlay.h"
#include "game/core/Logs.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/ui/BossWarningWindow.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/GameResultWindow.h"
#include "game/ui/TitleButtonPanel.h"

void RegisterMainScreenComponents() {
    auto& reg = eng::ComponentRegistry::Instance();
    using M = GameMainWindow;
    reg.Define<GameMainWindow>("GameMainWindow")
        .Field("labelRank", &M::labelRank)
        .Field("badgeQuest", &M::badgeQuest)
        .Field("badgeWheel", &M::badgeWheel)
        .Field("badgeShop", &M::badgeShop)
        .Field("labelBuyDefender", &M::labelBuyDefender)
        .Field("iconBuyDefender", &M::iconBuyDefender)
        .Field("disBuyDefender", &M::disBuyDefender)
        .Field("labelLevelBefore", &M::labelLevelBefore)
        .Field("labelLevelCurrent", &M::labelLevelCurrent)
        .Field("labelLevelNext", &M::labelLevelNext)
        .Field("labelWave", &M::labelWave)
        .Field("labelFrenzy", &M::labelFrenzy)
        .Field("spDrone", &M::spDrone)
        .Field("spTrash", &M::spTrash)
        .Field("lootTimesTimer", &M::lootTimesTimer)
        .Field("buttons", &M::buttons);
    using T = TitleButtonPanel;
    reg.Define<TitleButtonPanel>("TitleButtonPanel")
        .Field("Text_Coin", &T::Text_Coin)
        .Field("Text_Gem", &T::Text_Gem)
        .Field("spCoin", &T::spCoin)
        .Field("spGem", &T::spGem)
        .Field("animCoin", &T::animCoin)
        .Field("animGem", &T::animGem)
        .Field("btnSet", &T::btnSet)
        .Field("btnAdCoin", &T::btnAdCoin);
    using R = GameResultWindow;
    reg.Define<GameResultWindow>("GameResultWindow")
        .Field("spSuccess", &R::spSuccess)
        .Field("spFail", &R::spFail)
        .Field("bossSuccess", &R::bossSuccess)
        .Field("bossFail", &R::bossFail)
        .Field("spBoss", &R::spBoss)
        .Field("labelCoin", &R::labelCoin)
        .Field("labelTimer", &R::labelTimer)
        .Field("btnAd", &R::btnAd)
        .Field("labelAd", &R::labelAd)
        .Field("btnAdRetry", &R::btnAdRetry)
        .Field("labelHint", &R::labelHint)
        .Field("coinRow", &R::coinRow);
    reg.Define<BossWarningWindow>("BossWarningWindow")
        .Field("FrameImage", &BossWarningWindow::FrameImage)
        .Field("Clear", &BossWarningWindow::Clear);
}

void InstallMainScreenHooks() {
    GamePlay::Hooks& gp = GamePlay::hooks();
    gp.showGameResult = [](int type, const std::string& coin, std::function<void()> onClosed) {
        if (GameResultWindow* w = GameResultWindow::Show(type, coin)) {
            w->AddOnCloseFunc(std::move(onClosed));
        } else {
            Logs::Warning("no interface for the wave result", type);
            if (onClosed) onClosed();
        }
    };
    gp.showBossWarning = [] { BossWarningWindow::Show(); };
    gp.updateLevel = [] {
        if (GameMainWindow* w = GameMainWindow::Instance()) w->UpdateLevel();
    };
    BattleHooks& bh = BattleHooks::Get();
    bh.setFrenzySlider = [](float seconds) {
        if (GameMainWindow* w = GameMainWindow::Instance()) w->SetFrenzySlider(seconds);
    };
    bh.showShopBadge = [] {
        if (GameMainWindow* w = GameMainWindow::Instance()) w->ShowShopBadge();
    };
    bh.fingerLayer = []() -> eng::Transform* {
        GameMainWindow* w = GameMainWindow::Instance();
        return w ? &w->transform() : nullptr;
    };
    GameData::hooks().refreshRank = [] {
        if (GameMainWindow* w = GameMainWindow::Instance()) w->UpdateRank();
    };
    UserData::hooks().playDailyGemAnimation = [] {
        if (TitleButtonPanel* p = TitleButtonPanel::Instance()) p->ShowGemAnim();
    };
}
