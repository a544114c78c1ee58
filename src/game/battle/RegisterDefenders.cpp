/*
 * Binds the names templates use to component classes and their members. Each Define ties a type
 * name to a class, and the chained Field calls pair a text key with a member pointer. The two
 * halves are checked differently: renaming a member stops the build here, while changing a text
 * still builds but no longer matches templates that use the old one.
 */
#include "game/battle/RegisterDefenders.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/battle/Bullet.h"
#include "game/battle/BulletEffectLaser.h"
#include "game/battle/BulletEffectScale.h"
#include "game/battle/Defender.h"
#include "game/battle/DefenderEgg.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/DefenderUI.h"
#include "game/battle/GameEffect.h"
#include "game/battle/GameTrash.h"
#include "game/battle/MapGrid.h"
#include "game/battle/MergeEffect.h"
#include "game/battle/TierMark.h"

// Only describes types and creates no objects, so it has to run before a template naming one of
// them is instantiated.
void RegisterDefenderComponents() {
    auto& reg = eng::ComponentRegistry::Instance();
    reg.Define<Defender>("Defender")
        .Field("id", &Defender::id)
        .Field("skeParent", &Defender::skeParent)
        .Field("body", &Defender::body)
        .Field("bulletObj", &Defender::bulletObj)
        .Field("labelLevel", &Defender::labelLevel)
        .Field("collider", &Defender::collider);
    reg.Define<Bullet>("Bullet")
        .Field("bulletSpeed", &Bullet::bulletSpeed)
        .Field("spEffect", &Bullet::spEffect)
        .Field("spGlow", &Bullet::spGlow)
        .Field("spTrail", &Bullet::spTrail)
        .Field("effFoot", &Bullet::effFoot)
        .Field("shootSound", &Bullet::shootSound)
        .Field("hitSound", &Bullet::hitSound);
    // MergeEffect tests each of these handles before using it, so a template may leave one out.
    // Its label is not listed because Play receives a new one for each merge.
    reg.Define<MergeEffect>("MergeEffect")
        .Field("flash", &MergeEffect::flash)
        .Field("rays", &MergeEffect::rays)
        .Field("number", &MergeEffect::number);
    reg.Define<BulletEffectLaser>("BulletEffectLaser").Field("bullet", &BulletEffectLaser::bullet);
    reg.Define<BulletEffectScale>("BulletEffectScale").Field("scaleR", &BulletEffectScale::scaleR);
    reg.Define<DefenderEgg>("DefenderEgg")
        .Field("spEggGold", &DefenderEgg::spEggGold)
        .Field("spEggSilver", &DefenderEgg::spEggSilver)
        .Field("spEggFlag", &DefenderEgg::spEggFlag);
    reg.Define<DefenderManager>("DefenderManager")
        .Field("gridAnchors", &DefenderManager::gridAnchors)
        .Field("gridHighlights", &DefenderManager::gridHighlights)
        .Field("bulletParent", &DefenderManager::bulletParent)
        .Field("trash", &DefenderManager::trash)
        .Field("grids", &DefenderManager::grids);
    // No fields: the class has no data members of its own, and its place is a constant.
    reg.Define<GameTrash>("GameTrash");
    reg.Define<GameEffect>("GameEffect")
        .Field("critEffect", &GameEffect::critEffect)
        .Field("doubleDamage", &GameEffect::doubleDamage);
    // No fields here either: the mark looks up its renderer or image on its own object in Awake,
    // so one type serves both the board and the window template.
    reg.Define<TierMark>("TierMark");
    reg.Define<DefenderUI>("DefenderUI").Field("graphic", &DefenderUI::graphic);
}
