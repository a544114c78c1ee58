#include "game/progression/OfflineWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/core/InvokeFunc.h"
#include "game/core/StringTools.h"
#include "game/core/TutorialStep.h"
#include "game/platform/ADWrap.h"
#include "game/progression/ShopWindow.h"
#include "game/state/GameData.h"
#include "game/state/OwedGrants.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/ui/TitleButtonPanel.h"

namespace {

// 2.1 as a float, widened: the share of a defender k levels below the best is 1 / 2.1^k.
constexpr double kLevelDivisor = double(2.1f);

int32_t ShareDivisor(int k) {
    const double d = std::trunc(std::pow(kLevelDivisor, k) * 10000.0);
    return d >= 2147483647.0 ? std::numeric_limits<int32_t>::max() : int32_t(d);
}

// The amount shown for `seconds` away: whole minutes, and a fifth more.
BigInteger AmountFor(int seconds) {
    const int minutes = seconds / 60;
    return OfflineWindow::SumEarning(float(minutes)) * 120 / 100;
}

}  // namespace

OfflineWindow* OfflineWindow::Show() {
    if (OfflineWindow* open = Instance()) {
        open->CountReturn();
        return open;
    }
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    OfflineWindow* w = root->createInstance<OfflineWindow>(kName);
    // Taken now, before any wait: a stamp written meanwhile does not shorten it, and a quit
    // before collecting leaves it owed for the next start.
    w->awaySeconds = GameData::TakeOfflineAbsence(kMinSeconds);
    SetInstance(w);
    return root->showChildWindow<OfflineWindow>(w);
}

void OfflineWindow::Request() {
    UIRoot* root = UIRoot::root();
    if (!root || Instance()) {
        Show();
        return;
    }
    // Taken now and kept owed: play moves the stamp on while the window waits its turn.
    GameData::TakeOfflineAbsence(kMinSeconds);
    UIRoot::PopupRequest r;
    r.name = kName;
    r.open = [] { Show(); };
    // It keeps its own rule for the tutorial (it closes unseen).
    r.duringTutorial = true;
    r.once = true;
    root->ShowPopup(std::move(r));
}

void OfflineWindow::CountReturn() {
    // Saved as owed whatever this window does next: if it cannot take it any more (collected,
    // closing), the next window offers it.
    const int away = GameData::TakeOfflineAbsence(kMinSeconds);
    if (collecting || closing || closed() || away <= awaySeconds) return;
    awaySeconds = away;
    // Still waiting: the decision to come reads the new time. Shown: the amount grows.
    if (m_shown) {
        Earnings = AmountFor(awaySeconds);
        ShowEarnings();
    }
}

BigInteger OfflineWindow::SumEarning(float t) {
    const int end = std::max(1, GameData::T(GetDefenderType::Offline));
    const int start = std::max(1, end - 10);
    BigInteger best;
    for (int id = start; id <= end; ++id)
        best = std::max(best, ShopWindow::GetDefenderBuyPrice(id));
    BigInteger unit = best / 3000;
    if (unit < BigInteger(1)) unit = BigInteger(1);

    const float d = std::floor(t / 60.0f);
    const float c = std::fmod(t, 60.0f);
    const float pct = std::nearbyint(c / 60.0f * 100.0f);
    // Whole hours add 60 × their weight; the hours past the eighth all weigh 1, so they are
    // counted at once instead of one by one.
    const int64_t hours = int64_t(d);
    int64_t minutes = 0;
    for (int64_t i = 0; i < std::min<int64_t>(hours, int64_t(Offline_O.size())); ++i)
        minutes += 60 * Offline_O[size_t(i)];
    if (hours > int64_t(Offline_O.size())) minutes += (hours - int64_t(Offline_O.size())) * 60;
    const int lastWeight = hours < int64_t(Offline_O.size()) ? Offline_O[size_t(hours)] : 1;
    minutes += int64_t(std::trunc(double(pct) * double(60 * lastWeight) / 100.0));
    const BigInteger base = unit * BigInteger(minutes);

    const int maxId = GameData::getMaxDefenderId();
    BigInteger sum;
    for (int cell = 0; cell < GameConstance::gridCount; ++cell) {
        const int g = GameData::getGridDefenderId(cell);
        if (g <= 0) continue;
        sum += base * 10000 / ShareDivisor(std::max(0, maxId - g));
    }
    return sum;
}

void OfflineWindow::OnShow() {
    Earnings = BigInteger(0);
    collecting = false;
    m_shown = false;
    eng::Handle<OfflineWindow> self(this);
    UITools::setOnClick(btnClose.Get(), [self] {
        if (OfflineWindow* w = self.Get()) w->GetEarned();
    });
    UITools::setOnClick(btnFree.Get(), [self] {
        OfflineWindow* w = self.Get();
        if (!w || w->collecting || w->closing) return;
        ADWrap::ShowVideo(
            [self] {
                if (OfflineWindow* v = self.Get())
                    v->GetEarned(GameConstance::OfflineFreeSeveralfold);
            },
            "OfflineWindow");
    });
    UITools::setOnClick(btnDim.Get(), [self] {
        OfflineWindow* w = self.Get();
        if (!w || w->collecting || w->closing) return;
        if (UserData::getUserGem() < GameConstance::OfflineExpendGem) return;
        w->GetEarned(GameConstance::OfflineGemSeveralfold, GameConstance::OfflineExpendGem);
    });
    transform().SetLocalScale({0, 0, 0});
    // Unseen, it must not take the taps meant for the main screen either.
    SetPartsActive(false);
    auto waited = std::make_shared<float>(0.f);
    m_waitCor = StartRoutine(
        [self, waited](float dt) {
            OfflineWindow* w = self.Get();
            if (!w) return true;
            if (!ADWrap::IsVideoPrepared() && *waited <= kVideoWait) {
                *waited += dt;
                return false;
            }
            if (TutorialStep::Running(GameData::getNoviceGuideID())) {
                w->m_waitCor = -1;
                w->ForgetOwed();
                w->CloseAnim(nullptr, kCloseAnimTime);
                return true;
            }
            // Unseen, it let the taps through: what the player opened meanwhile (the shop, a
            // reward of their own) is not covered, nor does the amount show under it. It
            // shows once that is gone.
            if (w->HeldBack() && w->Due()) return false;
            w->m_waitCor = -1;
            w->OnStater();
            return true;
        },
        RoutinePhase::EndOfFrame);
}

void OfflineWindow::SetPartsActive(bool on) {
    for (eng::Transform* child : transform().children()) child->gameObject().SetActive(on);
}

void OfflineWindow::ForgetOwed() {
    // Nothing is paid for this absence (as when nothing was owed): it is not offered again.
    if (GameData::getOfflineOwed() > 0) GameData::setOfflineOwed(0);
}

void OfflineWindow::CloseUnseen() {
    ForgetOwed();
    eng::Handle<OfflineWindow> self(this);
    Invoke(
        [self] {
            if (OfflineWindow* w = self.Get(); w && !w->closing && !w->closed()) w->BackOrClose();
        },
        kUnseenCloseDelay);
}

bool OfflineWindow::Due() const {
    return GameData::getMaxDefenderId() > 0 && awaySeconds >= kMinSeconds &&
           AmountFor(awaySeconds) > BigInteger(0);
}

bool OfflineWindow::HeldBack() const {
    const UIRoot* root = UIRoot::root();
    return root && root->PopupMustWait(false, this);
}

void OfflineWindow::OnStater() {
    if (!Due()) {
        CloseUnseen();
        return;
    }
    Earnings = AmountFor(awaySeconds);
    m_shown = true;
    gameObject().SetActive(true);
    SetPartsActive(true);
    transform().SetLocalScale({1, 1, 1});
    m_notation.Changed();
    ShowEarnings();
}

void OfflineWindow::LateUpdate(float) {
    if (Earnings > BigInteger(0) && m_notation.Changed()) ShowEarnings();
}

void OfflineWindow::ShowEarnings() {
    if (eng::Text* t = moneyText.Get()) t->text = StringTools::BigintToFormatString(Earnings);
}

void OfflineWindow::GetEarned(int num, int gems) {
    // Only a shown amount can be collected, and only once.
    if (collecting || closing || closed() || Earnings <= BigInteger(0)) return;
    collecting = true;
    // A long absence pays much at once: the save as it stood is copied first, off the frame.
    eng::PrefStore::Backup("offline");
    OwedGrants::Grant pay;
    pay.coins = Earnings * BigInteger(num);
    // The coins, their price and the stamp are saved as one step, so a run that ends before
    // the coins land neither loses them nor offers the same hours again. Refused, nothing
    // is paid or charged and the window stays for another try.
    if (!GameData::SaveAsOneStep([&] {
            OwedGrants::PayLater(kPayDelay, pay);
            if (gems > 0) UserData::changeUserGem(-gems);
            GameData::setOfflineOwed(0);
            GameData::setOfflineTime();
        })) {
        collecting = false;
        return;
    }
    Earnings = pay.coins;
    if (TitleButtonPanel* bar = TitleButtonPanel::Instance()) bar->ShowCoinAnim();
    CloseAnim(nullptr, kCloseAnimTime);
}

void OfflineWindow::OnClose() {
    if (m_waitCor >= 0) StopRoutine(m_waitCor);
    m_waitCor = -1;
    if (Instance() == this) SetInstance(nullptr);
}
