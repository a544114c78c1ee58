/*
 * Moves a wave enemy along the path nodes, applies damage and timed slow or freeze, and takes it
 * out of the wave. isActive gates movement, buffs and hits: the spawner sets it after GameInit,
 * and it drops at death or at the path's end. Both exits meet in DestroyMe, which Move calls at
 * once and the death animation calls when it is over; the spawner then keeps the object, or it is
 * destroyed. A kept enemy goes through Reuse and then GameInit, so state belonging to one life has
 * to be reset in one of those two.
 */
#include "game/battle/Enemy.h"

#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/EnemySke.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/GameEffect.h"
#include "game/battle/GameManager.h"
#include "game/battle/GamePlay.h"
#include "game/battle/HealthBar.h"
#include "game/core/InvokeFunc.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/state/GameData.h"
#include "game/state/UserData.h"
#include "game/tables/EnemyMeta.h"
#include "game/tables/GameConstance.h"
#include "game/tables/MetaManager.h"

namespace {
// Null while there is no GamePlay; Move then stands still and GameInit logs an error and leaves
// the position alone.
const GameManager* Path() {
    GamePlay* gp = GamePlay::Instance();
    return gp ? gp->gameManager() : nullptr;
}
}  // namespace

void Enemy::KillReward(BigInteger& out, const EnemyMeta& m) {
    int b = UserData::getUserLootTimes() > 0 ? 3 : 1;
    b *= 2;
    BigInteger::Mul(out, m.money, b);
}

namespace {
// Renderers in tree order, the order instantiation makes them in.
void RenewDrawOrder(eng::GameObject& go) {
    for (auto& c : go.components())
        if (auto* r = eng::ComponentCast<eng::WorldRenderer>(c.get())) r->RenewCreationOrder();
    for (eng::Transform* ch : go.transform().children()) RenewDrawOrder(ch->gameObject());
}
}  // namespace

void Enemy::Reuse() {
    m_left = false;
    isActive = false;
    buffTime = 0;
    speedScale = 1;
    // An enemy killed while slowed or frozen still wears its tint, since Die stops the buff clock
    // without removing it.
    ShowLook(kRawLook);
    if (eng::GameObject* sp = skeParent.Get()) sp->transform().SetLocalScale(m_madeSkeScale);
    if (EnemySke* d = dske.Get()) {
        d->enemy = this;  // this enemy's handles were renewed when it left
        d->offTrigger = false;
    }
    SetBodyTimeScale(1);
    if (eng::SkeletonAnimation* s = ske.Get()) {
        // Goes to the skeleton directly: PlayWalk declines while the death animation is the
        // current one, which is how a killed enemy comes back.
        s->ClearTracks();
        s->SetAnimation(0, EnemySke::kWalk, true);
        s->Update(0);  // shows the walk at once, not the last frame of the death
    }
    if (eng::SpriteRenderer* body = Body()) body->sortingOrder = m_madeOrder;
    RenewDrawOrder(gameObject());
    scene().MoveToBack(gameObject());
}

void Enemy::GameInit(int enemyId, bool boss) {
    pathId = 0;
    const GameManager* path = Path();
    if (!path || path->m_PathNodes.empty() || !path->m_PathNodes[0]) {
        Logs::Error("enemy without a path", enemyId);
    } else {
        transform().SetPosition(path->m_PathNodes[0]->transform().position());
    }
    // Node 0 is the starting place, so the first node to walk to is node 1.
    pathId = 1;

    id = enemyId;
    meta = &MetaManager::enemyMetas().at(enemyId);
    eng::SpriteRenderer* body = Body();
    // Taken once, before the scaling below and before Update changes the sorting order. Reuse puts
    // both back, so a body last used small, or mirrored near the path's end, can serve next as a
    // boss at its template's size.
    if (!m_madeTaken) {
        m_madeTaken = true;
        if (eng::GameObject* sp = skeParent.Get()) m_madeSkeScale = sp->transform().localScale();
        if (body) m_madeOrder = body->sortingOrder;
    }

    moveDistance = 0;
    speedScale = 1;
    hp = meta->hp;

    // The bar is made once and stays with a kept enemy. Die hid it, so it has to be shown and
    // refilled for each new life.
    if (!healthBar) {
        eng::GameObject* bar =
            eng::TemplateLoader::Instantiate(scene(), HealthBar::kTemplate, &transform());
        healthBar = bar->GetComponent<HealthBar>();
        if (!healthBar) healthBar = bar->AddComponent<HealthBar>();
    }
    if (HealthBar* bar = healthBar.Get()) {
        bar->DrawOver(Body());
        bar->gameObject().SetActive(true);
        bar->SetFill(1.f);
        bar->SetColor(HealthBar::kFullColor);
    }

    if (!boss)
        if (eng::GameObject* sp = skeParent.Get())
            sp->transform().SetLocalScale({kSmallScale, kSmallScale, kSmallScale});
    Boss = boss;
}

void Enemy::Start() {
    eng::SkeletonAnimation* s = ske.Get();
    if (!s) {
        Logs::Error("enemy without a body skeleton", gameObject().name());
        return;
    }
    EnemySke* d = s->gameObject().GetComponent<EnemySke>();
    if (!d) d = s->gameObject().AddComponent<EnemySke>();
    d->enemy = this;
    d->ske = s;
    dske = d;
    if (d->CurrentAnimation() != EnemySke::kDie) d->PlayWalk();
    if (eng::SpriteRenderer* body = Body()) body->sortingLayerName = "sprite";
    // A kept enemy lives through many walks: what its first tint, hit and kill would build
    // is built now, so the battle itself allocates nothing for it.
    MakeLook(kSlowLook);
    MakeLook(kFreezeLook);
    if (meta) KillReward(m_reward, *meta);
    if (eng::GameObject* sp = skeParent.Get())
        if (eng::Transform* holder = sp->transform().parent())
            holder->ReserveChildren(size_t(holder->childCount()) + kEffectRoom);
}

eng::SpriteRenderer* Enemy::Body() const {
    const eng::SkeletonAnimation* s = ske.Get();
    return s ? s->GetRenderer() : nullptr;
}

void Enemy::Update(float dt) {
    if (!isActive) return;
    Move(dt);
    if (!isActive) return;  // got through this frame
    UpdateBuff(dt);
    // Enemies lower down get the higher order: y = -120 gives 120, y = 80 gives -80. The fraction
    // is cut off, so enemies within the same unit can share an order.
    if (eng::SpriteRenderer* body = Body()) body->sortingOrder = -int(transform().position().y);
}

void Enemy::Move(float dt) {
    const GameManager* path = Path();
    if (!path || pathId < 0 || size_t(pathId) >= path->m_PathNodes.size()) return;
    const PathNode* node = path->m_PathNodes[size_t(pathId)].Get();
    if (!node) return;

    eng::Vec3 p = transform().position();
    eng::Vec3 target = node->transform().position();
    // Arrival is judged in the plane only, z left out. Being close enough snaps the enemy onto the
    // node and aims it at the next one within the same frame, so at most one node is passed per
    // call.
    if (eng::Vec2::Distance(p.xy(), target.xy()) < kArriveDistance) {
        p = target;
        transform().SetPosition(p);
        const PathNode* next = node->m_next.Get();
        if (!next) {
            // Set before DestroyMe, because the spawner may end the wave inside that call.
            if (EnemySpawner* s = spawner.Get()) s->isFail = true;
            DestroyMe();
            return;
        }
        pathId += 1;
        // The last leg is walked mirrored: negating x turns the body around and keeps its size.
        if (next->gameObject().name() == PathNode::kEndName)
            if (eng::GameObject* sp = skeParent.Get()) {
                eng::Vec3 s = sp->transform().localScale();
                s.x = -s.x;
                sp->transform().SetLocalScale(s);
            }
        target = next->transform().position();
    }

    // With speed 60, scale 0.5 and dt 0.1 the step is 3; a target 12 away is then approached by 3
    // / 12 = a quarter of the gap. A step that reaches the target lands exactly on it, and the
    // rest of the step is dropped. The zero length test keeps the division from running on a zero
    // gap.
    const float step = meta ? meta->speed * speedScale * dt : 0.f;
    const eng::Vec3 d = target - p;
    const float len = d.Length();
    const eng::Vec3 moved = (len <= step || len == 0) ? target : p + d * (step / len);
    transform().SetPosition(moved);
    // Counts the step actually walked; the short snap onto a node is not included.
    moveDistance += (moved - p).Length();
}

void Enemy::UpdateBuff(float dt) {
    if (buffTime <= 0) return;
    buffTime -= dt;
    // Runs once, on the frame the time crosses zero; afterwards the check at the top returns
    // early.
    if (buffTime <= 0) BuffOver();
}

void Enemy::BuffOver() {
    buffTime = 0;
    speedScale = 1;
    SetBodyTimeScale(1);
    ShowLook(kRawLook);
}

void Enemy::MakeLook(Look k) {
    eng::SpriteRenderer* body = Body();
    // The raw look counts as made from the start, so it is never tinted here. Each tint is built
    // once, as a copy of the raw material with a fill colour added.
    if (!body || m_lookMade[k]) return;
    // The raw look is the body's own while it is shown, else kept in its slot.
    m_looks[k] = m_look == kRawLook ? body->material : m_looks[kRawLook];
    m_looks[k].SetColor("_FillColor", k == kSlowLook ? slowColor : freezeColor);
    m_looks[k].SetFloat("_FillPhase", 0.2f);
    m_lookMade[k] = true;
}

void Enemy::ShowLook(Look k) {
    eng::SpriteRenderer* body = Body();
    if (!body || k == m_look) return;
    MakeLook(k);
    // From raw to slow: the first swap puts the raw material into the raw slot and the spare on
    // the body, the second puts the slow material on the body and the spare into the slow slot.
    // Skipping the first would leave the raw material in the wrong slot.
    std::swap(body->material, m_looks[m_look]);  // the shown look back; the body has the spare
    std::swap(body->material, m_looks[k]);       // the wanted look on; its slot has the spare
    m_look = k;
}

void Enemy::SetBodyTimeScale(float s) {
    if (EnemySke* d = dske.Get()) d->SetTimeScale(s);
}

void Enemy::GetDamage(const BigInteger& d, bool isAnim) {
    if (!isActive || !meta) return;
    hp -= d;
    // Health left in whole percent: 30 of 120 gives 30 * 100 / 120 = 25, a fill of 0.25. Working
    // in big integers up to this point keeps huge health values out of float.
    BigInteger::MulDiv(m_percent, hp, 100, meta->hp);
    const float fill = float(m_percent.ToInt32()) / 100.f;
    if (HealthBar* bar = healthBar.Get()) {
        bar->SetFill(fill);
        // A blow larger than the health left makes hp, and so the fill, negative; the colour is
        // chosen from the clamped value.
        bar->SetColor(HealthBar::ColorFor(eng::Clamp01(fill)));
    }
    if (hp.Sign() <= 0) {
        Die();
        return;
    }
    if (isAnim)
        if (EnemySke* s = dske.Get()) s->PlayOff();
}

void Enemy::Die() {
    // A frozen enemy has a body time scale of 0, at which the death animation would not advance.
    SetBodyTimeScale(1);
    isActive = false;
    if (EnemySke* s = dske.Get()) {
        s->PlayDie();
    } else {
        DestroyMe();  // a body without a driver has no death to play
    }
    if (HealthBar* bar = healthBar.Get()) bar->gameObject().SetActive(false);
    if (!dieSound.empty()) SoundManager::playSound(dieSound);

    // Worked out at the moment of the kill, so the loot state now decides the amount, even if it
    // changes before the pay arrives. The coin text shows the same number.
    KillReward(m_reward, *meta);
    if (EnemySpawner* s = spawner.Get()) {
        s->PayLater(m_reward, kPayDelay);
    } else {
        // The amount is kept, not the enemy: it is gone before long.
        InvokeFunc::AddInvokeFunc(kPayDelay, [reward = m_reward] { GameData::changeCoin(reward); });
    }
    GamePlay::RecordKill();
    ShowCoinText(m_reward);
}

void Enemy::ShowCoinText(const BigInteger& amount) {
    // The interface canvas's world space is the screen: carry the bar's place over.
    eng::Vec3 at = healthBar ? healthBar->transform().position() : transform().position();
    GamePlay* gp = GamePlay::Instance();
    if (eng::Camera* cam = gp ? gp->mainCamera.Get() : nullptr) at = cam->WorldToScreenPoint(at);
    BattleHooks::ShowCoinText(amount, {at.x, at.y, 0}, Boss);
}

void Enemy::GetSlow() {
    if (!isActive) return;
    // The smaller scale wins, so a slow landing on a frozen enemy leaves it at min(0, slow) = 0,
    // while the time and the tint become those of the slow.
    speedScale = std::min(speedScale, GameConstance::enemySlowSpeedScale);
    buffTime = GameConstance::enemySlowTime;
    ShowLook(kSlowLook);
    SetBodyTimeScale(speedScale);
}

void Enemy::GetFreeze() {
    if (!isActive) return;
    speedScale = 0;
    buffTime = GameConstance::enemyFreezeTime;
    ShowLook(kFreezeLook);
    SetBodyTimeScale(0);
}

void Enemy::GetDoubleDamage() {
    if (GameEffect* fx = GameEffect::Instance()) fx->DoubleDamage(HitPoint());
}

void Enemy::DestroyMe() {
    isActive = false;
    if (m_left) return;  // the spawner hears of every enemy once
    m_left = true;
    if (EnemySpawner* s = spawner.Get()) {
        // Comes before Recycle, which makes the old handles dead: the spawner finds the enemy in
        // its list by a live handle and reads its remaining health for the wave's result.
        s->EnemyDestroy(this);
        if (s->Recycle(*this)) return;
    }
    scene().Destroy(&gameObject());
}

eng::Vec3 Enemy::HitPoint() const {
    const eng::GameObject* h = hitPosition.Get();
    return h ? h->transform().position() : transform().position();
}

eng::Transform* Enemy::SkeParent() const {
    eng::GameObject* sp = skeParent.Get();
    return sp ? &sp->transform() : nullptr;
}

eng::WorldRenderer* Enemy::BodyRenderer() const {
    return Body();
}
