#include "game/battle/EnemySke.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Enemy.h"

namespace {
constexpr float kPi = 3.14159265f;
}

float EnemySke::AnimationDuration(std::string_view name) {
    if (name == kWalk) return 0.8f;
    if (name == kOff) return 0.3f;
    if (name == kDie) return 0.6f;
    return 0;
}

void EnemySke::Awake() {
    m_restPosition = transform().localPosition();
    if (auto* r = gameObject().GetComponent<eng::SpriteRenderer>()) {
        ske = r;
        m_restAlpha = r->color.a;
    }
}

void EnemySke::SetAnimation(std::string_view name, bool loop) {
    m_current = std::string(name);
    m_loop = loop;
    m_time = 0;
    m_queued.clear();
}

void EnemySke::PlayWalk() {
    if (m_current != kDie) SetAnimation(kWalk, true);
}

void EnemySke::PlayOff() {
    const Enemy* e = enemy.Get();
    if ((e && e->noOffAnim) || m_current != kWalk) return;
    SetAnimation(kOff, false);
    m_queued = kWalk;
    offTrigger = false;
}

void EnemySke::PlayDie() {
    offTrigger = false;
    SetAnimation(kDie, false);
    Invoke([this] { DestroyEnemy(); }, AnimationDuration(kDie));
}

void EnemySke::DestroyEnemy() {
    if (Enemy* e = enemy.Get()) e->DestroyMe();
}

void EnemySke::Update(float dt) {
    if (m_current.empty()) return;
    m_time += dt * m_timeScale;
    const float length = AnimationDuration(m_current);
    if (!m_loop && length > 0 && m_time >= length) {
        if (!m_queued.empty()) {
            const std::string next = m_queued;
            SetAnimation(next, true);
        } else {
            m_time = length;
        }
    }
    Pose();
}

void EnemySke::Pose() {
    eng::Transform& t = transform();
    const float length = AnimationDuration(m_current);
    const float phase = length > 0 ? m_time / length : 0;
    eng::Vec3 p = m_restPosition;
    float tilt = 0, alpha = m_restAlpha;
    if (m_current == kWalk) {
        p.y += 4 * std::fabs(std::sin(phase * 2 * kPi));
    } else if (m_current == kOff) {
        p.x -= 6 * std::sin(phase * kPi);
    } else if (m_current == kDie) {
        const float k = std::min(phase, 1.f);
        tilt = 80 * k;
        alpha = m_restAlpha * (1 - k);
    }
    t.SetLocalPosition(p);
    t.SetLocalRotationZ(tilt);
    if (auto* r = ske.Get()) r->color.a = alpha;
}
