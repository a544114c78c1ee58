/*
 * Builds a sized rectangle object for interface tests; without a parent it dereferences root, so
 * SetUp must have run.
 */
#include "UiFixture.h"

#include "engine/ui/RectTransform.h"

namespace uitest {

eng::GameObject* UiFixture::MakeRect(const std::string& name, eng::Vec2 size,
                                     eng::Transform* parent) {
    eng::GameObject* go = scene.CreateGameObject(name, parent ? parent : &root->transform());
    go->AddComponent<eng::RectTransform>()->SetSizeDelta(size);
    return go;
}

}  // namespace uitest
