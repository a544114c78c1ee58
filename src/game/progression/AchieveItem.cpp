#include "game/progression/AchieveItem.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameEvent.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/TaskManager.h"
#include "game/progression/TaskWindow.h"
#include "game/state/GameData.h"
#include "game/state/PlayerSettings.h"

void AchieveItem::ReceiveReward() {
    if (!m_ready || m_claimed) return;
    m_claimed = true;
    GameEvent::Dispatch(GameEvent::EvnetKey::QuestEvent);
    // The claimed level and its gems are saved as one step; refused, the window closes and
    // the level stays to be claimed.
    if (!GameData::SaveAsOneStep([this] {
            ClaimWindow::Show(RewardType::Gem, rewardNum, "", ClaimAdTimes);
            TaskManager::SetAchieveState(key);
        })) {
        m_claimed = false;
        GameEvent::Dispatch(GameEvent::EvnetKey::QuestEvent);
        return;
    }
    if (TaskWindow* w = TaskWindow::Instance()) w->RefreshArchieve();
    // The refresh may have given this row the level's next target, glowing already.
    if (m_claimed) StopEffect();
    SDKUtilsWrap::SdkLogEvent("AchieveReward");
}

void AchieveItem::LateUpdate(float dt) {
    TaskItem::LateUpdate(dt);
    if (!m_effect || PlayerSettings::getReducedMotion()) return;
    if (eng::GameObject* fx = ButtonEffect.Get())
        fx->transform().SetLocalRotationZ(fx->transform().localRotationZ() - dt * EffectSpeed);
}
