/*
 * Gives a reused object the draw and update position of a fresh one, first renewing its whole
 * tree's renderers, then moving it back in the scene.
 */
#include "game/battle/ReusedObject.h"

#include "engine/render/WorldRenderer.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
// Parents are renewed before their children, so a child's renderer gets a later order than its
// parent's.
void RenewDrawOrder(eng::GameObject& go) {
    for (auto& c : go.components())
        if (auto* r = eng::ComponentCast<eng::WorldRenderer>(c.get())) r->RenewCreationOrder();
    for (eng::Transform* ch : go.transform().children()) RenewDrawOrder(ch->gameObject());
}
}  // namespace

void ReusedObject::PlaceAsNew(eng::GameObject& go) {
    RenewDrawOrder(go);
    go.scene().MoveToBack(go);
}
