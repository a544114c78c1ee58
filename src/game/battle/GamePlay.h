#pragma once
// The battle controller, one per battlefield. Created with the battlefield: sizes the battle
// camera, loads the tables and the saved progress. Turns the pointer into "OnTouchDown",
// "OnTouchUp" and "OnClick" for the battlefield object under it, starts the battle when the
// main screen shows, and at the end of every wave decides the result, what it pays and
// which wave follows. Windows it opens are reached through hooks(), whose defaults log and
// carry on as the window's closing would.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/battle/BattleHooks.h"
#include "game/core/BigInteger.h"

class DefenderManager;
class EnemySpawner;
class GameManager;
class MapGrid;
namespace eng {
class Camera;
class GameObject;
}  // namespace eng

class GamePlay : public eng::Component {
  public:
    // Result types of a wave.
    static constexpr int kWaveWon = 1, kWaveLost = 2, kBossWon = 3, kBossLost = 4;
    // How long the stand-in for the result window waits before it closes.
    static constexpr float kDefaultResultSeconds = 2;

    struct Hooks {
        // The result window: `type` 1..4 and the boss reward in decimal digits (empty for
        // ordinary waves). It must call `onClosed` once, when it has closed.
        std::function<void(int type, const std::string& coin, std::function<void()> onClosed)>
            showGameResult;
        // The main screen's level and wave labels.
        std::function<void()> updateLevel;
    };
    static Hooks& hooks();

    static GamePlay* Instance();
    // Run counters for the report.
    static int kills();
    static int wavesWon();
    static int wavesLost();
    static void RecordKill();
    // Visits the current wave's enemies in creation order.
    static void ForEachEnemy(const BattleHooks::EnemyVisitor& visit);
    // Percent of health the boss still had when the last boss wave was lost (0 to 100).
    static int bossHealthLeft();

    eng::Handle<eng::Camera> mainCamera;
    eng::Handle<eng::GameObject> touchGameObjectC;
    eng::Handle<EnemySpawner> enemySpawner;
    eng::Handle<DefenderManager> defenderManager;

    const char* TypeName() const override { return "GamePlay"; }
    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    GameManager* gameManager() const;

    void EnterGame();
    void LoadLevel();
    void UpdatDay();
    void WaveEnd(const BigInteger& per);
    void NextWave();

    // The result type and boss reward of a wave that ended (exposed for the balance tools).
    static int ResultType(bool bossWave, bool failed);
    static BigInteger BossReward(int enemyId, bool failed, const BigInteger& per);

    // The board the battle is laid out on, in world units, centred on the origin.
    static constexpr float kBoardWidth = 640, kBoardHeight = 1136;
    // Orthographic size that shows the whole board on a screen of height/width `ratio`.
    static float CameraSize(float ratio);
    // How far the camera rises above the board's centre so the board rests on the bottom edge.
    static float CameraLift(float size);
    // Frames the board for the current screen; again whenever the screen changes size.
    void SizeCamera();

    // The battlefield object under a screen point, or null.
    eng::GameObject* PickAt(eng::Vec2 screen) const;

  private:
    void DispatchPointer();
    int m_sizedW = -1, m_sizedH = -1;
    void Release(eng::GameObject* hit);
};
