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

void GameResultWindow::OnCreate() {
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
}

void GameResultWindow::ShowPanel(int type, const std::string& coin) {
    mType = type;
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
    if (timeBoss > 0) Countdown(dt);
}

void GameResultWindow::Countdown(float dt) {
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
            // Owed from now, so the video that doubled it is never saved without it.
            if (OwedGrants::PayLater(kPayDelay, pay))
                if (TitleButtonPanel* bar = TitleButtonPanel::Instance()) bar->ShowCoinAnim();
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
                if (GamePlay* gp = GamePlay::Instance())
                    if (EnemySpawner* sp = gp->enemySpawner.Get()) sp->isFail = false;
                GameData::changeWave(-1);
                w->callClose();
            }
        },
        "gameResultRetry");
}

void GameResultWindow::OnClose() {
    if (mType == GamePlay::kBossWon) GameRateWindow::TryShow();
}
