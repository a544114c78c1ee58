/*
 * Publishes the fields of four main-screen types in the component registry, so that templates can
 * fill them by name. Each block ties a type name to its members, and each key repeats the member's
 * own name. The aliases only shorten the member pointers and play no part in the keys. The
 * compiler checks the pointers but not the strings, so a misspelt key is not caught by the build.
 */
#include "game/ui/RegisterMainScreen.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BossWarningWindow.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/GameResultWindow.h"
#include "game/ui/TitleButtonPanel.h"

void RegisterMainScreenComponents() {
    auto& reg = eng::ComponentRegistry::Instance();
    using M = GameMainWindow;
    // Adding a reference to this window takes two steps, the member in the class and a line here;
    // without the line a template has no key for it.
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
    // BossWarningWindow has just two bindings, so it goes without an alias.
    reg.Define<BossWarningWindow>("BossWarningWindow")
        .Field("FrameImage", &BossWarningWindow::FrameImage)
        .Field("Clear", &BossWarningWindow::Clear);
}
