#include "game/core/TransformTools.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void TransformTools::DestroyAllChildren(eng::Transform* transform) {
    if (!transform) return;
    eng::Scene& scene = transform->gameObject().scene();
    // Destruction is queued, so the child list holds still while it is walked.
    for (int i = transform->childCount() - 1; i >= 0; --i)
        scene.Destroy(&transform->GetChild(i)->gameObject());
}
