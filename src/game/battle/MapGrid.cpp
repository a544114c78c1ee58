/*
 * Drives one cell from its saved grid id. GameInit fixes the index that later clicks, drops and
 * price refreshes use, so it has to run before them. The lock object and m_locked change together,
 * in GameInit and again when a click opens the cell.
 */
#include "game/battle/MapGrid.h"

#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/DefenderManager.h"
#include "game/core/StringTools.h"
#include "game/state/GameData.h"
#include "game/tables/GameConstance.h"

namespace {
void Show(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

eng::MessageTable MapGrid::Messages() const {
    static const eng::MessageEntry t[] = {eng::Msg<&MapGrid::OnClick>("OnClick"),
                                          eng::Msg<&MapGrid::OnTouchUp>("OnTouchUp")};
    return t;
}

std::string MapGrid::LockText(int i) {
    return StringTools::BigintToFormatString(BigInteger(GameConstance::gridLockCoin[size_t(i)]));
}

void MapGrid::GameInit(int i) {
    index = i;
    if (DefenderManager* dm = DefenderManager::Instance())
        dm->SetGrid(i, spParent.Get(), spSelect.Get());
    if (GameData::getGridDefenderId(index) >= 0) {
        Show(spLock, false);
        m_locked = false;
        return;
    }
    Show(spLock, true);
    m_locked = true;
    // The answer is dropped, since the label is written next whatever it says.
    m_lockNotation.Changed();
    if (eng::TextRenderer* label = labelLock.Get()) label->text = LockText(index);
}

void MapGrid::Update(float) {
    // m_locked is tested first, so an open cell never asks the watch.
    if (!m_locked || !m_lockNotation.Changed()) return;
    if (eng::TextRenderer* label = labelLock.Get()) label->text = LockText(index);
}

void MapGrid::OnClick() {
    // An id of 0 or more is an open cell, empty or occupied, so only a locked one goes on to the
    // price.
    if (GameData::getGridDefenderId(index) >= 0) return;
    if (!GameData::UnlockGrid(index, BigInteger(GameConstance::gridLockCoin[size_t(index)])))
        return;
    Show(spLock, false);
    m_locked = false;
}

void MapGrid::OnTouchUp() {
    if (DefenderManager* dm = DefenderManager::Instance()) dm->OnDragInDefender(index);
}

void MapGrid::ShowSelect() {
    Show(spSelect, true);
}

void MapGrid::HideSelect() {
    Show(spSelect, false);
}
