/*
 * Switches the body between walking, flinching and dying on track 0, where the name of the current
 * animation serves as the state. Death is final for this driver: neither PlayWalk nor PlayOff
 * replaces it.
 */
#include "game/battle/EnemySke.h"

#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/Enemy.h"

std::string_view EnemySke::CurrentAnimation() const {
    const eng::SkeletonAnimation* s = ske.Get();
    return s ? s->CurrentAnimation(0) : std::string_view{};
}

float EnemySke::timeScale() const {
    const eng::SkeletonAnimation* s = ske.Get();
    return s ? s->timeScale : 1.f;
}

void EnemySke::SetTimeScale(float scale) {
    if (eng::SkeletonAnimation* s = ske.Get()) s->timeScale = scale;
}

void EnemySke::PlayWalk() {
    eng::SkeletonAnimation* s = ske.Get();
    if (s && CurrentAnimation() != kDie) s->SetAnimation(0, kWalk, true);
}

void EnemySke::PlayOff() {
    eng::SkeletonAnimation* s = ske.Get();
    const Enemy* e = enemy.Get();
    // A flinch starts from the walk alone, so rapid hits do not restart one that is already
    // playing.
    if (!s || (e && e->noOffAnim) || CurrentAnimation() != kWalk) return;
    s->SetAnimation(0, kOff, false);
    s->AddAnimation(0, kWalk, true);
    offTrigger = false;
}

void EnemySke::PlayDie() {
    offTrigger = false;
    eng::SkeletonAnimation* s = ske.Get();
    if (!s) {
        DestroyEnemy();
        return;
    }
    s->SetAnimation(0, kDie, false);
    // The delay matches the animation at normal speed, which Enemy::Die restores before calling
    // this.
    Invoke([this] { DestroyEnemy(); }, s->AnimationDuration(kDie));
}

void EnemySke::DestroyEnemy() {
    if (Enemy* e = enemy.Get()) e->DestroyMe();
}
