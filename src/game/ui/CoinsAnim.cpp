/*
 * Plays a coin pop-up and recycles it through a list of hidden ones held in the run's context. Pop
 * takes a kept pop-up under the same parent or makes a new one, writes the amount, places it and
 * calls Show. Show restores the starting look, clamps the position, and builds one sequence of
 * swell, rise, fades and coin jumps that ends in Keep, which hides the pop-up and puts it back in
 * the list. The order matters: Show reads the position, so Pop must set it first.
 */
#include "game/ui/CoinsAnim.h"

#include <algorithm>

#include "engine/anim/Sequence.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Context.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/BigInteger.h"
#include "game/core/StringTools.h"
#include "game/state/PlayerSettings.h"
#include "game/ui/UIAlphaEffect.h"

namespace {
eng::GameObject* Child(eng::GameObject& go, const char* name) {
    eng::Transform* t = go.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

constexpr const char* kFaded[2] = {"Icon", "Text"};

eng::Graphic* FadedGraphic(eng::GameObject& go, int i) {
    eng::GameObject* g = Child(go, kFaded[i]);
    return g ? g->GetComponent<eng::Graphic>() : nullptr;
}

// Finished pop-ups, hidden, waiting for the next one under the same parent.
struct KeptPopUps {
    std::vector<eng::Handle<eng::GameObject>> free;
};

eng::GameObject* TakeKept(eng::Transform& parent) {
    auto& free = eng::Context::Current().Get<KeptPopUps>().free;
    // Newest first. Dead handles met on the way are erased, which going downwards leaves the
    // unvisited indices intact; objects being destroyed or under another parent stay in the list.
    for (size_t i = free.size(); i-- > 0;) {
        eng::GameObject* go = free[i].Get();
        if (go && (go->destroyPending() || go->transform().parent() != &parent)) continue;
        free.erase(free.begin() + std::ptrdiff_t(i));
        if (go) return go;
    }
    return nullptr;
}
}  // namespace

void CoinsAnim::TakeMadeLook() {
    // Runs before any tween is made, since a finished show leaves the alphas at 0 and they could
    // not be read back later.
    m_lookTaken = true;
    m_madeScale = transform().localScale();
    for (int i = 0; i < 2; ++i)
        if (eng::Graphic* g = FadedGraphic(gameObject(), i)) m_madeAlpha[i] = g->alpha();
}

void CoinsAnim::PutMadeLook() {
    transform().SetLocalScale(m_madeScale);
    for (int i = 0; i < 2; ++i)
        if (eng::Graphic* g = FadedGraphic(gameObject(), i)) g->SetAlpha(m_madeAlpha[i]);
    for (auto& h : m_coins)
        if (eng::GameObject* c = h.Get()) c->SetActive(false);
}

eng::GameObject* CoinsAnim::CoinCopy(size_t i) {
    eng::GameObject* original = coinsAnimation.Get();
    if (!original) return nullptr;
    if (i < m_coins.size())
        if (eng::GameObject* kept = m_coins[i].Get()) {
            // The last jump left the coin 200 higher, so it starts again from the original's
            // place.
            kept->transform().SetLocalPosition(original->transform().localPosition());
            return kept;
        }
    eng::GameObject* copy = eng::TemplateLoader::Clone(*original, &transform());
    if (!copy) return nullptr;
    // A boss's four coins after a show with two grow the list here; a slot whose coin died is
    // refilled.
    if (i >= m_coins.size()) m_coins.resize(i + 1);
    m_coins[i] = copy;
    return copy;
}

void CoinsAnim::Keep() {
    eng::GameObject& go = gameObject();
    go.SetActive(false);
    // Callbacks left from the finished show hold old handles, so they find nothing once the
    // generations change. The list's handle is made after that, or it would be dead too.
    go.RenewGeneration();
    RenewGeneration();
    eng::Context::Current().Get<KeptPopUps>().free.emplace_back(&go);
}

void CoinsAnim::Show(int num) {
    if (eng::GameObject* coin = coinsAnimation.Get()) coin->SetActive(false);
    if (m_lookTaken)
        PutMadeLook();
    else
        TakeMadeLook();

    eng::Transform& t = transform();
    // The parent's space: the text rises in it, and the main screen's origin is its bottom edge.
    const eng::Transform* space = t.parent();
    eng::Vec2 p = t.position().xy();
    if (space) p = space->InverseTransformPoint(p);
    const float startY = p.y;
    // In the parent's space x = 300 becomes 240 and x = -300 becomes -230; height and depth stay.
    const float clamped = std::clamp(p.x, kMinX, kMaxX);
    if (clamped != p.x) {
        p.x = clamped;
        const eng::Vec2 world = space ? space->TransformPoint(p) : p;
        t.SetPosition({world.x, world.y, t.position().z});
    }

    // Reduced motion: the amount fades where it is, with no swell, rise or jumping coins.
    const bool calm = PlayerSettings::getReducedMotion();
    if (calm) num = 0;
    eng::Sequence seq = eng::Tweens::MakeSequence();
    if (!calm) {
        seq.Append(eng::TransformTweens::Scale(t, 1.2f, 0.1f))
            .Append(eng::TransformTweens::Scale(t, 1.f, 0.1f));
        seq.Insert(0.1f, eng::TransformTweens::MoveLocalY(t, startY + 40, 1.f));
    }
    // InExpo keeps the amount almost opaque for most of the second and drops it at the end.
    for (const char* part : {"Icon", "Text"})
        if (eng::GameObject* g = Child(gameObject(), part))
            if (eng::Tween fade = UIAlphaEffect::Do(g, 0, 1.f); fade.IsActive())
                seq.Insert(0.1f, fade.SetEase(eng::Ease::InExpo));
    eng::Handle<CoinsAnim> anim(this);
    // Jumps start 0.25 s apart and last 0.8 s: a boss's fourth starts at 0.75 s and ends at 1.55
    // s, before the pop-up is kept.
    for (int i = 0; i < num; ++i) {
        seq.InsertCallback(float(i) * 0.25f, [anim, i] {
            CoinsAnim* a = anim.Get();
            eng::GameObject* copy = a ? a->CoinCopy(size_t(i)) : nullptr;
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
    // The tweens end at 1.1 s, so 0.6 s of waiting brings the total to 1.7 s before Keep.
    seq.AppendInterval(std::max(0.f, kDuration - seq.Duration()));
    seq.AppendCallback([anim] {
        if (CoinsAnim* a = anim.Get()) a->Keep();
    });
    seq.SetTarget(&gameObject());
}

void CoinsAnim::Pop(eng::Transform& parent, const BigInteger& amount, eng::Vec3 screen, bool boss) {
    eng::GameObject* pop = TakeKept(parent);
    if (pop) {
        pop->transform().SetAsLastSibling();  // over what came since, as a new one would be
        pop->SetActive(true);
    } else {
        pop = eng::TemplateLoader::Instantiate(parent.gameObject().scene(), kTemplate, &parent);
    }
    if (eng::Transform* t = pop->transform().Find("Text"))
        if (auto* text = t->gameObject().GetComponent<eng::Text>()) {
            // Into the text's own storage: a kept pop-up has room for the amount already.
            const std::string n = StringTools::BigintToFormatString(amount);
            text->text.resize(1 + n.size());
            text->text[0] = '+';
            n.copy(text->text.data() + 1, n.size());
        }
    pop->transform().SetPosition(screen);
    if (auto* anim = pop->GetComponent<CoinsAnim>()) anim->Show(boss ? 4 : 2);
}
