#include "game/battle/GameTrash.h"

#include <algorithm>

#include "engine/anim/TransformTweens.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DefenderManager.h"
#include "game/ui/UIRoot.h"

eng::MessageTable GameTrash::Messages() const {
    static const eng::MessageEntry table[] = {eng::Msg<&GameTrash::OnTouchDown>("OnTouchDown"),
                                              eng::Msg<&GameTrash::OnTouchUp>("OnTouchUp"),
                                              eng::Msg<&GameTrash::OnClick>("OnClick")};
    return table;
}

eng::Vec3 GameTrash::PlaceFor(float battleSize, float uiSize, eng::Vec2 screen) {
    float h = screen.y, w = screen.x;
    if (battleSize > 0) {
        h = 2 * battleSize;
        w = screen.y > 0 ? h * screen.x / screen.y : h;
    }
    float k = 1;
    if (battleSize > 0 && uiSize > 0) k = std::min(battleSize / uiSize, uiSize / battleSize);
    return {leftMargin - w / 2, k * bottomMargin - h / 2, 0};
}

void GameTrash::Awake() {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine) return;
    const eng::Vec2 screen{float(engine->screenWidth()), float(engine->screenHeight())};
    eng::Camera* battle = eng::Camera::main();
    float uiSize = 0;
    if (UIRoot* root = UIRoot::root())
        if (eng::Camera* ui = root->mainCamera.Get()) uiSize = ui->orthographicSize;
    transform().SetPosition(PlaceFor(battle ? battle->orthographicSize : 0, uiSize, screen));
}

void GameTrash::OnTouchDown() {
    eng::TransformTweens::Kill(transform());
    eng::TransformTweens::Scale(transform(), 1.1f, 0.2f);
}

void GameTrash::OnTouchUp() {
    eng::TransformTweens::Kill(transform());
    eng::TransformTweens::Scale(transform(), 1.f, 0.2f);
    if (DefenderManager* mgr = DefenderManager::Instance()) mgr->OnDragInTrash();
}

void GameTrash::OnClick() {
    BattleHooks::ShowTip("GameMainWindowTrashTip");
}
