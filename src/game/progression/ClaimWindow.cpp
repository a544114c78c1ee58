#include "game/progression/ClaimWindow.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/TierMark.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TutorialStep.h"
#include "game/core/UnsetHook.h"
#include "game/platform/ADWrap.h"
#include "game/state/GameData.h"
#include "game/state/OwedGrants.h"
#include "game/state/PlayerSettings.h"
#include "game/tables/MetaManager.h"
#include "game/ui/TitleButtonPanel.h"

namespace {
// A window in its closing animation counts as not open, so a second click in those 0.2 s cannot
// pay twice.
bool Open(const ClaimWindow* w) {
    return w && !w->closing && !w->closed();
}
}  // namespace

ClaimWindow::Hooks& ClaimWindow::hooks() {
    return eng::Context::Current().Get<Hooks>();
}

ClaimWindow* ClaimWindow::Show() {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    ClaimWindow* w = root->createInstance<ClaimWindow>(kName);
    SetInstance(w);
    return root->showChildWindow<ClaimWindow>(w);
}

ClaimWindow* ClaimWindow::Show(RewardType tp, const BigInteger& rewardNum,
                               const std::string& shopIcon, int adTimes) {
    // With no UI root this is null, and then nothing is shown or recorded as owed.
    ClaimWindow* w = Show();
    if (w) w->ShowRewardContent(tp, rewardNum, shopIcon, adTimes);
    return w;
}

void ClaimWindow::RequestOwedBossReward() {
    UIRoot* root = UIRoot::root();
    const BigInteger left = OwedGrants::OwedBossReward();
    if (left.IsZero() || !root) return;
    UIRoot::PopupRequest r;
    r.name = kName;
    // Only what the last run left: a boss of this run is paid by its own window. Still owed
    // while it waits; taken off in the step that shows it, whose window then owes it.
    r.open = [left] {
        const BigInteger pay = std::min(left, OwedGrants::OwedBossReward());
        if (pay.IsZero()) return;
        Logs::Log("paying the boss reward of a result the last run left open");
        GameData::SaveAsOneStep([&] {
            OwedGrants::ForgiveBossReward(pay);
            Show(RewardType::Coin, pay, "", 1);
        });
    };
    root->ShowPopup(std::move(r));
}

std::string ClaimWindow::IconSprite(RewardType tp, const std::string& shopIcon) {
    switch (tp) {
        case RewardType::Coin:
            return "DynamicUI/ls_jl";
        case RewardType::Gem:
            return "DynamicUI/ty_zs";
        case RewardType::Frenzy:
            return "WheelUI/speedup";
        case RewardType::Defender:
            return "DefenderShop/" + shopIcon;
        case RewardType::Drone:
            return "WheelUI/drone";
        case RewardType::Other:
            return "";
    }
    // Reached only by a value outside the kinds listed above.
    Logs::Error("please rewrite this method!");
    return "";
}

void ClaimWindow::OnCreate() {
    // Read here, before filling moves the button to the middle for rewards without a video.
    if (eng::GameObject* claim = ClaimButton.Get()) m_claimX = claim->transform().localPosition().x;
    for (eng::Image* layer : {bg.Get(), bg01.Get(), bg02.Get()})
        m_builtTurn.push_back(layer ? layer->transform().localRotationZ() : 0.f);
    eng::Handle<ClaimWindow> self(this);
    // The close button claims as well: the player gets the plain amount whichever of the two is
    // clicked.
    for (eng::GameObject* b : {ClaimButton.Get(), CloseButton.Get()})
        UITools::setOnClick(b, [self] {
            if (ClaimWindow* w = self.Get()) w->ClickClaim();
        });
    UITools::setOnClick(AdButton.Get(), [self] {
        if (ClaimWindow* w = self.Get()) w->ClickAd();
    });
}

void ClaimWindow::OnShow() {
    // A kept window: the light starts where a new one's does, and no reward carries over.
    size_t i = 0;
    for (eng::Image* layer : {bg.Get(), bg01.Get(), bg02.Get()}) {
        // The layers stand wherever the last spin left them. A missing layer still has an entry
        // (0) in m_builtTurn, so the index stays in step.
        if (layer && i < m_builtTurn.size()) layer->transform().SetLocalRotationZ(m_builtTurn[i]);
        ++i;
    }
    RewardTp = RewardType::Other;
    _rewardNum = BigInteger();
    adTimes = kAdTimes;
    transform().SetAsLastSibling();
}

void ClaimWindow::ShowAmount() {
    if (eng::Text* t = RewardNum.Get())
        t->text = "x" + StringTools::BigintToFormatString(_rewardNum);
}

void ClaimWindow::LateUpdate(float) {
    if (m_notation.Changed()) ShowAmount();
}

void ClaimWindow::ShowRewardContent(RewardType tp, const BigInteger& rewardNum,
                                    const std::string& shopIcon, int times) {
    if (eng::Image* img = RewardImage.Get()) {
        img->sprite = IconSprite(tp, shopIcon);
        img->SetEnabled(!img->sprite.empty());
        int level = 0;  // the defender shown, for its tier badge
        if (tp == RewardType::Defender && MetaManager::IsLoaded())
            for (const auto& [id, meta] : MetaManager::defenderMetas())
                if (meta.shopIcon == shopIcon) {
                    level = id;
                    break;
                }
        TierMark::OnPicture(img->gameObject(), level);
    }
    RewardTp = tp;
    _rewardNum = rewardNum;
    m_notation.Changed();
    ShowAmount();
    // From here the coins or gems are the player's: saved as owed in the caller's step (with
    // its claim flag), they land when taken, or at the next start if the run ends first.
    const OwedGrants::Grant owed = AsGrant(tp, rewardNum);
    if (!GameData::SaveAsOneStep([&] {
            OwedGrants::Forgive(m_owed);
            OwedGrants::Owe(owed);
        })) {
        // Not even owed: nothing to show. What was owed before stays owed in the save.
        m_owed = {};
        CloseAnim(nullptr, 0);
        return;
    }
    m_owed = owed;
    // Shown by a larger step (a claimed task, a spin's prize): refused, that step saved
    // nothing of what the window shows, so it closes at once, owing nothing.
    WindowOpening<ClaimWindow> shown(this);
    eng::PrefStore::Current().AfterStep([shown](bool landed) {
        ClaimWindow* w = shown.Get();
        if (landed || !Open(w)) return;
        w->m_owed = {};
        w->StopSpin();
        w->CloseAnim(nullptr, 0);
    });

    StopSpin();
    WindowOpening<ClaimWindow> self(this);
    effectCor = StartRoutine(
        [self](float dt) {
            ClaimWindow* w = self.Get();
            if (!w) return true;
            if (PlayerSettings::getReducedMotion()) return false;  // the rays stand still
            for (eng::Image* layer : {w->bg.Get(), w->bg01.Get(), w->bg02.Get()})
                if (layer) {
                    eng::Transform& tr = layer->transform();
                    tr.SetLocalRotationZ(tr.localRotationZ() - dt * kSpinSpeed);
                }
            return false;
        },
        RoutinePhase::EndOfFrame);

    if (tp != RewardType::Coin || times < 2 ||
        TutorialStep::Running(GameData::getNoviceGuideID())) {
        if (eng::GameObject* ad = AdButton.Get()) ad->SetActive(false);
        UITools::setLocalPositionX(ClaimButton.Get(), 0);
    } else {
        if (eng::GameObject* ad = AdButton.Get()) ad->SetActive(true);
        UITools::setLocalPositionX(ClaimButton.Get(), m_claimX);
        if (eng::Text* t = AdLabel.Get())
            t->text = StringTools::Format(GameLocalizationWrap::Get("GetTimesText"),
                                          {std::to_string(times)});
        adTimes = times;
    }
}

void ClaimWindow::StopSpin() {
    // -1 means no routine is running; 0 is a valid one. Calling this twice does no harm.
    if (effectCor >= 0) StopRoutine(effectCor);
    effectCor = -1;
}

OwedGrants::Grant ClaimWindow::AsGrant(RewardType tp, const BigInteger& amount) {
    OwedGrants::Grant g;
    // Gems are held as a 32-bit integer, so the amount must fit one; coins stay a BigInteger.
    if (tp == RewardType::Gem) g.gems = amount.ToInt32();
    if (tp == RewardType::Coin) g.coins = amount;
    return g;
}

bool ClaimWindow::Pay(const BigInteger& amount) {
    // What was owed becomes what is paid (a video multiplies it), in one step. Refused, it
    // stays owed in the save and the window stays open.
    const OwedGrants::Grant pay = AsGrant(RewardTp, amount);
    if (!GameData::SaveAsOneStep([&] {
            OwedGrants::Forgive(m_owed);
            OwedGrants::PayLater(kPayDelay, pay);
        }))
        return false;
    m_owed = {};
    TitleButtonPanel* bar = TitleButtonPanel::Instance();
    if (RewardTp == RewardType::Gem) {
        if (bar) bar->ShowGemAnim();
    } else if (RewardTp == RewardType::Coin) {
        if (bar) bar->ShowCoinAnim();
    }
    return true;
}

void ClaimWindow::Finish() {
    // The hook runs before the closing animation starts, while this window still exists.
    UnsetHook::Call(hooks().onRewardTaken, "ClaimWindow.onRewardTaken");
    CloseAnim(nullptr, kCloseAnimTime);
}

void ClaimWindow::ClickClaim() {
    if (!Open(this)) return;
    StopSpin();
    if (Pay(_rewardNum)) Finish();
}

void ClaimWindow::ClickAd() {
    if (!Open(this)) return;
    WindowOpening<ClaimWindow> self(this);
    ADWrap::ShowVideo(
        [self] {
            // The window may have been claimed or closed while the video played: the
            // plain amount was paid then, the multiplied one must not follow.
            if (ClaimWindow* w = self.Get(); Open(w)) {
                w->StopSpin();
                if (w->RewardTp != RewardType::Coin ||
                    w->Pay(w->_rewardNum * BigInteger(w->adTimes)))
                    w->Finish();
            }
        },
        "claimWindow" + std::to_string(adTimes));
}

void ClaimWindow::OnClose() {
    StopSpin();
    // Closed without being taken (the main window changed): the reward goes with it.
    OwedGrants::Forgive(m_owed);
    m_owed = {};
    // A newer reward window may already be the Instance; it must not be cleared by an older one
    // closing.
    if (Instance() == this) SetInstance(nullptr);
}
