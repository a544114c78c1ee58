/*
 * Times how long a pointer rests on or holds an object and shows a text bubble when the wait is
 * long enough. Attach routes hover and press events to OnHover and OnPress, which only set flags
 * and restart the wait; Update does the counting and calls Show. The bubble is built on the first
 * Show, then switched on and off. After a hold that showed it, the object's button is disabled for
 * a moment, and Update or OnDisable enables it again.
 */
#include "game/ui/FullAmountHint.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PointerCallbacks.h"
#include "game/core/StringTools.h"
#include "game/ui/UIRoot.h"

namespace {
// In canvas units; Show multiplies them by the canvas scale before comparing them with screen
// positions.
constexpr float kBubbleW = 260, kBubbleH = 60, kGap = 8;
}

// Calling this again for the same object only swaps the amount function, so the pointer handlers
// are not set twice. They hold a handle because they belong to the object and may be called after
// the hint is gone.
FullAmountHint& FullAmountHint::Attach(eng::GameObject& go, std::function<BigInteger()> amount) {
    FullAmountHint* h = go.GetComponent<FullAmountHint>();
    if (!h) {
        h = go.AddComponent<FullAmountHint>();
        eng::Handle<FullAmountHint> self(h);
        PointerCallbacks::setOnHover(&go, [self](bool over) {
            if (FullAmountHint* x = self.Get()) x->OnHover(over);
        });
        PointerCallbacks::setOnPress(&go, [self](bool down) {
            if (FullAmountHint* x = self.Get()) x->OnPress(down);
        });
    }
    h->amount = std::move(amount);
    return *h;
}

void FullAmountHint::OnHover(bool over) {
    m_over = over;
    m_wait = 0;
    // Leaving while the press lasts keeps the bubble; the release then hides it.
    if (!over && !m_down) Hide();
}

void FullAmountHint::OnPress(bool down) {
    m_down = down;
    m_wait = 0;
    if (down) return;
    // The release after a hold that showed the bubble is no press of the button.
    if (m_heldShown)
        if (auto* b = gameObject().GetComponent<eng::Button>()) {
            // Turned off at the release so that the click belonging to it finds the button not
            // interactable. Update counts 2, 1, 0 and turns it on again at 0, so at least one
            // whole frame passes in between.
            b->interactable = false;
            m_restoreButton = 2;
        }
    m_heldShown = false;
    if (!m_over) Hide();
}

void FullAmountHint::Update(float dt) {
    // Stands before the early return because after a release there may be neither hover nor press,
    // and the countdown must still finish.
    if (m_restoreButton > 0 && --m_restoreButton == 0)
        if (auto* b = gameObject().GetComponent<eng::Button>()) b->interactable = true;
    if (!m_over && !m_down) return;
    m_wait += dt;
    // A press restarts the wait and uses the longer delay. If hovering has already brought up the
    // bubble, this branch is skipped and m_heldShown stays false, so clicking the button still
    // works.
    if (!showing() && m_wait >= (m_down ? kHoldDelay : kHoverDelay)) {
        Show();
        if (m_down) m_heldShown = true;
    }
}

// The button is given back here at once instead of being left to the countdown in Update, so it
// cannot stay disabled along with the hint.
void FullAmountHint::OnDisable() {
    m_over = m_down = m_heldShown = false;
    Hide();
    if (m_restoreButton > 0)
        if (auto* b = gameObject().GetComponent<eng::Button>()) b->interactable = true;
    m_restoreButton = 0;
}

void FullAmountHint::OnDestroy() {
    Hide();
}

bool FullAmountHint::showing() const {
    return m_bubble && m_bubble->activeSelf();
}

std::string FullAmountHint::shownText() const {
    if (!showing()) return {};
    eng::Transform* label = m_bubble->transform().Find("text");
    auto* t = label ? label->gameObject().GetComponent<eng::Text>() : nullptr;
    return t ? t->text : std::string();
}

void FullAmountHint::Show() {
    UIRoot* root = UIRoot::root();
    auto* own = gameObject().GetComponent<eng::RectTransform>();
    if (!root || !own || !amount) return;
    eng::GameObject* bubble = m_bubble.Get();
    if (!bubble) {
        bubble = scene().CreateGameObject("amountHint");
        bubble->transform().SetParent(&root->transform(), false);
        auto* rt = bubble->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta({kBubbleW, kBubbleH});
        auto* bg = bubble->AddComponent<eng::Image>();
        bg->sprite = "art/ui/dialog_tip";
        // The bubble must not catch the pointer; otherwise it could take the hover from the label
        // beneath it.
        bg->raycastTarget = false;
        eng::GameObject* label = scene().CreateGameObject("text");
        label->transform().SetParent(&bubble->transform(), false);
        auto* lrt = label->AddComponent<eng::RectTransform>();
        lrt->SetAnchors({0, 0}, {1, 1});
        // With the anchors stretched to the parent's corners, this is a margin: the text gets 244
        // by 52 of the 260 by 60 bubble.
        lrt->SetSizeDelta({-16, -8});
        auto* text = label->AddComponent<eng::Text>();
        text->fontSize = 30;
        text->bold = true;
        text->wrap = false;
        text->bestFit = true;
        text->minSize = 12;
        text->maxSize = 30;
        text->color = eng::Color(1, 1, 1, 1);
        text->alignment = eng::TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        m_bubble = bubble;
    }
    bubble->SetActive(true);
    bubble->transform().SetAsLastSibling();  // over every window
    if (eng::Transform* l = bubble->transform().Find("text"))
        if (auto* t = l->gameObject().GetComponent<eng::Text>())
            t->text = StringTools::BigintToScientificString(amount());
    // Over the label, or under it when the label is at the top edge; kept on screen.
    eng::Canvas* canvas = eng::Canvas::RootOf(gameObject());
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    const eng::Rect r = own->WorldBounds();
    const float halfW = kBubbleW * scale / 2, halfH = kBubbleH * scale / 2;
    const eng::Engine& e = eng::Engine::Current();
    // At scale 1, a label whose top is at 500 puts the bubble's centre at 500 + 8 + 30 = 538. Its
    // top would be 568, so on a screen 560 high it goes below the label instead.
    float y = r.yMax() + kGap * scale + halfH;
    if (y + halfH > float(e.screenHeight())) y = r.y - kGap * scale - halfH;
    // On a screen 1080 wide at scale 1 the centre stays within 130 and 950. The inner max keeps
    // the upper limit from dropping under the lower one on a very narrow screen, which std::clamp
    // does not allow.
    const float x =
        std::clamp(r.x + r.w / 2, halfW, std::max(halfW, float(e.screenWidth()) - halfW));
    bubble->transform().SetPosition({x, y, 0});
}

void FullAmountHint::Hide() {
    if (eng::GameObject* b = m_bubble.Get()) b->SetActive(false);
}
