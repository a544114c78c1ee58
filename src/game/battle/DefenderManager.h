#pragma once
// Owns the defenders on the twelve cells of one battlefield. Rebuilds them from the saved
// grid, places new ones (bought, dropped, automatic every 15 s) in the first empty cell or
// queues them while the board is full, and carries out the player's drags: move, swap,
// merge two equal levels, or throw one into the trash. It also runs frenzy and the two
// finger hints. The saved grid is the truth: every step writes its cells at once, in one
// store transaction. One per battlefield, reachable as Instance() while it lives.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/battle/DefenderBurnType.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class Defender;
class GameObjectPool;
class MapGrid;

class DefenderManager : public eng::Component {
  public:
    static constexpr int maxLevel = 120;
    static constexpr float fingerMoveTime = 1.25f;
    static constexpr int fingerLoops = 12;
    static constexpr float fingerShowTime = 15.f;

    static DefenderManager* Instance();
    // Merges carried out in this run (the run report).
    static int merges();

    // Cell anchors (defenders stand at their origin) and highlight overlays, by cell number.
    // The twelve cells, in cell-number order.
    std::vector<eng::Handle<MapGrid>> grids;
    std::vector<eng::Handle<eng::GameObject>> gridAnchors;
    std::vector<eng::Handle<eng::GameObject>> gridHighlights;
    std::map<int, eng::Handle<Defender>> defenders;
    eng::Handle<eng::GameObject> bulletParent;
    // The trash can, target of the throw-away hint.
    eng::Handle<eng::GameObject> trash;
    int selectDefenderIndex = -1;
    std::vector<int> gridSelects;
    // Queued levels: automatic, dropped, bought.
    std::deque<int> defenderList, defenderList2, defenderList3;
    float createDefenderAutoTime = 0;
    float fingerAnimTime = 0;
    float CloseDefenderAnimTime = 0;
    eng::Handle<eng::GameObject> FingerGame;
    // The finger built once and shown again each time, hidden in between.
    eng::Handle<eng::GameObject> m_keptFinger;

    const char* TypeName() const override { return "DefenderManager"; }
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    DefenderManager();
    ~DefenderManager() override;

    // Gives cell `index` its anchor and highlight (the cells call it as they set up).
    void SetGrid(int index, eng::GameObject* anchor, eng::GameObject* highlight);
    void GameInit();
    void LoadData();
    // The board and the waiting defenders as the save has them, after a refused step.
    void SyncWithSave();

    void CreateDefenderInit(int index, int id);
    void CreateDefenderBuy(int id, bool noegg);
    // The coin purchase of defender `id` (shop and quick-buy): refused with a tip when the
    // board is full or the coins are short.
    static void BuyDefender(int id, bool noegg);
    void CreateDefenderAuto(int id);
    void CreateDefenderDrop(int id);
    void AddList(int id);
    void CreateDefenderCompose(int index, int id);
    void CreateDefender();

    void OnDefenderSelected(int index);
    void OnDragInDefender(int index);
    void OnDragCancel();
    void CallDragCancel();
    void OnDragInTrash();

    int getOutDefenderID(bool min);
    float FrenzyTime() const { return _frenzyTime; }
    // Sets (and saves) the frenzy time left, capped at frenzyMaxTime.
    void SetFrenzyTime(float seconds);
    // Leaving saves the frenzy time left to the moment.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The tutorial's finger from one cell to another, ended after 15 s.
    void ShowGuideFinger(int fromCell, int toCell);
    void CloseFingerAnim();
    void setCloseDefenderAnimTime();

    Defender* DefenderAt(int index) const;

  private:
    Defender* MakeUnit(int index, int id);
    // A defender into the first empty cell, `more` saved in the same step; false (nothing
    // placed) when the step was refused.
    bool CreatePlaced(int id, DefenderBurnType burn, const std::function<void()>& more = {});
    void LoadQueues();
    void SaveQueues();
    void DefenderChangePos(int index);
    void SwitchDefender(int index);
    void ComposeDefender(int index);
    void ClearSelection();
    eng::Transform* Anchor(int index) const;

    void UpdateFrenzy(float dt);
    // Every unit in or out of frenzy, its flame shown or hidden.
    void ShowFrenzy(bool on);
    void UpdateCreation(float dt);
    void UpdateMergeHint(float dt);
    void UpdateTrashHint(float dt);
    // Shows the finger moving from a cell to `to` (world), ended after 15 s by `end`.
    void ShowFinger(int fromCell, eng::Vec3 to, bool trashHint);
    void EndFinger();

    // The flash and level pop over cell `index` after a merge; stronger for a new best level.
    void ShowMergeEffect(int index, bool newBest);

    float _frenzyTime = 0;
    bool m_frenzyShown = false;
    int m_fingerEndCall = -1;
    // Merge effects, reused from one merge to the next.
    std::unique_ptr<GameObjectPool> m_mergeEffects;
    // Cells whose merge is still bumping.
    std::set<int> m_merging;
};
