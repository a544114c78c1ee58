#include "game/ui/MakeScaleFixed.h"

#include "engine/scene/Transform.h"

void MakeScaleFixed::Update(float) {
    eng::Transform& t = transform();
    t.SetLocalScale(sc);
    const eng::Vec3 world = t.lossyScale();
    // An axis of sc at 0 has no ratio: it keeps the scale it was given.
    auto ratio = [](float w, float s) { return s != 0 ? w / s : s; };
    t.SetLocalScale({ratio(world.x, sc.x), ratio(world.y, sc.y), ratio(world.z, sc.z)});
}
