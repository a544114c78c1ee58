/*
 * Runs one defender on the board: it chooses a target, times its attacks, fires pooled bullets,
 * and handles dragging, hatching and removal. While isActive is set, Update calls Move, which
 * counts up to the cooldown and calls Attack; that starts the animation and remembers the enemy,
 * and OnAttackShoot later sends the bullet at it. Touching an active unit clears isActive and sets
 * onDrag, so it follows the pointer instead of fighting. GameInit must come before ShowBurn and
 * any fighting, as it sets the table row, the two facing scales and the bullet pool. ShowBurn
 * leads to SetActive, directly, after a short tween or by way of an egg.
 */
#include "game/battle/Defender.h"

#include <cmath>

#include "engine/anim/Ease.h"
#include "engine/anim/TransformTweens.h"
#include "engine/render/Camera.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/Bullet.h"
#include "game/battle/DefenderEgg.h"
#include "game/battle/DefenderManager.h"
#include "game/battle/DefenderTarget.h"
#include "game/battle/SkeletonBody.h"
#include "game/battle/TierMark.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TutorialStep.h"
#include "game/state/GameData.h"
#include "game/state/PlayerSettings.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"

eng::MessageTable Defender::Messages() const {
    // The table is static, so it is built once and shared by the units; the entries name methods,
    // not instances.
    static const eng::MessageEntry table[] = {
        eng::Msg<&Defender::OnTouchDown>("OnTouchDown"),
        eng::Msg<&Defender::OnTouchUp>("OnTouchUp"), eng::Msg<&Defender::OnClick>("OnClick"),
        eng::Msg<&Defender::OnLocalize>("OnLocalize"),
        eng::Msg<&Defender::OnColorblind>(PlayerSettings::colorblindMessage)};
    return table;
}

void Defender::OnLocalize() {
    if (eng::TextRenderer* label = labelLevel.Get(); label && meta)
        label->text =
            Bullet::SkillMark(meta->skill) +
            StringTools::Format(GameLocalizationWrap::Get("DefenderLv"), {std::to_string(id)});
}

void Defender::GameInit(int cell, int level) {
    id = level;
    index = cell;
    // Keeps a pointer into the table, so the row must stay in place for as long as the unit uses
    // it.
    meta = &MetaManager::defenderMetas().at(level);
    onDrag = false;
    attackIntervalDt = 0;
    if (DefenderEgg* egg = spEgg.Get()) egg->gameObject().SetActive(false);
    if (eng::GameObject* sp = skeParent.Get()) {
        // The scale is read before mirroring and is taken as the right-facing one. A template
        // scale of (0.5, 0.5, 1) gives (-0.5, 0.5, 1) for left, and Move switches between the two.
        skeOldScale = sp->transform().localScale();
        skeOldScaleLeft = {-skeOldScale.x, skeOldScale.y, skeOldScale.z};
        sp->transform().SetLocalScale(skeOldScaleLeft);  // a new unit faces left
    }
    // The label and the badge are made once; a repeated GameInit finds the handles set and just
    // refreshes their contents.
    if (!labelLevel) {
        eng::GameObject* label =
            eng::TemplateLoader::Instantiate(scene(), "Defender/labelLevel", &transform());
        label->transform().SetLocalPosition({0, labelLocalY, 0});
        labelLevel = label->GetComponentInChildren<eng::TextRenderer>(true);
    }
    if (!tierMark) {
        eng::GameObject* mark =
            eng::TemplateLoader::Instantiate(scene(), TierMark::kBoardTemplate, &transform());
        tierMark = mark->GetComponent<TierMark>();
    }
    if (TierMark* mark = tierMark.Get()) {
        mark->SetShown(true);
        mark->SetLevel(level);
    }
    OnLocalize();
    // The renderers have to be collected before PositionChanged, which writes the sorting order
    // into that list.
    CollectRenderers();
    PositionChanged();
    if (Bullet* proto = bulletObj.Get()) {
        DefenderManager* mgr = DefenderManager::Instance();
        eng::GameObject* parent = mgr ? mgr->bulletParent.Get() : nullptr;
        // Drops the pool of an earlier GameInit before making a new one. Bullets go under the
        // manager's bullet parent, or beside the unit when there is none, so they do not move
        // along with it.
        DestroyBullets();
        bulletPool = GameObjectPool::Create(parent ? &parent->transform() : transform().parent(),
                                            &proto->gameObject(), 1);
    }
}

void Defender::CollectRenderers() {
    // Cleared first, so that a second call does not list a renderer twice.
    m_bodyRenderers.clear();
    eng::GameObject* root = skeParent.Get();
    if (!root) return;
    std::vector<eng::WorldRenderer*> found;
    root->GetComponentsInChildren(found, true);
    for (auto* r : found) m_bodyRenderers.push_back(r);
}

void Defender::Start() {
    eng::GameObject* bodyObj = body.Get();
    if (!bodyObj) bodyObj = skeParent.Get();
    if (bodyObj) {
        auto* driver = bodyObj->AddComponent<DefenderSke>();
        // Looks for a skeleton in order: one already assigned, then a component of the body that
        // implements DefenderSkeleton, and last a wrapper around a plain SkeletonAnimation.
        if (!ske)
            for (auto& c : bodyObj->components())
                if (auto* s = dynamic_cast<DefenderSkeleton*>(c.get())) ske = s;
        if (!ske)
            if (auto* anim = bodyObj->GetComponent<eng::SkeletonAnimation>()) {
                // The driver owns the wrapper, while `ske` here is a plain pointer to it and is
                // valid only as long as the driver lives.
                driver->ownSkeleton = std::make_unique<SkeletonBody>(*anim);
                ske = driver->ownSkeleton.get();
            }
        driver->defender = this;
        driver->ske = ske;
        dske = driver;
        if (ske) {
            attackAnimLength = ske->AnimationDuration("attack");
            // Replaces a zero or negative length, so attackAnimLength is above zero once a
            // skeleton was found.
            if (attackAnimLength <= 0) attackAnimLength = 1;
            ske->SetListener(driver);
            ske->PlayAnimation("normal", true);
        } else {
            Logs::Warning("defender body has no skeleton", gameObject().name());
        }
    }
    if (m_bodyRenderers.empty()) CollectRenderers();
    SetLayer("sprite");
    // The bullet template is never fired itself: it is the model for the pool, and its position
    // marks the muzzle.
    if (Bullet* b = bulletObj.Get()) b->gameObject().SetActive(false);
}

void Defender::OnDestroy() {
    DestroyBullets();
}

// Can be called repeatedly: GameInit, DestroyMe and OnDestroy all use it. Afterwards the null pool
// makes OnAttackShoot return without firing.
void Defender::DestroyBullets() {
    if (bulletPool) bulletPool->Destroy();
    bulletPool.reset();
}

namespace {
constexpr int kLabelOrderLift = 4000;
}  // namespace

void Defender::PositionChanged() {
    // A unit lower on the screen gets a higher order and is drawn in front. At y = -250.7 the body
    // gets 250, the badge 251 and the label 4250.
    m_order = int(std::trunc(-transform().position().y));
    for (auto& h : m_bodyRenderers)
        if (auto* r = h.Get()) r->sortingOrder = m_order;
    // The level label hangs below the unit, over the row beneath: keep it above every unit
    // of its layer (orders follow -y, within a few thousand).
    if (auto* label = labelLevel.Get()) label->sortingOrder = m_order + kLabelOrderLift;
    // Over its own disc; units of other rows are a cell's height of orders away.
    if (auto* mark = MarkRenderer()) mark->sortingOrder = m_order + 1;
    if (DefenderEgg* egg = spEgg.Get()) egg->PositionChanged(m_order);
}

// Changes the layer name and leaves the order alone, so a unit returning from a drag still has the
// order of its last PositionChanged.
void Defender::SetLayer(std::string_view layer) {
    for (auto& h : m_bodyRenderers)
        if (auto* r = h.Get()) r->sortingLayerName = std::string(layer);
    if (auto* label = labelLevel.Get()) label->sortingLayerName = std::string(layer);
    if (auto* mark = MarkRenderer()) mark->sortingLayerName = std::string(layer);
}

eng::WorldRenderer* Defender::MarkRenderer() const {
    TierMark* mark = tierMark.Get();
    return mark ? mark->gameObject().GetComponent<eng::WorldRenderer>() : nullptr;
}

void Defender::Update(float dt) {
    if (onDrag) {
        if (eng::Camera* cam = eng::Camera::main()) {
            eng::Vec2 p = eng::Engine::Current().input().mousePosition();
            eng::Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
            // Only x and y follow the pointer; the unit keeps its own depth.
            transform().SetPosition({w.x, w.y, transform().position().z});
        }
    }
    if (isActive) Move(dt);
}

void Defender::PlayNormal() {
    if (ske) ske->PlayAnimation("normal", true);
}

void Defender::FindEnemy() {
    // The old target is dropped first, so it stays empty when nobody is in range, and Move
    // searches again on the next frame.
    targetEnemy.Reset();
    DefenderTarget* best = nullptr;
    const eng::Vec3 me = transform().position();
    BattleHooks::ForEachEnemy([&](DefenderTarget& e) {
        if (!e.IsTargetActive()) return;
        if ((e.transform().position() - me).Length() > GameConstance::defenderAttackRange) return;
        // Strictly further: on a tie the earlier enemy of the wave keeps the place.
        if (!best || e.MoveDistance() > best->MoveDistance()) best = &e;
    });
    if (best) targetEnemy = best;
}

void Defender::Move(float dt) {
    // An attack is under way but its enemy died or left before the bullet was sent: the pending
    // shot is called off and the body returns to its idle animation.
    if (!attackShootEnemy.IsNull()) {
        DefenderTarget* shot = attackShootEnemy.Get();
        if (!shot || !shot->IsTargetActive()) {
            attackShootEnemy.Reset();
            if (DefenderSke* d = dske.Get()) d->attackTrigger = false;
            PlayNormal();
        }
    }
    DefenderTarget* target = targetEnemy.Get();
    if (!target) {
        // Without a target the count starts from zero, so a newly found enemy is shot at after a
        // full cooldown. The timer starts on the next frame, because this one ends after the
        // search.
        attackIntervalDt = 0;
        FindEnemy();
        return;
    }
    const eng::Vec3 me = transform().position();
    const eng::Vec3 there = target->transform().position();
    if (target->IsTargetActive() && (there - me).Length() <= GameConstance::defenderAttackRange) {
        // An enemy at the same x counts as being on the right.
        if (eng::GameObject* sp = skeParent.Get())
            sp->transform().SetLocalScale(there.x < me.x ? skeOldScaleLeft : skeOldScale);
        // Frenzy speeds up the clock and leaves the cooldown itself unchanged: with a factor of 2,
        // a cooldown of 1 second passes in 0.5.
        attackIntervalDt += (frenzy ? GameConstance::frenzyAttackSpeed : 1.f) * dt;
        if (meta && attackIntervalDt >= meta->cd) {
            // The overshoot carries over (one attack a frame at most), so the rate of fire
            // does not depend on the frame step.
            attackIntervalDt = std::min(attackIntervalDt - meta->cd, meta->cd);
            Attack();
        }
        return;
    }
    // Dead or out of range: only the target goes, the timer keeps its count.
    targetEnemy.Reset();
    // If another enemy is found right here, it inherits the running count. If not, the next frame
    // takes the no-target branch above and sets the count to zero.
    FindEnemy();
}

void Defender::Attack() {
    if (targetEnemy.IsNull()) return;
    if (DefenderSke* d = dske.Get()) d->PlayAttack();
    // Kept apart from targetEnemy, so that a change of target during the animation does not
    // redirect the shot already begun.
    attackShootEnemy = targetEnemy;
}

eng::Vec3 Defender::MuzzlePosition() const {
    if (Bullet* b = bulletObj.Get()) return b->transform().position();
    return transform().position();
}

void Defender::OnAttackShoot() {
    DefenderTarget* enemy = attackShootEnemy.Get();
    // The handle is left set here on purpose of the check in Move, which sees the inactive enemy
    // and cancels the attack.
    if (!enemy || !enemy->IsTargetActive()) return;
    if (!bulletPool) return;
    if (auto* b = bulletPool->GetNode()->GetComponent<Bullet>()) {
        // Placed before GameInit, which already flies the first step from this position.
        b->transform().SetPosition(MuzzlePosition());
        b->GameInit(this, enemy);
    }
    // Emptying the handle limits an attack to one bullet, even if this is called again before the
    // next Attack.
    attackShootEnemy.Reset();
}

void Defender::OnTouchDown() {
    // During the merge step of the tutorial, only the unit on cell 1 can be picked up.
    if (GameData::getNoviceGuideID() == TutorialStep::Merge && index != 1) return;
    // A unit still in its egg, already dragged or being removed is not active and cannot be picked
    // up.
    if (!isActive) return;
    attackIntervalDt = 0;
    isActive = false;
    onDrag = true;
    if (DefenderManager* mgr = DefenderManager::Instance()) mgr->OnDefenderSelected(index);
    // A disabled collider is skipped by picking, so the pointer finds the cell or unit beneath the
    // dragged one.
    if (auto* c = collider.Get()) c->SetEnabled(false);
    PlayNormal();
    SetLayer("before");
    ShowLabel(false);  // over another cell its label would run into that cell's own
}

void Defender::OnTouchUp() {
    DefenderManager* mgr = DefenderManager::Instance();
    if (!mgr) return;
    // A release that arrives at the dragged unit itself cancels the drag; one that arrives at a
    // resting unit passes that unit's cell to the manager as the place of the drop.
    if (onDrag)
        mgr->CallDragCancel();
    else
        mgr->OnDragInDefender(index);
}

void Defender::OnClick() {
    DefenderEgg* egg = spEgg.Get();
    // A click matters only while the unit waits inside a visible egg, where it is passed on to the
    // egg.
    if (!isActive && egg && egg->gameObject().activeSelf()) egg->EggBurn();
}

void Defender::OnDragCancel() {
    onDrag = false;
    if (auto* c = collider.Get()) c->SetEnabled(true);
    // The unit stays a child of its cell during the drag, so a local position of zero puts it
    // back. isActive is not restored here; fighting resumes once SetActive is called.
    transform().SetLocalPosition({0, 0, 0});
    SetLayer("sprite");
    ShowLabel(true);
}

void Defender::ShowLabel(bool on) {
    if (eng::TextRenderer* label = labelLevel.Get()) label->gameObject().SetActive(on);
}

void Defender::SetActive() {
    isActive = true;
    if (TierMark* mark = tierMark.Get()) mark->SetShown(true);  // out of its egg
}

void Defender::UnActive() {
    attackIntervalDt = 0;
    isActive = false;
}

void Defender::DestroyMe(bool anim) {
    // Switched off at once, so the unit neither attacks nor can be picked up during the 0.3
    // seconds it takes to shrink.
    isActive = false;
    if (TierMark* mark = tierMark.Get()) mark->SetShown(false);  // the disc shrinks away
    DestroyBullets();
    eng::GameObject* sp = skeParent.Get();
    if (!anim || !sp) {
        scene().Destroy(&gameObject());
        return;
    }
    onDrag = false;
    // The callback holds a handle instead of a pointer, because the object may be destroyed by
    // other means before the tween ends.
    eng::Handle<eng::GameObject> self(&gameObject());
    // Stops a tween still running on the body, such as the growth started by ShowBurn, which would
    // write to the same scale.
    eng::TransformTweens::Kill(sp->transform());
    eng::TransformTweens::Scale(sp->transform(), 0.f, 0.3f)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([self] {
            if (eng::GameObject* go = self.Get()) go->scene().Destroy(go);
        });
}

void Defender::ShowBurn(DefenderBurnType type) {
    eng::GameObject* sp = skeParent.Get();
    // The kind without an egg: the body grows from nothing to its left-facing scale in 0.2
    // seconds, and the unit becomes active at the end. Without a body there is nothing to grow, so
    // it is activated directly.
    if (type == DefenderBurnType::Null) {
        if (!sp) {
            SetActive();
            return;
        }
        sp->transform().SetLocalScale({0, 0, 0});
        eng::Handle<Defender> self(this);
        eng::TransformTweens::Scale(sp->transform(), skeOldScaleLeft, 0.2f)
            .SetEase(eng::Ease::OutSine)
            .OnComplete([self] {
                if (Defender* d = self.Get()) d->SetActive();
            });
        return;
    }
    // The egg is made on first need and kept; GameInit only hides it, so a later call reuses it.
    if (!spEgg) {
        eng::GameObject* eggObj =
            eng::TemplateLoader::Instantiate(scene(), "Defender/DefenderEgg", &transform());
        eggObj->transform().SetLocalPosition({0, eggLocalY, 0});
        auto* egg = eggObj->GetComponent<DefenderEgg>();
        if (!egg) {
            Logs::Error("Defender/DefenderEgg has no DefenderEgg");
            scene().Destroy(eggObj);
            // Without a usable egg nothing would hatch the unit later, so it is made active
            // immediately.
            SetActive();
            return;
        }
        egg->defender = this;
        spEgg = egg;
        // The egg did not exist when PositionChanged last ran, so it is given the current order
        // here.
        egg->PositionChanged(m_order);
    }
    if (sp) sp->transform().SetLocalScale({0, 0, 0});
    // The egg hides the disc and its colour: the badge waits for the hatching too.
    if (TierMark* mark = tierMark.Get()) mark->SetShown(false);
    spEgg->ShowBurn(type);
}
