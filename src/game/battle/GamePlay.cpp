/*
 * Drives a battle from wave to wave and routes the pointer to battlefield objects. EnterGame()
 * prepares the spawner, cells and defenders, then LoadLevel() starts a wave; WaveEnd() works out
 * the result, and closing the result leads to NextWave(), which calls LoadLevel() again. Every
 * frame, Update() refits the camera if the screen changed and then turns button edges into
 * messages, remembering the pressed object in touchGameObjectC until release. The instance, hooks
 * and run counters are held in the engine context, not in the component.
 */
#include "game/battle/GamePlay.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/BattleCollider.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GameManager.h"
#include "game/battle/MapGrid.h"
#include "game/core/Logs.h"
#include "game/core/UnsetHook.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/EnemyMeta.h"
#include "game/tables/GameConstance.h"
#include "game/tables/LevelMeta.h"
#include "game/tables/MetaManager.h"

namespace {

// OnDestroy() clears only the instance, so hooks and counters carry over to the next battlefield
// in the same context.
struct GamePlayState {
    GamePlay* instance = nullptr;
    GamePlay::Hooks hooks;
    int kills = 0, wavesWon = 0, wavesLost = 0;
    int bossHealthLeft = 0;
};

GamePlayState& S() {
    return eng::Context::Current().Get<GamePlayState>();
}

}  // namespace

GamePlay::Hooks& GamePlay::hooks() {
    return S().hooks;
}

GamePlay* GamePlay::Instance() {
    return S().instance;
}

int GamePlay::kills() {
    return S().kills;
}
int GamePlay::wavesWon() {
    return S().wavesWon;
}
int GamePlay::wavesLost() {
    return S().wavesLost;
}
int GamePlay::bossHealthLeft() {
    return S().bossHealthLeft;
}
void GamePlay::RecordKill() {
    S().kills++;
}

void GamePlay::Awake() {
    GamePlayState& s = S();
    s.instance = this;
    SizeCamera();
    MetaManager::Init();
    GameData::Init();
}

void GamePlay::ForEachEnemy(const BattleHooks::EnemyVisitor& visit) {
    GamePlay* gp = Instance();
    if (EnemySpawner* sp = gp ? gp->enemySpawner.Get() : nullptr) sp->ForEachEnemy(visit);
}

void GamePlay::OnDestroy() {
    GamePlayState& s = S();
    // Another GamePlay may have registered since; its registration must survive this one's end.
    if (s.instance != this) return;
    s.instance = nullptr;
}

GameManager* GamePlay::gameManager() const {
    return gameObject().GetComponent<GameManager>();
}

float GamePlay::CameraSize(float r) {
    // The whole board stays in view: a tall screen shows more height, a wide one more width.
    if (!(r > 0)) return kBoardHeight / 2;
    // Half the height is 568. At a ratio of 1.775 the width needs exactly that too; at 2 it needs
    // 640, so the view grows taller to keep the sides visible.
    return std::max(kBoardHeight / 2, r * kBoardWidth / 2);
}

// For a size of 640 the lift is 72, which puts the bottom of the view at 72 - 640 = -568, the
// board's lower edge.
float GamePlay::CameraLift(float size) {
    return std::max(0.f, size - kBoardHeight / 2);
}

void GamePlay::SizeCamera() {
    eng::Camera* cam = mainCamera.Get();
    if (!cam) cam = eng::Camera::main();
    if (!cam) {
        Logs::Warning("battle camera missing");
        return;
    }
    mainCamera = cam;
    const eng::Engine& e = eng::Engine::Current();
    // Stored before the size is checked, so Update() does not retry every frame while the window
    // has no area.
    m_sizedW = e.screenWidth();
    m_sizedH = e.screenHeight();
    // A window shrunk to nothing keeps the last framing until it is usable again.
    if (m_sizedW <= 0 || m_sizedH <= 0) return;
    const float r = float(m_sizedH) / float(m_sizedW);
    cam->orthographicSize = CameraSize(r);
    // The board rests on the bottom edge; a tall screen's extra height opens above it, under
    // the title bar, where the interface leaves the same room.
    eng::Vec3 at = cam->transform().localPosition();
    at.y = CameraLift(cam->orthographicSize);
    cam->transform().SetLocalPosition(at);
}

// The order matters: each cell registers its anchor and highlight with the defender manager before
// the saved defenders are loaded, and the wave starts only once the board is set up.
void GamePlay::EnterGame() {
    EnemySpawner* sp = enemySpawner.Get();
    if (sp) sp->GameInit();
    if (DefenderManager* dm = defenderManager.Get()) {
        for (size_t i = 0; i < dm->grids.size(); ++i)
            if (MapGrid* g = dm->grids[i].Get()) g->GameInit(int(i));
        dm->GameInit();
        dm->LoadData();
    }
    LoadLevel();
    UpdatDay();
}

void GamePlay::LoadLevel() {
    UnsetHook::Call(S().hooks.updateLevel, "GamePlay.updateLevel");
    if (EnemySpawner* sp = enemySpawner.Get()) sp->StartLevel();
}

void GamePlay::UpdatDay() {
    GameData::RenewDailySpins();
}

// The types come in won and lost pairs, so a failure adds one: a lost boss wave is 3 + 1 = 4.
int GamePlay::ResultType(bool bossWave, bool failed) {
    return (bossWave ? kBossWon : kWaveWon) + (failed ? 1 : 0);
}

// `per` is a percentage, used only on failure. Money of 1000 pays 2000, or 6000 while loot times
// remain; failing at 35 percent turns the 2000 into 700. Multiplying before the integer division
// keeps the fraction from being lost early.
BigInteger GamePlay::BossReward(int enemyId, bool failed, const BigInteger& per) {
    BigInteger reward = MetaManager::enemyMetas().at(enemyId).money;
    const int m = (UserData::getUserLootTimes() > 0 ? 3 : 1) * 2;
    reward *= BigInteger(m);
    if (failed) reward = reward * per / BigInteger(100);
    return reward;
}

void GamePlay::WaveEnd(const BigInteger& per) {
    const LevelMeta* meta = GameData::getLevelMeta();
    if (!meta) {
        Logs::ErrorOnce("wave ended without a level row", GameData::getLevel(),
                        GameData::getWave());
        return;
    }
    // The boss wave is the last one of the level.
    const bool boss = meta->wave == meta->waveCount;
    const EnemySpawner* sp = enemySpawner.Get();
    const bool failed = sp && sp->isFail;
    const int type = ResultType(boss, failed);
    // A lost boss wave pays the share of the damage done to the last enemy that left.
    const BigInteger reward = BossReward(meta->enemyId1, boss && failed, per);
    const std::string coin = reward.ToString();
    GamePlayState& s = S();
    (failed ? s.wavesLost : s.wavesWon)++;
    // Damage of 35 percent leaves 65; the clamp holds the figure within 0 to 100.
    if (boss && failed) s.bossHealthLeft = std::clamp(100 - int(per.ToInt64()), 0, 100);

    // The result may close after the battlefield is gone, so the callback holds a handle and does
    // nothing if it is dead.
    eng::Handle<GamePlay> self(this);
    auto onClosed = [self] {
        if (GamePlay* gp = self.Get()) gp->NextWave();
    };
    if (auto& f = s.hooks.showGameResult) {
        // No coins are added on this path: the hook receives the amount as text, and only the
        // fallback below credits it.
        f(type, coin, onClosed);
        return;
    }
    // Without a result window the wave result closes by itself after a pause.
    UnsetHook::Report("GamePlay.showGameResult");
    Invoke(
        [type, reward, onClosed] {
            // The reward is computed for ordinary waves too, but only boss results pay it.
            if (type == kBossWon || type == kBossLost) GameData::changeCoin(reward);
            onClosed();
        },
        kDefaultResultSeconds);
}

// Reads the spawner's fail flag before LoadLevel() starts the next wave. A loss goes back to wave
// 1; a win records task progress and changes the wave by 1.
void GamePlay::NextWave() {
    EnemySpawner* sp = enemySpawner.Get();
    if (sp && sp->isFail) {
        GameData::setWave(1);
    } else {
        BattleHooks::RecordTaskCount(2, 1);
        GameData::changeWave(1);
    }
    LoadLevel();
}

eng::GameObject* GamePlay::PickAt(eng::Vec2 screen) const {
    const eng::Camera* cam = mainCamera.Get();
    if (!cam) return nullptr;
    const eng::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return BattleCollider::Pick(scene(), world.xy());
}

void GamePlay::Update(float) {
    const eng::Engine& e = eng::Engine::Current();
    // Refitting comes first, so the pointer is converted with the current framing.
    if (e.screenWidth() != m_sizedW || e.screenHeight() != m_sizedH) SizeCamera();
    DispatchPointer();
}

// The engine folds the first touch into button 0's edges, so one pass serves mouse and
// touch alike.
void GamePlay::DispatchPointer() {
    const eng::Input& in = eng::Engine::Current().input();
    const bool down = in.GetMouseButtonDown(0), up = in.GetMouseButtonUp(0);
    if (!down && !up) return;
    const eng::Vec2 pos = in.mousePosition();
    if (eng::EventSystem::IsPointerOverUi(pos)) {
        // A release over the interface still ends the press, so the pressed object gets OnTouchUp,
        // with a zero position and no click. A press that begins there is ignored.
        if (up) {
            if (eng::GameObject* press = touchGameObjectC.Get())
                press->BroadcastMessage("OnTouchUp", eng::Vec3{});
            touchGameObjectC.Reset();
        }
        return;
    }
    if (down) {
        if (eng::GameObject* hit = PickAt(pos)) {
            // PickAt() finds nothing without a camera, so a hit means mainCamera is set.
            hit->BroadcastMessage("OnTouchDown", mainCamera->ScreenToWorldPoint({pos.x, pos.y, 0}));
            touchGameObjectC = hit;
        }
    } else {
        Release(PickAt(pos));
    }
}

// After a drag, the object under the pointer hears OnTouchUp first and the pressed one second.
// OnClick follows only when both are the same object.
void GamePlay::Release(eng::GameObject* hit) {
    eng::GameObject* press = touchGameObjectC.Get();
    const eng::Vec2 pos = eng::Engine::Current().input().mousePosition();
    const eng::Vec3 world =
        mainCamera ? mainCamera->ScreenToWorldPoint({pos.x, pos.y, 0}) : eng::Vec3{};
    if (hit) {
        // The first handler may destroy the pressed object; reading it back through the handle
        // yields null then.
        eng::Handle<eng::GameObject> keep(press);
        hit->BroadcastMessage("OnTouchUp", world);
        press = keep.Get();
        if (press && press != hit) press->BroadcastMessage("OnTouchUp", world);
        if (press == hit) hit->BroadcastMessage("OnClick", world);
    } else if (press) {
        press->BroadcastMessage("OnTouchUp", world);
    }
    touchGameObjectC.Reset();
}
