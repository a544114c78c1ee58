/*
 * Lays the beam between the muzzle and the effect's own position each time it is enabled, so
 * `bullet` must be set, and still hold its shooter, before the object is activated.
 */
#include "game/battle/BulletEffectLaser.h"

#include "engine/scene/GameObject.h"
#include "game/battle/Bullet.h"
#include "game/battle/Defender.h"
#include "game/core/FuncTools.h"

void BulletEffectLaser::OnEnable() {
    Bullet* b = bullet.Get();
    Defender* shooter = b ? b->from.Get() : nullptr;
    if (!shooter) return;
    eng::Transform& t = transform();
    if (eng::Transform* p = t.parent()) t.SetParent(p->parent(), true);
    const eng::Vec3 muzzle = shooter->MuzzlePosition();
    const eng::Vec3 own = t.position();
    const eng::Vec2 d = (muzzle - own).xy();
    // A distance of 250 gives a y scale of 2.5, and the beam is then centred halfway between both
    // ends.
    t.SetLocalScale({1, d.Length() / graphicLength, 1});
    t.SetPosition({(muzzle.x + own.x) / 2, (muzzle.y + own.y) / 2, own.z});
    t.SetLocalRotationZ(FuncTools::Vector2ToAngle(d.x, d.y));
}
