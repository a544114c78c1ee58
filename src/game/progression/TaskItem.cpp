/*
 * Runs one row with a goal: Init fills it and returns it to the unready look, ShowProgress sets
 * the bar and count and opens the claim, and ReceiveReward hands the reward over and removes the
 * row. Init has to come first, since ShowProgress scales the bar by the width Init measured and
 * does not turn the claim look off again. m_ready and m_claimed together decide whether a press
 * does anything, while m_effect lets LateUpdate turn the glow.
 */
#include "game/progression/TaskItem.h"

#include <algorithm>

#include "engine/render/SvgRasterizer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvent.h"
#include "game/core/StringTools.h"
#include "game/platform/SDKUtilsWrap.h"
#include "game/progression/ClaimWindow.h"
#include "game/progression/TaskManager.h"
#include "game/state/GameData.h"
#include "game/state/PlayerSettings.h"
#include "game/ui/UITools.h"

namespace {

eng::GameObject* FirstChild(const eng::Handle<eng::GameObject>& h) {
    eng::GameObject* go = h.Get();
    return go && go->transform().childCount() > 0 ? &go->transform().GetChild(0)->gameObject()
                                                  : nullptr;
}

void SetActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Shows `sprite` on `icon` at the picture's own size; the template's size stays when the
// picture cannot be read.
void ShowAtOwnSize(eng::Image* icon, const std::string& sprite) {
    if (!icon) return;
    icon->sprite = sprite;
    auto* rt = icon->gameObject().GetComponent<eng::RectTransform>();
    const auto file = eng::Resources::Locate(sprite, {".svg", ".png"});
    if (!rt || !file) return;
    try {
        rt->SetSizeDelta(eng::SvgRasterizer::IntrinsicSize(*file));
    } catch (const std::exception&) {
        // Drawing reports unreadable art once; the template's size is kept.
    }
}

// The reward button's "Claim" label, shown while the goal is ready.
eng::GameObject* ClaimLabel(const eng::Handle<eng::GameObject>& reward) {
    eng::GameObject* go = reward.Get();
    eng::Transform* t = go ? go->transform().Find("claim") : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

void TaskItem::Init(const std::string& newKey, const std::string& introduce, RewardType newTp,
                    const BigInteger& newRewardNum, const std::string& taskIconName) {
    // Runs once per row even when Init is called again: a second pass would measure a bar that
    // Init or ShowProgress has already resized, and later fills would scale from the wrong width.
    if (!m_wired) {
        m_wired = true;
        eng::Handle<TaskItem> self(this);
        // The click holds a handle, not a bare pointer, so a press that arrives after the row is
        // gone does nothing.
        UITools::setOnClick(RewardImage.Get(), [self] {
            if (TaskItem* item = self.Get()) item->ReceiveReward();
        });
        if (eng::RectTransform* bar = SliderWidth.Get()) sliderWidth = bar->sizeDelta().x;
    }
    key = newKey;
    tp = newTp;
    rewardNum = newRewardNum;
    m_ready = false;
    m_claimed = false;
    StopEffect();
    if (eng::RectTransform* bar = SliderWidth.Get()) bar->SetSizeDelta({0, bar->sizeDelta().y});
    if (eng::Text* t = Introduce.Get()) t->text = introduce;
    if (tp == RewardType::Gem)
        if (eng::GameObject* go = RewardImage.Get())
            if (auto* img = go->GetComponent<eng::Image>()) img->sprite = "DynamicUI/ty_zs";
    if (eng::Text* t = RewardText.Get())
        t->text = "x" + StringTools::BigintToFormatString(rewardNum);
    if (taskIconName.size() > 1) ShowAtOwnSize(TaskIcon.Get(), "DynamicUI/" + taskIconName);
    SetActive(FirstChild(RewardImage), false);
    SetActive(ClaimLabel(RewardImage), false);
}

void TaskItem::ShowProgress(int currentCount, int count) {
    // The count is capped at the goal, so 25 of 20 reads 20/20; 5 of 20 gives 0.25, a quarter of
    // the full width. A goal of 0 counts as reached, which also avoids dividing by zero.
    const int c = std::min(currentCount, count);
    const float f = count > 0 ? std::clamp(float(c) / float(count), 0.f, 1.f) : 1.f;
    if (eng::Text* t = SliderText.Get())
        t->text = StringTools::Format("{0}/{1}", {std::to_string(c), std::to_string(count)});
    if (eng::RectTransform* bar = SliderWidth.Get())
        bar->SetSizeDelta({f * sliderWidth, bar->sizeDelta().y});
    m_ready = f >= 1;
    if (!m_ready) return;
    SetActive(FirstChild(RewardImage), true);
    SetActive(ClaimLabel(RewardImage), true);
    SetActive(ButtonEffect.Get(), true);
    m_effect = true;
}

void TaskItem::StopEffect() {
    m_effect = false;
    SetActive(ButtonEffect.Get(), false);
}

void TaskItem::LateUpdate(float) {
    if (!m_effect || PlayerSettings::getReducedMotion()) return;
    eng::GameObject* fx = ButtonEffect.Get();
    if (!fx) return;
    eng::Transform& t = fx->transform();
    if (t.childCount() > 0) {
        eng::Transform* a = t.GetChild(0);
        // A fixed step per call, whatever the frame time; the second child turns the other way.
        a->SetLocalRotationZ(a->localRotationZ() + 1);
    }
    if (t.childCount() > 1) {
        eng::Transform* b = t.GetChild(1);
        b->SetLocalRotationZ(b->localRotationZ() - 1);
    }
}

void TaskItem::ReceiveReward() {
    if (!m_ready || m_claimed) return;
    // Set before anything else runs, so a second press during the claim is refused by the check
    // above.
    m_claimed = true;
    GameEvent::Dispatch(GameEvent::EvnetKey::QuestEvent);
    StopEffect();
    // The claim flag and the reward the window now holds are saved as one step; refused,
    // the window closes and the task stays to be claimed.
    if (!GameData::SaveAsOneStep([this] {
            ClaimWindow::Show(tp, rewardNum, "", ClaimAdTimes);
            // FinishTodayTask joins key to the date, so it has to be the index as text, such as
            // "2", for IsTodayTaskFinish(2) to find the flag.
            TaskManager::FinishTodayTask(key);
        })) {
        m_claimed = false;
        GameEvent::Dispatch(GameEvent::EvnetKey::QuestEvent);
        return;
    }
    // Has to follow the saved step, which reads tp, rewardNum and key from this row.
    scene().Destroy(&gameObject());
    SDKUtilsWrap::SdkLogEvent("TaskReward");
}
