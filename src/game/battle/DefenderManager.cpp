/*
 * Keeps three records of the board in step: the saved grid in GameData, the `defenders` map from
 * cell number to live unit, and the queues of waiting levels. Placements and drags write the save
 * first and change the units once that step is accepted. A drag starts in OnDefenderSelected and
 * ends in a drop or cancel call, with selectDefenderIndex naming the source cell in between. A
 * merge is saved at once, but its unit appears when the bump ends, and m_merging marks the cell
 * meanwhile. Update then runs frenzy, the queues and the two hints, which share one finger through
 * FingerGame.
 */
#include "game/battle/DefenderManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Context.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Defender.h"
#include "game/battle/GameObjectPool.h"
#include "game/battle/MergeEffect.h"
#include "game/core/InvokeFunc.h"
#include "game/core/Logs.h"
#include "game/core/TutorialStep.h"
#include "game/state/GameData.h"
#include "game/state/ShopPrice.h"
#include "game/state/UserData.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"

namespace {

// Held by the engine context rather than by the component, so the merge count outlives a manager
// that is destroyed.
struct DefenderManagerState {
    DefenderManager* instance = nullptr;
    int merges = 0;
};

DefenderManagerState& S() {
    return eng::Context::Current().Get<DefenderManagerState>();
}

bool TutorialRunning() {
    return TutorialStep::Counting(GameData::getNoviceGuideID());
}

}  // namespace

// Null before a manager's Awake and after its OnDestroy, so callers have to check it, as
// BuyDefender does.
DefenderManager* DefenderManager::Instance() {
    return S().instance;
}

int DefenderManager::merges() {
    return S().merges;
}

// Has to run before SetGrid: that method checks the cell number against gridCount, not against the
// size of these vectors.
void DefenderManager::Awake() {
    S().instance = this;
    gridAnchors.resize(GameConstance::gridCount);
    gridHighlights.resize(GameConstance::gridCount);
    // Frenzy bought in an earlier run goes on where it stopped.
    _frenzyTime = UserData::getFrenzyTime();
}

void DefenderManager::Start() {
    fingerAnimTime = GameConstance::FingerAnimTime;
    CloseDefenderAnimTime = GameConstance::CloseDefenderAnimTime;
}

DefenderManager::DefenderManager() = default;
DefenderManager::~DefenderManager() = default;

// Removes the pending finger call along with the merge effects. Instance() is cleared only if it
// still names this manager, so one that has already registered in its place stays reachable.
void DefenderManager::OnDestroy() {
    if (m_mergeEffects) m_mergeEffects->Destroy();
    m_mergeEffects.reset();
    if (m_fingerEndCall >= 0) InvokeFunc::RemoveInvokeFunc(m_fingerEndCall);
    m_fingerEndCall = -1;
    if (S().instance == this) S().instance = nullptr;
}

void DefenderManager::SetGrid(int index, eng::GameObject* anchor, eng::GameObject* highlight) {
    if (index < 0 || index >= GameConstance::gridCount) {
        Logs::Error("no such cell", index);
        return;
    }
    gridAnchors[size_t(index)] = anchor;
    gridHighlights[size_t(index)] = highlight;
}

void DefenderManager::GameInit() {
    for (auto& h : gridHighlights)
        if (eng::GameObject* go = h.Get()) go->SetActive(false);
}

// A saved id of 0 is an empty cell, so ids above 0 get a unit. The units come first and the queues
// after, which leaves the waiting defenders to the cells still free.
void DefenderManager::LoadData() {
    for (int i = 0; i < GameConstance::gridCount; ++i)
        if (const int id = GameData::getGridDefenderId(i); id > 0) CreateDefenderInit(i, id);
    LoadQueues();
}

void DefenderManager::LoadQueues() {
    defenderList3 = GameData::getDefenderQueue(GameData::boughtQueueSaveKey);
    defenderList2 = GameData::getDefenderQueue(GameData::droppedQueueSaveKey);
}

// Writes the bought and dropped queues in one step. The automatic queue is not saved.
// CreateDefender also passes this to CreatePlaced as `more`, so it can run inside a step that is
// already open.
void DefenderManager::SaveQueues() {
    GameData::SaveAsOneStep([this] {
        GameData::setDefenderQueue(GameData::boughtQueueSaveKey, defenderList3);
        GameData::setDefenderQueue(GameData::droppedQueueSaveKey, defenderList2);
    });
}

// Reloading the queues also drops entries pushed in memory by a step that was refused. Then the
// cells are compared one by one: a level 3 unit on a cell saved as 5 is destroyed and a fighting
// level 5 made; on a cell saved as 0 it is just removed.
void DefenderManager::SyncWithSave() {
    LoadQueues();
    for (int i = 0; i < GameConstance::gridCount; ++i) {
        // A merge in flight puts its own unit there when its bump ends.
        if (m_merging.contains(i)) continue;
        const int g = GameData::getGridDefenderId(i);
        Defender* d = DefenderAt(i);
        if (d && d->id != g) {
            // The picked unit is about to go, so the selection and its highlights must not outlive
            // it.
            if (i == selectDefenderIndex) ClearSelection();
            d->DestroyMe(false);
            defenders.erase(i);
            d = nullptr;
        }
        if (!d && g > 0) MakeUnit(i, g)->SetActive();
    }
}

eng::Transform* DefenderManager::Anchor(int index) const {
    if (index < 0 || size_t(index) >= gridAnchors.size()) return nullptr;
    eng::GameObject* go = gridAnchors[size_t(index)].Get();
    return go ? &go->transform() : nullptr;
}

// Null both for a cell without an entry and for an entry whose unit is already gone, so callers
// need a single test.
Defender* DefenderManager::DefenderAt(int index) const {
    auto it = defenders.find(index);
    return it == defenders.end() ? nullptr : it->second.Get();
}

// Builds the unit and registers it under its cell, replacing any entry there, but does not write
// the save. The caller then has to start it, with SetActive to fight at once or ShowBurn to
// arrive. A missing anchor is logged; a template without a Defender component throws before the
// map is touched.
Defender* DefenderManager::MakeUnit(int index, int id) {
    const auto& row = MetaManager::defenderMetas().at(id);
    eng::Transform* anchor = Anchor(index);
    if (!anchor) Logs::Error("cell has no anchor", index);
    eng::GameObject* go =
        eng::TemplateLoader::Instantiate(scene(), "Defender/" + row.prefab, anchor);
    go->transform().SetLocalPosition({0, 0, 0});
    auto* d = go->GetComponent<Defender>();
    if (!d) throw std::runtime_error("Defender/" + row.prefab + " has no Defender component");
    defenders[index] = d;
    d->GameInit(index, id);
    return d;
}

// For a unit the save already holds, from loading or from a finished merge: it counts it and sets
// it fighting with no egg, and leaves the grid as it is.
void DefenderManager::CreateDefenderInit(int index, int id) {
    BattleHooks::RecordArchieveCount(id, 1);
    MakeUnit(index, id)->SetActive();
}

// Needs a free cell, which the callers check first, since getGridEmptyIndex is negative on a full
// board. `more` runs before the grid write, inside the same step.
bool DefenderManager::CreatePlaced(int id, DefenderBurnType burn,
                                   const std::function<void()>& more) {
    const int index = GameData::getGridEmptyIndex();
    // Saved first: a refused step places nothing.
    if (!GameData::SaveAsOneStep([&] {
            if (more) more();
            GameData::PlaceDefender(index, id);
        }))
        return false;
    MakeUnit(index, id)->ShowBurn(burn);
    return true;
}

// Takes no coins itself. The count is recorded here even when the defender has to wait, which is
// why CreateDefender does not count it again on leaving the queue.
void DefenderManager::CreateDefenderBuy(int id, bool noegg) {
    GameData::SaveAsOneStep([&] {
        BattleHooks::RecordArchieveCount(id, 1);
        if (GameData::getGridEmptyIndex() < 0) {
            // Waits in the save with what paid for it.
            defenderList3.push_back(id);
            SaveQueues();
            return;
        }
        CreatePlaced(id, noegg ? DefenderBurnType::Null : DefenderBurnType::Gold);
    });
}

// The board is checked before the coins, so a player short of both sees the "GridNoEmpty" tip.
// Coins equal to the price are enough: 100 coins buy at a price of 100.
void DefenderManager::BuyDefender(int id, bool noegg) {
    if (GameData::getGridEmptyIndex() < 0) {
        BattleHooks::ShowTip("GridNoEmpty");
        return;
    }
    const BigInteger price = ShopPrice::GetDefenderBuyPrice(id);
    if (GameData::getCoin() < price) {
        BattleHooks::ShowTip("NoCoin");
        return;
    }
    // Checked before the payment, so no coins are spent when there is no battlefield to show the
    // unit on.
    DefenderManager* mgr = Instance();
    if (!mgr) {
        Logs::Error("no battlefield to place a bought defender", id);
        return;
    }
    const int index = GameData::getGridEmptyIndex();
    // The defender, its achievement count, the purchase and the payment are one step, saved
    // before the unit shows: a refused step keeps the coins and places nothing.
    if (!GameData::BuyDefender(index, id, price, [id] { BattleHooks::RecordArchieveCount(id, 1); }))
        return;
    mgr->MakeUnit(index, id)->ShowBurn(noegg ? DefenderBurnType::Null : DefenderBurnType::Gold);
}

// On a full board the level is dropped, not queued. CreateDefender tests for a free cell before it
// takes an entry off the queue, so a waiting one is not lost that way.
void DefenderManager::CreateDefenderAuto(int id) {
    if (GameData::getGridEmptyIndex() < 0) return;
    CreatePlaced(id, DefenderBurnType::Silver);
}

void DefenderManager::CreateDefenderDrop(int id) {
    if (GameData::getGridEmptyIndex() < 0) return;
    CreatePlaced(id, DefenderBurnType::Flag);
}

// Places the dropped defender now if a cell is free; otherwise it waits in the saved queue until
// CreateDefender finds room.
void DefenderManager::AddList(int id) {
    if (GameData::getGridEmptyIndex() >= 0) {
        CreateDefenderDrop(id);
        return;
    }
    defenderList2.push_back(id);
    SaveQueues();
}

// Called when the bump ends. The merged level is already in the saved grid, so this makes the unit
// and pops it to 1.2 times its size and back, 0.3 s in all.
void DefenderManager::CreateDefenderCompose(int index, int id) {
    CreateDefenderInit(index, id);
    Defender* d = DefenderAt(index);
    eng::Transform& t = d->transform();
    eng::Sequence pop = eng::Tweens::MakeSequence();
    pop.Append(eng::TransformTweens::Scale(t, 1.2f, 0.15f))
        .Append(eng::TransformTweens::Scale(t, 1.f, 0.15f));
    pop.SetTarget(&d->gameObject());
    BattleHooks::ShowShopBadge();
}

// Places at most one defender a call, so a long queue empties over several frames. Bought ones go
// first, then dropped, then automatic; a later queue waits while an earlier one has entries.
void DefenderManager::CreateDefender() {
    if (GameData::getGridEmptyIndex() < 0) return;
    // A saved entry leaves its queue in the step that places it.
    if (!defenderList3.empty()) {
        // Counted for the achievements when it was bought.
        const int id = defenderList3.front();
        // Taken off before the step, because SaveQueues writes the list as it stands in memory. If
        // the step is refused the id goes back to the front, which keeps the order.
        defenderList3.pop_front();
        if (!CreatePlaced(id, DefenderBurnType::Gold, [this] { SaveQueues(); }))
            defenderList3.push_front(id);
    } else if (!defenderList2.empty()) {
        const int id = defenderList2.front();
        defenderList2.pop_front();
        if (!CreatePlaced(id, DefenderBurnType::Flag, [this] { SaveQueues(); }))
            defenderList2.push_front(id);
    } else if (!defenderList.empty()) {
        const int id = defenderList.front();
        defenderList.pop_front();
        CreateDefenderAuto(id);
    }
}

// --- drags ----------------------------------------------------------------------------------

void DefenderManager::OnDefenderSelected(int index) {
    // The selection before this one must have ended through ClearSelection: emptying gridSelects
    // here forgets its cells without hiding their highlights.
    selectDefenderIndex = index;
    gridSelects.clear();
    const Defender* picked = DefenderAt(index);
    for (auto& [cell, h] : defenders) {
        const Defender* d = h.Get();
        // Other cells holding the same level are lit, as these are the ones the picked unit could
        // merge with.
        if (!d || cell == index || !picked || d->id != picked->id) continue;
        if (eng::GameObject* hl = gridHighlights[size_t(cell)].Get()) hl->SetActive(true);
        gridSelects.push_back(cell);
    }
    // Picking up a unit ends a running hint and starts the wait for the next merge hint afresh.
    CloseFingerAnim();
}

void DefenderManager::ClearSelection() {
    selectDefenderIndex = -1;
    for (int cell : gridSelects)
        if (cell >= 0 && size_t(cell) < gridHighlights.size())
            if (eng::GameObject* hl = gridHighlights[size_t(cell)].Get()) hl->SetActive(false);
    gridSelects.clear();
}

// Chooses the drop by the saved level of the target cell. With a level 5 picked up, an empty cell
// (0) means a move, a level 3 a swap and another level 5 a merge into 6. The source cell itself,
// or a number off the board (-1), sends the unit back.
void DefenderManager::OnDragInDefender(int index) {
    const int s = selectDefenderIndex;
    if (s >= 0) {
        const int g = index >= 0 && index < GameConstance::gridCount
                          ? GameData::getGridDefenderId(index)
                          : -1;
        if (g < 0 || index == s) {
            OnDragCancel();
        } else if (g == 0) {
            DefenderChangePos(index);
        } else if (g != GameData::getGridDefenderId(s)) {
            // Different levels are sorted out before the maxLevel test, so a level 120 unit can
            // still be swapped and only two equal ones get the tip.
            SwitchDefender(index);
        } else if (g >= maxLevel) {
            BattleHooks::ShowTip("DefenderComposeMaxLevel");
            OnDragCancel();
        } else {
            ComposeDefender(index);
        }
    }
    // Comes last because the methods above read selectDefenderIndex as the source cell.
    ClearSelection();
}

// Puts the picked unit back to work but leaves the selection set; CallDragCancel and
// OnDragInDefender clear it afterwards. With nothing selected the index is -1, which has no unit,
// so nothing happens.
void DefenderManager::OnDragCancel() {
    if (Defender* d = DefenderAt(selectDefenderIndex)) {
        d->OnDragCancel();
        d->SetActive();
    }
}

void DefenderManager::CallDragCancel() {
    if (selectDefenderIndex < 0) return;
    OnDragCancel();
    ClearSelection();
}

// The save goes first: if it refuses, the unit returns to its cell. Otherwise the unit leaves with
// its animation while its map entry goes at once, so the cell no longer leads to it.
void DefenderManager::OnDragInTrash() {
    const int s = selectDefenderIndex;
    if (s < 0) return;
    if (!GameData::TrashDefender(s)) {
        CallDragCancel();
        return;
    }
    if (Defender* d = DefenderAt(s)) d->DestroyMe(true);
    defenders.erase(s);
    ClearSelection();
}

void DefenderManager::DefenderChangePos(int index) {
    const int s = selectDefenderIndex;
    Defender* d = DefenderAt(s);
    if (!d) return;
    if (!GameData::MoveDefender(s, index)) {
        OnDragCancel();
        return;
    }
    // Parent and index are both moved to the new cell before PositionChanged runs.
    d->transform().SetParent(Anchor(index));
    d->index = index;
    d->OnDragCancel();
    d->PositionChanged();
    d->SetActive();
    // The old key has to go, or two cells would lead to the same unit.
    defenders.erase(s);
    defenders[index] = d;
    if (GameData::getNoviceGuideID() == TutorialStep::Move) GameData::changeNoviceGuideID();
}

void DefenderManager::SwitchDefender(int index) {
    const int s = selectDefenderIndex;
    Defender* a = DefenderAt(s);
    Defender* b = DefenderAt(index);
    if (!a) return;
    // The target must be active. ComposeDefender calls UnActive on its target for the bump, and a
    // unit still arriving may not be fighting yet; in such a case the dragged unit goes back.
    if (!b || !b->IsActive()) {
        OnDragCancel();
        return;
    }
    if (!GameData::SwapDefenders(s, index)) {
        OnDragCancel();
        return;
    }
    a->transform().SetParent(Anchor(index));
    b->transform().SetParent(Anchor(s));
    // The units' own index fields and the map entries below have to change together, since both
    // say which unit stands where.
    std::swap(a->index, b->index);
    defenders[index] = a;
    defenders[s] = b;
    for (Defender* d : {a, b}) {
        d->OnDragCancel();
        d->PositionChanged();
        d->SetActive();
    }
}

// Saves the merge first, then shows it: the dragged unit is moved onto the target's cell, both
// bump apart and back for 0.4 s, and the callback replaces them with one unit a level higher.
void DefenderManager::ComposeDefender(int index) {
    const int s = selectDefenderIndex;
    if (GameData::getNoviceGuideID() == TutorialStep::Merge) GameData::changeNoviceGuideID();
    Defender* src = DefenderAt(s);
    Defender* dst = DefenderAt(index);
    if (!src || !dst || !dst->IsActive()) {
        OnDragCancel();
        return;
    }
    // Stays within maxLevel because OnDragInDefender turns away two units of level 120: the
    // highest merge is 119 with 119, giving 120.
    const int level = src->id + 1;
    // Compared before the merge is saved, while the stored best is still the old one. With a best
    // of 7, two 7s give 8, a new best; two 5s give 6, which is not.
    const bool newBest = level > GameData::getMaxDefenderId();
    // The merge and its count for the daily task are one step, saved before anything moves.
    if (!GameData::SaveAsOneStep([&] {
            BattleHooks::RecordTaskCount(1, 1);
            GameData::MergeDefenders(s, index);
        })) {
        OnDragCancel();
        return;
    }
    S().merges++;
    // From here until the bump ends the save holds the new level while the cell still shows the
    // old unit. The mark keeps SyncWithSave from taking that for a mismatch.
    m_merging.insert(index);
    dst->UnActive();
    src->transform().SetParent(Anchor(index));
    src->OnDragCancel();
    src->UnActive();
    // Both go as the merged unit comes: only its label shows, popping.
    src->ShowLabel(false);
    dst->ShowLabel(false);
    // The source cell is free from now on. The target keeps its map entry through the bump, until
    // MakeUnit overwrites it with the merged unit.
    defenders.erase(s);
    // Both start from the centre of the same cell, so the moves to -40 and 40 part them evenly and
    // bring them back together.
    src->transform().SetLocalPosition({0, 0, 0});
    dst->transform().SetLocalPosition({0, 0, 0});
    SoundManager::playSound("se_compose");

    eng::Transform& ts = src->transform();
    eng::Transform& td = dst->transform();
    eng::Sequence bumpSrc = eng::Tweens::MakeSequence();
    bumpSrc.Append(eng::TransformTweens::MoveLocalX(ts, -40.f, 0.2f))
        .Append(eng::TransformTweens::MoveLocalX(ts, 0.f, 0.2f));
    bumpSrc.SetTarget(&src->gameObject());
    // Handles, not pointers: a unit or the manager may be gone by the time the callback runs.
    eng::Handle<Defender> hs(src), hd(dst);
    eng::Handle<DefenderManager> self(this);
    eng::Sequence bumpDst = eng::Tweens::MakeSequence();
    bumpDst.Append(eng::TransformTweens::MoveLocalX(td, 40.f, 0.2f))
        .Append(eng::TransformTweens::MoveLocalX(td, 0.f, 0.2f));
    bumpDst.SetTarget(&dst->gameObject());
    // One callback is enough, as both sequences last 0.2 + 0.2 s. The mark is lifted and the
    // merged unit made before the effect, which needs that unit on the cell.
    bumpDst.OnComplete([hs, hd, self, index, level, newBest] {
        if (Defender* a = hs.Get()) a->DestroyMe(false);
        if (Defender* b = hd.Get()) b->DestroyMe(false);
        if (DefenderManager* m = self.Get()) {
            m->m_merging.erase(index);
            m->CreateDefenderCompose(index, level);
            m->ShowMergeEffect(index, newBest);
        }
    });
}

// Needs the merged unit in place, for its sorting order and label. It is only decoration, so it
// gives up quietly if a piece is missing; the merge itself is already done.
void DefenderManager::ShowMergeEffect(int index, bool newBest) {
    Defender* unit = DefenderAt(index);
    eng::Transform* anchor = Anchor(index);
    if (!unit || !anchor) return;
    if (!m_mergeEffects) {
        eng::GameObject* proto =
            eng::TemplateLoader::Instantiate(scene(), "Defender/MergeEffect", &transform());
        if (!proto) return;
        // This copy serves as the pool's pattern and is not shown itself.
        proto->SetActive(false);
        m_mergeEffects = GameObjectPool::Create(&transform(), proto, 0);
    }
    eng::GameObject* fx = m_mergeEffects->GetNode();
    auto* effect = fx ? fx->GetComponent<MergeEffect>() : nullptr;
    if (!effect) return;
    // Set in world space, because the effects are pooled under the manager and not under the cell.
    fx->transform().SetPosition(anchor->position());
    effect->Play(newBest, unit->sortingOrder(), unit->labelLevel.Get());
}

// Picks the level of a free defender from the row of the best level reached. An out2 of 0 means
// out1 is the sole choice. Otherwise `min` gives the lower of the two, and without it a roll of 51
// or more gives out1 and a lower one out2. With no row it falls back to level 1.
int DefenderManager::getOutDefenderID(bool min) {
    const auto* row = MetaManager::airdropMetas().find(GameData::getMaxDefenderId());
    if (!row) {
        Logs::ErrorOnce("airdrop has no row for the best defender", GameData::getMaxDefenderId());
        return 1;
    }
    if (row->out2 == 0) return row->out1;
    if (min) return std::min(row->out1, row->out2);
    const int r = eng::Engine::Current().random().Range(1, 100);
    return r >= 51 ? row->out1 : row->out2;
}

// Replaces the time left rather than adding to it; a caller that extends frenzy has to pass the
// sum.
void DefenderManager::SetFrenzyTime(float seconds) {
    _frenzyTime = std::min(seconds, GameConstance::frenzyMaxTime);
    UserData::setFrenzyTime(_frenzyTime);
}

void DefenderManager::OnApplicationPause(bool paused) {
    if (paused) UserData::setFrenzyTime(_frenzyTime);
}

void DefenderManager::OnApplicationQuit() {
    UserData::setFrenzyTime(_frenzyTime);
}

// --- every frame ----------------------------------------------------------------------------

void DefenderManager::Update(float dt) {
    // Creation runs before the hints, so they judge the board as this frame leaves it. The merge
    // hint precedes the trash hint and wins if both are due, since its finger stops the other.
    UpdateFrenzy(dt);
    UpdateCreation(dt);
    UpdateMergeHint(dt);
    UpdateTrashHint(dt);
}

void DefenderManager::UpdateFrenzy(float dt) {
    // Read before the time is reduced, so frenzy is switched off on the frame after it runs out.
    // While it is on, ShowFrenzy is repeated each frame, which brings in units that arrived
    // meanwhile.
    const bool on = _frenzyTime > 0;
    // Off and shown off: units arrive out of frenzy, so there is nothing to change.
    if (on || m_frenzyShown) ShowFrenzy(on);
    BattleHooks::SetFrenzySlider(_frenzyTime);
    if (_frenzyTime < 0) return;
    const float before = _frenzyTime;
    _frenzyTime -= dt;
    // Saved once a second as it runs down, so a run that ends without its quit steps keeps
    // about what was left.
    if (std::ceil(_frenzyTime) < std::ceil(before)) UserData::setFrenzyTime(_frenzyTime);
}

void DefenderManager::ShowFrenzy(bool on) {
    m_frenzyShown = on;
    for (auto& [cell, h] : defenders) {
        Defender* d = h.Get();
        if (!d) continue;
        d->frenzy = on;
        eng::GameObject* icon = d->frenzyIcon.Get();
        // The flame is built for a unit on its first frenzy and hidden afterwards, so switching
        // off builds nothing.
        if (on && !icon) {
            icon = eng::TemplateLoader::Instantiate(scene(), "UI/Component/FrenzyIcon",
                                                    &d->transform());
            icon->SetName("FrenzyIcon");
            d->frenzyIcon = icon;
        }
        if (icon) icon->SetActive(on);
    }
}

void DefenderManager::UpdateCreation(float dt) {
    if (!defenderList.empty() || !defenderList2.empty() || !defenderList3.empty()) CreateDefender();
    const float period = GameConstance::adsTcreateDefenderAutoTimeime;
    // The tutorial holds the timer where it is. Otherwise it counts just past the period, say to
    // 15.01 of 15, and the next frame queues a defender and starts again from 0.
    if (createDefenderAutoTime <= period && !TutorialRunning()) {
        createDefenderAutoTime += dt;
    } else if (createDefenderAutoTime >= period) {
        // One automatic defender waits at most.
        if (defenderList.empty()) defenderList.push_back(getOutDefenderID(false));
        createDefenderAutoTime = 0;
    }
    // Reached on the frame the timer has just restarted, and on each frame the tutorial holds it
    // at 0.
    if (createDefenderAutoTime <= 0) BattleHooks::SetOfflineTime();
}

// Waits out fingerAnimTime, then points from the first unit, in cell order, that has an equal
// further on. With levels 1, 4, 2, 4 on cells 0 to 3 the finger goes from cell 1 to cell 3.
void DefenderManager::UpdateMergeHint(float dt) {
    if (GameData::getNoviceGuideID() != TutorialStep::Finished || FingerGame) return;
    fingerAnimTime -= dt;
    if (fingerAnimTime >= 0) return;
    for (int i = 0; i < GameConstance::gridCount; ++i) {
        const int n = GameData::getGridDefenderId(i);
        // Empty cells and units of the top level have no merge to suggest.
        if (n <= 0 || n >= maxLevel) continue;
        for (int j = i + 1; j < GameConstance::gridCount; ++j)
            if (GameData::getGridDefenderId(j) == n)
                if (eng::Transform* to = Anchor(j)) {
                    ShowFinger(i, to->position(), false);
                    return;
                }
    }
    // Reached when no pair was found, so the board is searched again after a full wait and not on
    // the next frame. After a shown hint, CloseFingerAnim restarts the wait.
    fingerAnimTime = GameConstance::FingerAnimTime;
}

// Counts down only while the board is full and no finger is out; a freed cell or another hint
// starts the wait over.
void DefenderManager::UpdateTrashHint(float dt) {
    bool anyEmpty = false;
    for (int i = 0; i < GameConstance::gridCount; ++i)
        if (GameData::getGridDefenderId(i) == 0) anyEmpty = true;
    if (anyEmpty || FingerGame) {
        CloseDefenderAnimTime = GameConstance::CloseDefenderAnimTime;
        return;
    }
    CloseDefenderAnimTime -= dt;
    if (CloseDefenderAnimTime >= 0) return;
    eng::GameObject* can = trash.Get();
    if (!can) can = scene().Find("Trash");
    // The lowest level a free delivery could bring now. With outputs 5 and 3 this is 3, so a level
    // 2 unit is worth throwing away and a level 3 is not. The first such unit in cell order is
    // shown, not the weakest.
    const int below = getOutDefenderID(true);
    if (can)
        for (int i = 0; i < GameConstance::gridCount; ++i) {
            const int n = GameData::getGridDefenderId(i);
            if (n > 0 && n < below) {
                ShowFinger(i, can->transform().position(), true);
                return;
            }
        }
    CloseDefenderAnimTime = GameConstance::CloseDefenderAnimTime;
}

// Shows the one kept finger, moving from the cell to `to`. Without a finger layer it hangs under
// the manager.
void DefenderManager::ShowFinger(int fromCell, eng::Vec3 to, bool trashHint) {
    eng::Transform* from = Anchor(fromCell);
    if (!from) return;
    eng::Transform* layer = BattleHooks::FingerLayer();
    eng::Transform* parent = layer ? layer : &transform();
    eng::GameObject* finger = m_keptFinger.Get();
    if (finger) {
        if (finger->transform().parent() != parent) finger->transform().SetParent(parent);
        finger->SetActive(true);
    } else {
        finger = eng::TemplateLoader::Instantiate(scene(), "UI/Component/fingerAnim", parent);
        m_keptFinger = finger;
    }
    const eng::Vec3 start = from->position();
    finger->transform().SetPosition(start);
    finger->transform().SetLocalScale({1, 1, 1});
    // Marks a hint as running, which holds back both hint timers until EndFinger clears it.
    FingerGame = finger;
    // Twelve runs of 1.25 s fill the 15 s of fingerShowTime; changing one of these constants means
    // changing the others.
    eng::TransformTweens::Move(finger->transform(), to.xy(), fingerMoveTime)
        .SetLoops(fingerLoops, eng::LoopType::Restart);
    eng::Handle<DefenderManager> self(this);
    // An end call left from an earlier finger would hide this one too soon.
    if (m_fingerEndCall >= 0) InvokeFunc::RemoveInvokeFunc(m_fingerEndCall);
    m_fingerEndCall = InvokeFunc::AddInvokeFunc(fingerShowTime, [self, trashHint] {
        DefenderManager* m = self.Get();
        if (!m) return;
        // Cleared first, so that EndFinger below does not try to remove the call that is now
        // running.
        m->m_fingerEndCall = -1;
        if (trashHint)
            m->setCloseDefenderAnimTime();
        else
            m->CloseFingerAnim();
    });
}

// Ends any running hint first, so its move does not go on pulling the shared finger. If the target
// cell has no anchor, no new finger is shown.
void DefenderManager::ShowGuideFinger(int fromCell, int toCell) {
    EndFinger();
    if (eng::Transform* to = Anchor(toCell)) ShowFinger(fromCell, to->position(), false);
}

// Restarts neither hint timer; the two methods below each add their own. With no finger out it
// just clears the handle and any pending call.
void DefenderManager::EndFinger() {
    if (eng::GameObject* f = FingerGame.Get()) {
        // The finger object is reused, so a move left running would still be pulling it when it is
        // next shown.
        eng::TransformTweens::Kill(f->transform());
        f->SetActive(false);
    }
    FingerGame.Reset();
    if (m_fingerEndCall >= 0) InvokeFunc::RemoveInvokeFunc(m_fingerEndCall);
    m_fingerEndCall = -1;
}

void DefenderManager::CloseFingerAnim() {
    fingerAnimTime = GameConstance::FingerAnimTime;
    EndFinger();
}

void DefenderManager::setCloseDefenderAnimTime() {
    CloseDefenderAnimTime = GameConstance::CloseDefenderAnimTime;
    EndFinger();
}
