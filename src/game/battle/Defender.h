#pragma once
// One defender unit on a map cell. Its level is its table id. While active it picks the
// enemy furthest along the path within range, faces it, counts up its attack timer (twice
// as fast in frenzy) and plays its attack; the attack's "AttackShoot" event fires a pooled
// homing bullet. It can be picked up and dragged; the defender manager decides what a drop
// does. Lives from its creation on a cell until a merge or the trash destroys it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"  // GameObjectPool.h needs it complete
#include "game/battle/Bullet.h"
#include "game/battle/DefenderBurnType.h"
#include "game/battle/DefenderSke.h"
#include "game/battle/GameObjectPool.h"

namespace eng {
class GameObject;
class TextRenderer;
class WorldRenderer;
}  // namespace eng
class DefenderMeta;
class DefenderEgg;
class DefenderTarget;
class TierMark;

class Defender : public eng::Component {
  public:
    static constexpr float labelLocalY = -20.4f;
    static constexpr float eggLocalY = -12.f;

    int id = 1;
    const DefenderMeta* meta = nullptr;
    int index = 0;
    DefenderSkeleton* ske = nullptr;
    eng::Handle<DefenderSke> dske;
    eng::Handle<eng::GameObject> skeParent;
    // The body object carrying the skeleton (a child of skeParent).
    eng::Handle<eng::GameObject> body;
    eng::Handle<Bullet> bulletObj;
    eng::Handle<eng::TextRenderer> labelLevel;
    // The colour-blind tier badge on the disc, made with the label.
    eng::Handle<TierMark> tierMark;
    // Switched off while dragged, so pointer picks reach what lies below.
    eng::Handle<eng::Component> collider;
    bool isActive = false;
    float attackIntervalDt = 0;
    bool frenzy = false;
    float attackAnimLength = 1;
    bool onDrag = false;
    eng::Vec3 skeOldScale{1, 1, 1};
    eng::Vec3 skeOldScaleLeft{1, 1, 1};
    // This unit's bullets, under the manager's bullet parent; they go with the unit.
    std::unique_ptr<GameObjectPool> bulletPool;
    eng::Handle<DefenderEgg> spEgg;
    eng::Handle<DefenderTarget> targetEnemy;
    eng::Handle<DefenderTarget> attackShootEnemy;
    // The flame shown over the unit while frenzy runs, made the first time it runs.
    eng::Handle<eng::GameObject> frenzyIcon;

    const char* TypeName() const override { return "Defender"; }
    eng::MessageTable Messages() const override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void GameInit(int index, int id);
    void PositionChanged();
    void OnTouchDown();
    // The level label in the language chosen now.
    void OnLocalize();
    // The colour-blind switch changed: the label's skill mark follows (the badge follows
    // by itself).
    void OnColorblind() { OnLocalize(); }
    void OnTouchUp();
    void OnClick();
    void OnDragCancel();
    // Shows or hides the level label (hidden while the unit is dragged over other cells).
    void ShowLabel(bool on);
    void SetActive();
    void UnActive();
    bool IsActive() const { return isActive; }
    void DestroyMe(bool anim);
    void ShowBurn(DefenderBurnType type);

    // The fighting step of one frame (public for the battle benchmark).
    void Move(float dt);
    void FindEnemy();
    // The attack animation's shot.
    void OnAttackShoot();
    // Where shots leave: the bullet template's world position.
    eng::Vec3 MuzzlePosition() const;
    // The sorting order the body was given by its height on the field.
    int sortingOrder() const { return m_order; }

  private:
    void Attack();
    void SetLayer(std::string_view layer);
    void CollectRenderers();
    eng::WorldRenderer* MarkRenderer() const;
    void PlayNormal();
    void DestroyBullets();

    int m_order = 0;
    std::vector<eng::Handle<eng::WorldRenderer>> m_bodyRenderers;
};
