/*
 * Answers pointer messages on the trash can: it swells while pressed, shrinks on release and
 * reports each release to the defender manager as a possible drop.
 */
#include "game/battle/GameTrash.h"

#include "engine/anim/TransformTweens.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DefenderManager.h"

eng::MessageTable GameTrash::Messages() const {
    static const eng::MessageEntry table[] = {eng::Msg<&GameTrash::OnTouchDown>("OnTouchDown"),
                                              eng::Msg<&GameTrash::OnTouchUp>("OnTouchUp"),
                                              eng::Msg<&GameTrash::OnClick>("OnClick")};
    return table;
}

void GameTrash::Awake() {
    transform().SetPosition({kPlace.x, kPlace.y, 0});
}

void GameTrash::OnTouchDown() {
    // Ends a tween still running from a quick earlier touch, so two do not fight over the scale.
    eng::TransformTweens::Kill(transform());
    eng::TransformTweens::Scale(transform(), 1.1f, 0.2f);
}

void GameTrash::OnTouchUp() {
    eng::TransformTweens::Kill(transform());
    eng::TransformTweens::Scale(transform(), 1.f, 0.2f);
    // Also runs when the press began on another object, which is how a dragged defender arrives.
    if (DefenderManager* mgr = DefenderManager::Instance()) mgr->OnDragInTrash();
}

void GameTrash::OnClick() {
    BattleHooks::ShowTip("GameMainWindowTrashTip");
}
