#include "game/ui/CoinsAnim.h"

#include <algorithm>

#include "engine/anim/Sequence.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/BigInteger.h"
#include "game/core/StringTools.h"
#include "game/ui/UIAlphaEffect.h"

namespace {
eng::GameObject* Child(eng::GameObject& go, const char* name) {
    eng::Transform* t = go.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

void CoinsAnim::Show(int num) {
    if (eng::GameObject* coin = coinsAnimation.Get()) coin->SetActive(false);

    eng::Transform& t = transform();
    // The parent's space: the text rises in it, and the main screen's origin is its bottom edge.
    const eng::Transform* space = t.parent();
    eng::Vec2 p = t.position().xy();
    if (space) p = space->InverseTransformPoint(p);
    const float startY = p.y;
    const float clamped = std::clamp(p.x, kMinX, kMaxX);
    if (clamped != p.x) {
        p.x = clamped;
        const eng::Vec2 world = space ? space->TransformPoint(p) : p;
        t.SetPosition({world.x, world.y, t.position().z});
    }

    eng::Handle<eng::GameObject> self(&gameObject());
    eng::Sequence seq = eng::Tweens::MakeSequence();
    seq.Append(eng::TransformTweens::Scale(t, 1.2f, 0.1f))
        .Append(eng::TransformTweens::Scale(t, 1.f, 0.1f));
    seq.Insert(0.1f, eng::TransformTweens::MoveLocalY(t, startY + 40, 1.f));
    for (const char* part : {"Icon", "Text"})
        if (eng::GameObject* g = Child(gameObject(), part))
            if (eng::Tween fade = UIAlphaEffect::Do(g, 0, 1.f); fade.IsActive())
                seq.Insert(0.1f, fade.SetEase(eng::Ease::InExpo));
    for (int i = 0; i < num; ++i) {
        seq.InsertCallback(float(i) * 0.25f, [self, coin = coinsAnimation] {
            eng::GameObject* host = self.Get();
            eng::GameObject* original = coin.Get();
            if (!host || !original) return;
            eng::GameObject* copy = eng::TemplateLoader::Clone(*original, &host->transform());
            if (!copy) return;
            copy->SetActive(true);
            eng::Handle<eng::GameObject> c(copy);
            eng::Transform& ct = copy->transform();
            eng::TransformTweens::MoveLocalY(ct, ct.localPosition().y + 200, 0.8f)
                .SetEase(eng::Ease::OutBack)
                .OnComplete([c] {
                    if (eng::GameObject* g = c.Get()) g->SetActive(false);
                });
        });
    }
    seq.AppendInterval(std::max(0.f, kDuration - seq.Duration()));
    seq.AppendCallback([self] {
        if (eng::GameObject* g = self.Get()) g->scene().Destroy(g);
    });
    seq.SetTarget(&gameObject());
}

void CoinsAnim::Pop(eng::Transform& parent, const BigInteger& amount, eng::Vec3 screen, bool boss) {
    eng::GameObject* pop =
        eng::TemplateLoader::Instantiate(parent.gameObject().scene(), kTemplate, &parent);
    if (eng::Transform* t = pop->transform().Find("Text"))
        if (auto* text = t->gameObject().GetComponent<eng::Text>())
            text->text = "+" + StringTools::BigintToFormatString(amount);
    pop->transform().SetPosition(screen);
    if (auto* anim = pop->GetComponent<CoinsAnim>()) anim->Show(boss ? 4 : 2);
}
