#include "game/core/SceneBroadcast.h"

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

void SceneBroadcast::ToAll(std::string_view message) {
    eng::Engine* engine = eng::Engine::TryCurrent();
    if (!engine) return;
    // Copied: a receiver could create or destroy root objects.
    const std::vector<eng::GameObject*> roots = engine->scene().roots();
    // Every root: the board's level labels and marks are world objects outside the interface.
    for (eng::GameObject* root : roots)
        if (!root->destroyPending()) root->BroadcastMessage(message);
}
