/*
 * Offers a drop of defenders, paid for with a video or with gems. The player's highest defender id
 * selects the table row that names the defender given, and both buttons end in CreateDefender,
 * which adds the defenders and starts the closing animation. The gem path wraps that call and the
 * charge in one saved step. However the window closes, OnClose sends the drone away.
 */
#include "game/progression/DroneWindow.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/DroneAI.h"
#include "game/battle/TierMark.h"
#include "game/core/Logs.h"
#include "game/platform/ADWrap.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"
#include "game/ui/TitleButtonPanel.h"

DroneWindow* DroneWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    DroneWindow* w = root->createInstance<DroneWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<DroneWindow>(w);
}

int DroneWindow::RewardId() {
    // Looked up afresh on each call, so the picture and the drop follow the current highest id; 0
    // means there is no row, and callers treat it as no reward.
    const DroneRewardsMeta* row =
        MetaManager::droneRewardsMetas().find(GameData::getMaxDefenderId());
    return row ? row->reward : 0;
}

void DroneWindow::OnCreate() {
    // Kept before OnShow first replaces the sprite, as the picture to fall back on when no
    // defender can be shown.
    if (eng::Image* icon = rewardIcon.Get()) m_builtIcon = icon->sprite;
    eng::Handle<DroneWindow> self(this);
    UITools::setOnClick(btnFree.Get(), [self] {
        DroneWindow* w = self.Get();
        if (!w || w->closing || w->closed()) return;
        WindowOpening<DroneWindow> opening(w);
        ADWrap::ShowVideo(
            [opening] {
                // A video may end after the window has closed: the handle is tested here, and
                // CreateDefender checks the closing state again, so nothing is dropped then.
                if (DroneWindow* open = opening.Get()) open->CreateDefender();
            },
            "droneDefender");
    });
    UITools::setOnClick(btnDim.Get(), [self] {
        DroneWindow* w = self.Get();
        if (!w || w->closing || w->closed()) return;
        if (UserData::getUserGem() < GameConstance::DroneDim) return;
        w->DiamondCreate();
    });
    UITools::setOnClick(btnColse.Get(), [self] {
        if (DroneWindow* w = self.Get(); w && !w->closing) w->CloseAnim(nullptr, kCloseAnimTime);
    });
}

void DroneWindow::OnShow() {
    if (TitleButtonPanel* bar = TitleButtonPanel::Instance()) bar->SetCli();
    const int id = RewardId();
    const DefenderMeta* meta = id > 0 ? MetaManager::defenderMetas().find(id) : nullptr;
    if (eng::Image* icon = rewardIcon.Get()) {
        icon->sprite = meta ? "DefenderShop/" + meta->shopIcon : m_builtIcon;
        TierMark::OnPicture(icon->gameObject(), meta ? id : 0);
    }
    if (eng::Text* t = rewardText.Get()) t->text = "x" + std::to_string(kDefenders);
}

void DroneWindow::CreateDefender() {
    if (closing || closed()) return;
    const int id = RewardId();
    DefenderManager* mgr = DefenderManager::Instance();
    if (id <= 0 || !mgr) {
        Logs::Warning("no airdrop to give", GameData::getMaxDefenderId());
    } else {
        for (int i = 0; i < kDefenders; ++i) mgr->AddList(id);
    }
    CloseAnim(nullptr, kCloseAnimTime);
    if (DroneAI* drone = DroneAI::Instance()) drone->outTime += GameConstance::droneNextTime * 2;
}

void DroneWindow::DiamondCreate() {
    // Checked before the step starts, so a full grid costs no gems and leaves the window open.
    if (GameData::getGridEmptyIndex() < 0) {
        BattleHooks::ShowTip("GridNoEmpty");
        return;
    }
    // CreateDefender makes the same check, but its early return would not stop the charge that
    // follows it; this one keeps a second tap during the closing animation from paying again.
    if (closing || closed()) return;
    // The defenders dropped and their gems are saved as one step.
    GameData::SaveAsOneStep([this] {
        CreateDefender();
        UserData::changeUserGem(-GameConstance::DroneDim);
    });
}

void DroneWindow::OnClose() {
    if (DroneAI* drone = DroneAI::Instance()) drone->FlyOut();
    if (Instance() == this) SetInstance(nullptr);
}
