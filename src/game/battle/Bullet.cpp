/*
 * Flies a pooled shot from a defender to one enemy, then applies damage, a chance of a skill, and
 * a hit effect. GameInit sets the shooter and target handles, tints the sprites and takes the
 * first step at once; Update repeats Step until the shot lands or its target stops being active.
 * Recycle then clears both handles, and two null handles are how Update knows a shot is resting.
 * The colour, glow and text mark depend on the same skill number and colour-blind setting, so
 * their switches must be changed together.
 */
#include "game/battle/Bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RendererSortOrderBefore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BulletEffectLaser.h"
#include "game/battle/Defender.h"
#include "game/battle/DefenderSkillMode.h"
#include "game/battle/DefenderTarget.h"
#include "game/battle/GameObjectPool.h"
#include "game/battle/GameObjectPoolItem.h"
#include "game/state/PlayerSettings.h"
#include "game/tables/DefenderMeta.h"

// --- bullet ---------------------------------------------------------------------------------

eng::Color Bullet::ShotColor(int skill) {
    // Colour-blind marks: a palette told apart with red-green colour blindness (sky blue,
    // vermillion, bluish green on yellow), and each skill also has its own glow shape.
    if (PlayerSettings::getColorblind()) switch (DefenderSkillMode(skill)) {
            case DefenderSkillMode::Slow:
                return eng::Color::Rgb(0x009e73);
            case DefenderSkillMode::Double:
                return eng::Color::Rgb(0xd55e00);
            case DefenderSkillMode::Freeze:
                return eng::Color::Rgb(0x56b4e9);
            case DefenderSkillMode::None:
                return eng::Color::Rgb(0xf0e442);
        }
    switch (DefenderSkillMode(skill)) {
        case DefenderSkillMode::Slow:
            return eng::Color::Rgb(0x8cff5a);
        case DefenderSkillMode::Double:
            return eng::Color::Rgb(0xff4d3a);
        case DefenderSkillMode::Freeze:
            return eng::Color::Rgb(0x6fe3ff);
        case DefenderSkillMode::None:
            break;
    }
    // Reached by None and by numbers outside the enum. An unknown number falls through the
    // colour-blind switch as well, since no case matches it there, and ends up with this colour.
    return eng::Color::Rgb(0xffd04a);
}

const char* Bullet::GlowArt(int skill) {
    if (PlayerSettings::getColorblind()) switch (DefenderSkillMode(skill)) {
            case DefenderSkillMode::Slow:
                return "art/battle/bullet_glow_ring";
            case DefenderSkillMode::Double:
                return "art/battle/bullet_glow_triangle";
            case DefenderSkillMode::Freeze:
                return "art/battle/bullet_glow_star";
            case DefenderSkillMode::None:
                break;
        }
    return "art/battle/bullet_glow";
}

// The trailing space lets a caller put the result straight before its text, as
// Defender::OnLocalize does; the empty string leaves that text as it was.
std::string Bullet::SkillMark(int skill) {
    if (!PlayerSettings::getColorblind()) return {};
    switch (DefenderSkillMode(skill)) {
        case DefenderSkillMode::Slow:
            return "\u25CB ";  // a ring, as the shot's glow
        case DefenderSkillMode::Double:
            return "\u25B2 ";  // a triangle
        case DefenderSkillMode::Freeze:
            return "\u2605 ";  // a star
        case DefenderSkillMode::None:
            break;
    }
    return {};
}

void Bullet::GameInit(Defender* shooter, DefenderTarget* enemy) {
    from = shooter;
    target = enemy;
    // A shot without a shooter, or whose shooter has no table row yet, is dressed as skill 0.
    const int skill = shooter && shooter->meta ? shooter->meta->skill : 0;
    const eng::Color tint = ShotColor(skill);
    if (eng::SpriteRenderer* glow = spGlow.Get()) {
        const char* art = GlowArt(skill);
        // A reused shot keeps its last picture, so this matters when the colour-blind setting has
        // changed since the previous flight.
        if (glow->sprite != art) glow->sprite = art;
    }
    for (auto* h : {&spGlow, &spTrail})
        if (eng::SpriteRenderer* r = h->Get())
            r->color = eng::Color{tint.r, tint.g, tint.b, r->color.a};
    // The first step runs in the frame of firing, so the caller must place the bullet before
    // GameInit. At very short range the shot can land and be recycled in here, leaving both
    // handles empty on return.
    Step(eng::Engine::Current().frameClock().deltaTime());
    if (!shootSound.empty()) SoundManager::playSound(shootSound);
}

void Bullet::Update(float dt) {
    if (target.IsNull() && from.IsNull()) return;  // resting in the pool
    Step(dt);
}

void Bullet::Step(float dt) {
    DefenderTarget* enemy = target.Get();
    if (!enemy || !enemy->IsTargetActive()) {
        Recycle();
        return;
    }
    eng::Transform& t = transform();
    const eng::Vec3 hit = enemy->HitPoint();
    const eng::Vec3 pos = t.position();
    const eng::Vec3 d = hit - pos;
    const float dist = d.Length();
    const float planar = d.xy().Length();
    // The angle is measured from straight up and is positive when the target lies to the left. A
    // target level with the shot and to its right gives acos(0) = 90, stored as -90. With no
    // planar distance the division is skipped and the old rotation stays.
    if (planar > 0) {
        const float angle = std::acos(std::clamp(d.y / planar, -1.f, 1.f)) * 180.f / 3.14159265f;
        t.SetLocalRotationZ(pos.x - hit.x >= 0 ? angle : -angle);
    }
    // Capping the step at the remaining distance prevents overshooting. At speed 750 and dt 0.02 a
    // step is 15 units, so a target 10 units away is reached exactly.
    const float step = std::min(dist, bulletSpeed * dt);
    const eng::Vec3 next = dist > 0 ? pos + d * (step / dist) : pos;
    t.SetPosition(next);
    if ((hit - next).Length() < 1.f) {
        // If the shooter is gone by now, no damage is dealt, yet the effect still shows. Recycle
        // stays last because it clears the shooter handle, which a beam reaches through this
        // bullet.
        if (Defender* shooter = from.Get()) Hit(*enemy, *shooter);
        ShowEffect(*enemy);
        Recycle();
    }
}

void Bullet::Hit(DefenderTarget& enemy, Defender& shooter) {
    if (!shooter.meta) return;
    const DefenderMeta& m = *shooter.meta;
    enemy.GetDamage(m.power, true);
    const auto skill = DefenderSkillMode(m.skill);
    if (skill == DefenderSkillMode::None) return;
    // The comparison is strict: a skillValue of 0.25 triggers on a draw of 0.1 but not on 0.25.
    // Plain shots return earlier and use up no random number.
    if (!(m.skillValue > eng::Engine::Current().random().Value())) return;
    switch (skill) {
        case DefenderSkillMode::Slow:
            enemy.GetSlow();
            break;
        case DefenderSkillMode::Double:
            // The unit's power is dealt a second time on top of the normal hit, so a power of 10
            // comes to 20 in two calls.
            enemy.GetDamage(m.power, false);
            enemy.GetDoubleDamage();
            break;
        case DefenderSkillMode::Freeze:
            enemy.GetFreeze();
            break;
        case DefenderSkillMode::None:
            break;
    }
}

Bullet::Bullet() = default;
Bullet::~Bullet() = default;

// Effect copies are moved under the enemy's parent when shown, so they would not go away as
// children of the bullet; their pool is destroyed explicitly.
void Bullet::OnDestroy() {
    if (m_effects) m_effects->Destroy();
    m_effects.reset();
}

void Bullet::ShowEffect(DefenderTarget& enemy) {
    eng::GameObject* effect = spEffect.Get();
    eng::Transform* skeParent = enemy.SkeParent();
    if (effect && skeParent) {
        // The pool is made on the first hit that has something to show, and later hits of this
        // bullet reuse it.
        if (!m_effects) m_effects = GameObjectPool::Create(&transform(), effect, 0);
        eng::GameObject* copy = m_effects->GetNode();
        if (copy) {
            // Held inactive until it is placed and told its shooter, so it starts fresh.
            copy->SetActive(false);
            copy->transform().SetParent(skeParent->parent());
            // A body may be mirrored by a negative x scale. Taking the absolute value, -0.8
            // becomes 0.8 on all three axes, so the effect keeps its size without being flipped.
            const float s = std::fabs(skeParent->localScale().x);
            copy->transform().SetLocalScale({s, s, s});
            copy->transform().SetPosition(effFoot ? skeParent->position() : transform().position());
            copy->transform().SetLocalRotationZ(0);
            // A beam needs to know its shooter before it shows.
            if (auto* laser = copy->GetComponentInChildren<BulletEffectLaser>(true))
                laser->bullet = this;
            copy->SetActive(true);
            // In front of the body it hits, following it as the enemy walks on.
            auto* order = copy->GetComponent<eng::RendererSortOrderBefore>();
            if (!order) order = copy->AddComponent<eng::RendererSortOrderBefore>();
            // The sorting component stays on a reused copy, but the enemy may be a different one
            // each time, so the target is set again on every hit.
            order->target = enemy.BodyRenderer();
            order->lift = kHitEffectLift;
            order->Apply();
        }
    }
    if (!hitSound.empty()) SoundManager::playSound(hitSound);
}

void Bullet::Recycle() {
    // Clearing the handles first puts the shot in the resting state that Update tests, whichever
    // way the object is then put away.
    from.Reset();
    target.Reset();
    if (auto* item = gameObject().GetComponent<GameObjectPoolItem>())
        item->release();
    else
        gameObject().SetActive(false);
}
