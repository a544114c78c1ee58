/*
 * Turns the raycaster's targets under the interface root into plain records, each with its scene
 * path and a rectangle converted to a top-left origin. Without a raycaster or engine the list is
 * empty.
 */
#include "game/ui/PointerTargets.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/ui/UIRoot.h"

namespace {

std::string PathOf(const eng::GameObject& go) {
    std::string path = go.name();
    // Climbs to the topmost parent, putting each name in front.
    for (const eng::Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace

std::vector<PointerTarget> PointerTargets::Collect() {
    std::vector<PointerTarget> out;
    UIRoot* root = UIRoot::root();
    auto* raycaster = root ? root->gameObject().GetComponent<eng::GraphicRaycaster>() : nullptr;
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!raycaster || !engine) return out;
    std::vector<eng::GraphicRaycaster::Target> targets;
    raycaster->CollectTargets(targets);
    const float screenH = float(engine->screenHeight());
    out.reserve(targets.size());
    // On a screen 1920 high, a rectangle with yMax 1900 gets y 20.
    for (const auto& t : targets)
        out.push_back(
            {PathOf(*t.gameObject), t.screen.x, screenH - t.screen.yMax(), t.screen.w, t.screen.h});
    return out;
}
