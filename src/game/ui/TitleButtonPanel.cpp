/*
 * Runs the bar with the coin and gem counters and the button that offers coins for a video. OnShow
 * records the panel in the run's context and subscribes to the coin and gem events, whose handlers
 * redraw a counter and pulse its icon on a gain; OnDestroy undoes both. The fly-in effects are
 * clones of kept originals. AdCoin chains a dialog, a video and the payout, finding the panel
 * again through Instance() at the end.
 */
#include "game/ui/TitleButtonPanel.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Context.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/StringTools.h"
#include "game/platform/ADWrap.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/ui/DialogWindow.h"
#include "game/ui/EnterCloseAnim.h"
#include "game/ui/FullAmountHint.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/UIRoot.h"
#include "game/ui/UITools.h"

namespace {
struct TitlePanelState {
    eng::Handle<TitleButtonPanel> instance;
};
TitlePanelState& S() {
    return eng::Context::Current().Get<TitlePanelState>();
}

// Swells the icon twice, the way a counter says "more".
void Pulse(eng::GameObject* icon) {
    if (!icon) return;
    eng::Transform& t = icon->transform();
    // Ends tweens still running on the icon, so a quick second gain does not leave two of them
    // driving one scale. The earlier pulse is found through the target set on the sequence below.
    eng::Tweens::KillTweensOf(icon, true);
    eng::Sequence seq = eng::Tweens::MakeSequence();
    seq.Append(eng::TransformTweens::Scale(t, TitleButtonPanel::kPulseScale,
                                           TitleButtonPanel::kPulseTime)
                   .SetEase(eng::Ease::InOutSine))
        .Append(eng::TransformTweens::Scale(t, 1.f, TitleButtonPanel::kPulseTime)
                    .SetEase(eng::Ease::InOutSine));
    seq.SetLoops(2).SetTarget(icon);
}
}  // namespace

TitleButtonPanel* TitleButtonPanel::Instance() {
    return S().instance.Get();
}

void TitleButtonPanel::OnShow() {
    S().instance = this;
    if (eng::Transform* plate = transform().Find("bar/coinPlate"))
        FullAmountHint::Attach(plate->gameObject(), [] { return GameData::getCoin(); });
    eng::Handle<TitleButtonPanel> self(this);
    GameEvent::Register(
        GameEvent::EvnetKey::CoinEvent, wndName,
        [self](const std::vector<std::any>&) {
            if (TitleButtonPanel* p = self.Get()) p->UpdateCoin();
        },
        true);
    GameEvent::Register(
        GameEvent::EvnetKey::GemEvent, wndName,
        [self](const std::vector<std::any>&) {
            if (TitleButtonPanel* p = self.Get()) p->UpdateGem();
        },
        true);
    UITools::setOnClick(btnAdCoin.Get(), [self] {
        if (TitleButtonPanel* p = self.Get()) p->AdCoin();
    });
    SetCli();
}

void TitleButtonPanel::OnDestroy() {
    GameEvent::Unregister(GameEvent::EvnetKey::CoinEvent, wndName);
    GameEvent::Unregister(GameEvent::EvnetKey::GemEvent, wndName);
    // Leaves the entry alone when a newer panel has already taken it.
    if (S().instance.Get() == this) S().instance = nullptr;
}

void TitleButtonPanel::UpdateCoin() {
    const BigInteger& coin = GameData::getCoin();
    if (eng::Text* t = Text_Coin.Get()) t->text = GameData::getCoinString();
    // A negative oldCoin gives no pulse, as there is no earlier amount to compare with. Going from
    // 100 to 150 pulses; from 150 to 120 changes only the text, and the next gain is measured from
    // 120.
    if (oldCoin.Sign() >= 0 && coin > oldCoin) Pulse(spCoin.Get());
    oldCoin = coin;
}

void TitleButtonPanel::UpdateGem() {
    const int gem = UserData::getUserGem();
    if (eng::Text* t = Text_Gem.Get()) t->text = StringTools::formatNumber(gem);
    if (oldGem >= 0 && gem > oldGem) Pulse(spGem.Get());
    oldGem = gem;
}

void TitleButtonPanel::SetCli() {
    transform().SetAsLastSibling();
}

// Raises the bar first, even when there is no original to play. The clone goes under the
// original's parent, and m_flying keeps the latest one.
eng::GameObject* TitleButtonPanel::PlayFlyIn(eng::GameObject* original) {
    SetCli();
    if (!original) return nullptr;
    eng::Transform* parent = original->transform().parent();
    eng::GameObject* copy = eng::TemplateLoader::Clone(*original, parent);
    if (!copy) return nullptr;
    copy->SetActive(true);
    m_flying = copy;
    // The copy was made hidden, so its enter effects waited for it to show.
    std::vector<EnterCloseAnim*> anims;
    copy->GetComponentsInChildren(anims);
    for (EnterCloseAnim* a : anims) a->OnEnterAnim();
    return copy;
}

void TitleButtonPanel::ShowCoinAnim() {
    PlayFlyIn(animCoin.Get());
    SoundManager::playSound("get_coin");
}

void TitleButtonPanel::ShowGemAnim() {
    PlayFlyIn(animGem.Get());
    SoundManager::playSound("get_diamond");
}

// For h = 10 this is half the price of 6 plus the price of 5. Up to h = 5 both indexes are held at
// 1, so the lowest reward is half the price of 1 plus that price.
BigInteger TitleButtonPanel::AdCoinReward(int h) {
    return GameData::GetDefenderBuyPrice(std::max(1, h - 4)) / BigInteger(2) +
           GameData::GetDefenderBuyPrice(std::max(1, h - 5));
}

void TitleButtonPanel::AdCoin() {
    // Drawn above the windows for the fly-ins, the bar is not a way past a pop-up's shade.
    if (UIRoot* root = UIRoot::root(); root && root->ScreenCovered()) return;
    // Worked out once and copied into the callbacks, so the amount handed on is the one the dialog
    // named, even if the highest defender changes meanwhile.
    const BigInteger reward = AdCoinReward(GameData::getMaxDefenderId());
    const std::string msg = StringTools::Format(GameLocalizationWrap::Get("CoinAdTip"),
                                                {StringTools::BigintToFormatString(reward)});
    DialogWindow::Show(
        msg,
        [reward] {
            ADWrap::ShowVideo(
                [reward] {
                    // With a hook set, the payout is left to it and no coins are added here.
                    if (auto& claim = GameMainWindow::hooks().claimCoin) {
                        claim(reward, 2);
                    } else {
                        // Looked up now because the panel may have been replaced or destroyed
                        // during the video; the coins are added even when there is none.
                        if (TitleButtonPanel* p = Instance()) p->ShowCoinAnim();
                        GameData::changeCoin(reward);
                    }
                },
                "coinAd");
        },
        UITools::NullCallback);
}
