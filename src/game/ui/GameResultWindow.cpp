#include "game/ui/GameResultWindow.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GamePlay.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/InvokeFunc.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TimeUtil.h"
#include "game/platform/ADWrap.h"
#include "game/state/GameData.h"
#include "game/state/OwedGrants.h"
#include "game/ui/GameRateWindow.h"
#include "game/ui/TitleButtonPanel.h"

namespace {
void SetActive(const eng::Handle<eng::GameObject>& h, bool active) {
    if (eng::GameObject* go = h.Get()) go->SetActive(active);
}
}  // namespace

GameResultWindow* GameResultWindow::Show(int type, const std::string& coin) {
    UIRoot* root = UIRoot::root();
    if (!root) return nullptr;
    GameResultWindow* w = root->createInstance<GameResultWindow>(kName);
    SetInstance(w);
    root->showChildWindow<GameResultWindow>(w);
    w->ShowPanel(type, coin);
    return w;
}

void GameResultWindow::Request(int type, const std::string& coin, std::function<void()> onClosed) {
    const bool boss = type == GamePlay::kBossWon || type == GamePlay::kBossLost;
    BigInteger owed;
    if (boss) {
        const auto amount = BigInteger::TryParse(coin);
        // The reward and, for a won boss, the level it opens, as one step.
        if (GameData::SaveAsOneStep([&] {
                if (amount) OwedGrants::OweBossReward(*amount);
                if (type == GamePlay::kBossWon) GameData::setBossBeaten(GameData::getLevel());
            }) &&
            amount)
            owed = *amount;
    }
    auto open = [type, coin, owed, onClosed] {
        if (GameResultWindow* w = Show(type, coin)) {
            w->m_owed = owed;
            w->AddOnCloseFunc(onClosed);
        } else {
            Logs::Warning("no interface for the wave result", type);
            if (onClosed) onClosed();
        }
    };
    UIRoot* root = UIRoot::root();
    if (!root) return open();
    // A wave's flash is news, not a reward: rather than hold the battle behind a window in
    // use, it is skipped. A boss's result pays, so it waits its turn.
    if (!boss && root->PopupWaits()) {
        if (onClosed) onClosed();
        return;
    }
    UIRoot::PopupRequest r;
    r.name = kName;
    r.open = std::move(open);
    root->ShowPopup(std::move(r));
}

void GameResultWindow::OnCreate() {
    // The window is kept when closed, so this wiring serves its later openings too and OnShow need
    // not repeat it.
    eng::Handle<GameResultWindow> self(this);
    UITools::setOnClick(btnAd.Get(), [self] {
        if (GameResultWindow* w = self.Get()) w->clickAd();
    });
    UITools::setOnClick(btnAdRetry.Get(), [self] {
        if (GameResultWindow* w = self.Get()) w->clickAdRetry();
    });
}

void GameResultWindow::OnShow() {
    for (const auto* panel : {&spSuccess, &spFail, &bossSuccess, &bossFail, &spBoss})
        SetActive(*panel, false);
    // A kept window: nothing of the last wave's result (its reward above all) carries over.
    mType = 0;
    timeBoss = 0;
    getCoin.clear();
    adTimes = 1;
    m_closeInvoke = -1;
    m_owed = 0;
}

void GameResultWindow::ShowPanel(int type, const std::string& coin) {
    mType = type;
    // A delayed call can outlast one showing of this reused window, so it goes through
    // WindowOpening, not the plain handle the buttons use.
    WindowOpening<GameResultWindow> self(this);
    auto closeLater = [&] {
        m_closeInvoke = Invoke(
            [self] {
                if (GameResultWindow* w = self.Get()) w->callClose();
            },
            kFlashSeconds);
    };
    switch (type) {
        case GamePlay::kWaveWon:
            SetActive(spSuccess, true);
            closeLater();
            SoundManager::playSound("se_win");
            break;
        case GamePlay::kWaveLost:
            SetActive(spFail, true);
            closeLater();
            SoundManager::playSound("se_lose");
            break;
        case GamePlay::kBossWon:
            SetActive(bossSuccess, true);
            ShowBoss(coin);
            SoundManager::playSound("se_bossWin");
            break;
        case GamePlay::kBossLost:
            SetActive(bossFail, true);
            ShowBoss(coin);
            SoundManager::playSound("se_lose");
            break;
        default:
            Logs::Warning("wave result of unknown type", type);
            break;
    }
}

void GameResultWindow::ShowBoss(const std::string& coin) {
    SetActive(spBoss, true);
    // Written as every other amount is (12,345 like the coin bar, not 12.3K); a text that is
    // no number is shown as it came.
    if (eng::Text* t = labelCoin.Get()) {
        const auto amount = BigInteger::TryParse(coin);
        t->text = amount ? StringTools::BigintToFormatString(*amount)
                         : StringTools::BigintToFormatString(std::string_view(coin));
    }
    getCoin = coin;
    const bool won = mType == GamePlay::kBossWon;
    // A won boss has no hint under its reward: the reward moves down into the hint's room,
    // so no gap opens between it and the countdown.
    if (auto* row = coinRow ? coinRow->GetComponent<eng::RectTransform>() : nullptr) {
        if (!m_coinRowKept) {
            m_coinRowY = row->anchoredPosition().y;
            m_coinRowKept = true;
        }
        row->SetAnchoredPosition({row->anchoredPosition().x, won ? kWonCoinRowY : m_coinRowY});
    }
    timeBoss = won ? kBossWonSeconds : kBossLostSeconds;
    SetActive(btnAd, won);
    SetActive(btnAdRetry, !won);
    // Losing says how close it was and how to do better; a reward of nothing is not shown.
    SetActive(coinRow, won || coin != "0");
    if (eng::Text* t = labelHint.Get()) {
        t->gameObject().SetActive(!won);
        if (!won)
            t->text = StringTools::Format(GameLocalizationWrap::Get("GameResultBossLeft"),
                                          {std::to_string(GamePlay::bossHealthLeft())}) +
                      "\n" + GameLocalizationWrap::Get("GameResultMergeTip");
    }
    if (won)
        if (eng::Text* t = labelAd.Get())
            t->text = StringTools::Format(GameLocalizationWrap::Get("GetTimesText"),
                                          {std::to_string(kAdTimes)});
    Countdown(0);
}

void GameResultWindow::Update(float dt) {
    // Ordinary waves leave timeBoss at 0 and callClose puts it back there, so nothing counts down
    // for them or during the closing animation.
    if (timeBoss > 0) Countdown(dt);
}

void GameResultWindow::Countdown(float dt) {
    // Drawn before the step is taken off, so the label never gets a negative time: with 0.01 left
    // and a dt of 0.016 it is given 0.01, then the window closes.
    if (eng::Text* t = labelTimer.Get()) t->text = TimeUtil::FormatRemainTimeSimple(timeBoss, true);
    timeBoss -= dt;
    if (timeBoss <= 0) callClose();
}

void GameResultWindow::callClose() {
    if (closing || closed()) return;
    timeBoss = 0;
    if (m_closeInvoke >= 0) CancelInvoke(m_closeInvoke);
    m_closeInvoke = -1;
    if (!getCoin.empty()) {
        if (auto amount = BigInteger::TryParse(getCoin)) {
            OwedGrants::Grant pay;
            pay.coins = *amount * BigInteger(adTimes);
            // The boss's owed reward becomes the payment (a video multiplies it) in one step,
            // so the video is never saved without it and a restart does not pay it again.
            // Refused, it stays owed in the save for the next start.
            if (GameData::SaveAsOneStep([&] {
                    OwedGrants::ForgiveBossReward(m_owed);
                    OwedGrants::PayLater(kPayDelay, pay);
                }))
                if (TitleButtonPanel* bar = TitleButtonPanel::Instance()) bar->ShowCoinAnim();
            m_owed = 0;
        } else {
            Logs::Error("boss reward is not a number", getCoin);
        }
    }
    CloseAnim(nullptr, kCloseAnimTime);
}

void GameResultWindow::clickAd() {
    if (closing || closed()) return;
    WindowOpening<GameResultWindow> self(this);
    ADWrap::ShowVideo(
        [self] {
            if (GameResultWindow* w = self.Get(); w && !w->closing) {
                // Must be set before callClose, which reads it to work out the payment. If the
                // window is already closing, the reward was handed over at its plain amount and
                // stays so.
                w->adTimes = kAdTimes;
                w->callClose();
            }
        },
        "gameResultWin");
}

void GameResultWindow::clickAdRetry() {
    if (closing || closed()) return;
    WindowOpening<GameResultWindow> self(this);
    ADWrap::ShowVideo(
        [self] {
            // Too late once the window is on its way out: the next wave is already decided.
            if (GameResultWindow* w = self.Get(); w && !w->closing) {
                // The fail flag and the wave change both come before callClose, because closing is
                // what starts the next wave and it has to find them in place.
                if (GamePlay* gp = GamePlay::Instance())
                    if (EnemySpawner* sp = gp->enemySpawner.Get()) sp->isFail = false;
                GameData::changeWave(-1);
                w->callClose();
            }
        },
        "gameResultRetry");
}

bool GameResultWindow::CoversScreen() const {
    return mType == GamePlay::kBossWon || mType == GamePlay::kBossLost;
}

void GameResultWindow::OnClose() {
    // mType still holds this result here, since it is reset only at the next opening.
    if (mType == GamePlay::kBossWon) GameRateWindow::TryShow();
}
