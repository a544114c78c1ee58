/*
 * Points four reward picture names at existing art, then enters the reward windows, the shop and
 * the drone in the shared component registry. Each entry pairs the names of a component's parts
 * with the members that hold them. State that a window works out while it is open, such as the
 * offline earnings, is not registered.
 */
#include "game/progression/RegisterRewardWindows.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/DroneAI.h"
#include "game/progression/AdTipWindow.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/DroneWindow.h"
#include "game/progression/FrenzyWindow.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/progression/OfflineWindow.h"
#include "game/progression/ShopItem.h"
#include "game/progression/ShopWindow.h"
#include "game/ui/ScrollViewTool.h"

// Both the aliases and the component entries go into shared tables, so one call covers every
// window of this group.
void RegisterRewardWindowComponents() {
    // Reward icons the windows name, drawn with the interface and battle art.
    eng::Resources::AddAlias("DynamicUI/ls_jl", "art/ui/coin");
    eng::Resources::AddAlias("DynamicUI/ty_zs", "art/ui/main_gem");
    // The frenzy and drone rewards borrow battle art, unlike the two aliases above, which use
    // interface art.
    eng::Resources::AddAlias("WheelUI/speedup", "art/battle/frenzy");
    eng::Resources::AddAlias("WheelUI/drone", "art/battle/drone");

    auto& reg = eng::ComponentRegistry::Instance();
    using C = ClaimWindow;
    reg.Define<ClaimWindow>("ClaimWindow")
        .Field("RewardImage", &C::RewardImage)
        .Field("RewardNum", &C::RewardNum)
        .Field("ClaimButton", &C::ClaimButton)
        .Field("CloseButton", &C::CloseButton)
        .Field("AdButton", &C::AdButton)
        .Field("AdLabel", &C::AdLabel)
        .Field("bg", &C::bg)
        .Field("bg01", &C::bg01)
        .Field("bg02", &C::bg02)
        .Field("adTimes", &C::adTimes);
    // The key "callSetting" belongs to the member callSetting_; the underscore keeps the handle
    // apart from the static method ShopWindow::callSetting.
    reg.Define<ShopWindow>("ShopWindow")
        .Field("labelCoin", &ShopWindow::labelCoin)
        .Field("labelGem", &ShopWindow::labelGem)
        .Field("svt", &ShopWindow::svt)
        .Field("btnClose", &ShopWindow::btnClose)
        .Field("callSetting", &ShopWindow::callSetting_);
    // No fields are listed because ShopItem::FindParts looks the row's parts up by object name.
    // ShopWindow::BindItem adds the component to a row that lacks it.
    reg.Define<ShopItem>("ShopItem");
    using O = OfflineWindow;
    // Earnings, awaySeconds and collecting are left out: OnShow sets all three at each opening.
    reg.Define<OfflineWindow>("OfflineWindow")
        .Field("btnClose", &O::btnClose)
        .Field("btnFree", &O::btnFree)
        .Field("btnDim", &O::btnDim)
        .Field("moneyText", &O::moneyText);
    using F = FrenzyWindow;
    reg.Define<FrenzyWindow>("FrenzyWindow")
        .Field("btnClose", &F::btnClose)
        .Field("btnAdvertisingFrenzy", &F::btnAdvertisingFrenzy)
        .Field("btnDiamnodFrenzy", &F::btnDiamnodFrenzy)
        .Field("frenzySlider", &F::frenzySlider)
        .Field("Btntext", &F::Btntext)
        .Field("text", &F::text);
    reg.Define<DroneWindow>("DroneWindow")
        .Field("btnFree", &DroneWindow::btnFree)
        .Field("btnDim", &DroneWindow::btnDim)
        .Field("btnColse", &DroneWindow::btnColse)
        .Field("rewardIcon", &DroneWindow::rewardIcon)
        .Field("rewardText", &DroneWindow::rewardText);
    using N = NewDefenderShowWindow;
    // "ClalmButton" follows the member's spelling; the string is the key, so it cannot be
    // corrected on its own without changing that key.
    reg.Define<NewDefenderShowWindow>("NewDefenderShowWindow")
        .Field("CloseButton", &N::CloseButton)
        .Field("ClalmButton", &N::ClalmButton)
        .Field("AdButton", &N::AdButton)
        .Field("CurrentLv", &N::CurrentLv)
        .Field("RewardCoinText", &N::RewardCoinText)
        .Field("CurrentDerPosition", &N::CurrentDerPosition)
        .Field("NextDefPosition", &N::NextDefPosition)
        .Field("gemIcon", &N::gemIcon)
        .Field("gemText", &N::gemText);
    reg.Define<AdTipWindow>("AdTipWindow")
        .Field("btnAd", &AdTipWindow::btnAd)
        .Field("btnClose", &AdTipWindow::btnClose);
    // The drone itself is a battle component, registered here beside the window that offers it.
    reg.Define<DroneAI>("DroneAI")
        .Field("anim", &DroneAI::anim)
        .Field("btnDrone", &DroneAI::btnDrone);
}
