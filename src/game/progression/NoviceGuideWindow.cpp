#include "game/progression/NoviceGuideWindow.h"

#include <cmath>
#include <string>

#include "engine/anim/TransformTweens.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/DefenderManager.h"
#include "game/core/GameLocalizationWrap.h"
#include "game/core/InvokeFunc.h"
#include "game/core/Logs.h"
#include "game/core/StringTools.h"
#include "game/core/TutorialStep.h"
#include "game/progression/NewDefenderShowWindow.h"
#include "game/state/GameData.h"
#include "game/tables/MetaManager.h"
#include "game/ui/GameMainWindow.h"
#include "game/ui/TitleButtonPanel.h"

namespace {

// World centre and size of an interface object, if it has a rectangle.
bool RectOf(eng::GameObject* go, eng::Vec3& pos, eng::Vec2& size) {
    auto* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) return false;
    const eng::Vec2 c = rt->WorldBounds().center();
    pos = eng::Vec3(c.x, c.y, 0);
    size = rt->size();
    return true;
}

}  // namespace

void NoviceGuideWindow::OnShow() {
    SetInstance(this);
    if (eng::GameObject* h = hand.Get(); h && !m_handTapping) {
        m_handTapping = true;
        eng::TransformTweens::Scale(h->transform(), HandTapScale, HandTapTime)
            .SetEase(eng::Ease::InOutSine)
            .SetLoops(-1, eng::LoopType::Yoyo);
    }
    wndName = "NoviceGuideWindow";
    // Not in the history: closing it must not pop another window's back-key entry.
    isStatic = true;
    start();
}

void NoviceGuideWindow::start() {
    CancelPending();
    Block(false);
    CloseStrayWindows();
    transform().SetLocalScale({1, 1, 1});
    m_claimShown = false;
    ID = GameData::getNoviceGuideID();
    const NoviceGuideMeta* row =
        MetaManager::IsLoaded() ? MetaManager::noviceGuideMetas().find(ID) : nullptr;
    if (!TutorialStep::Running(ID) || ID > LastStep) {
        GameData::changeNoviceGuideID();
        Close();
        return;
    }
    if (!row) {
        // The start-up data check names a missing row; a run without it ends the tutorial.
        Logs::Error("no tutorial row for step", ID);
        GameData::setNoviceGuideID(TutorialStep::Finished);
        Close();
        return;
    }
    if (eng::Text* t = describe.Get()) t->text = GameLocalizationWrap::Get(row->describe);
    guidePos = row->guideValues;
    m_type = row->type;
    LayOut();
    if (OnField())
        if (DefenderManager* dm = DefenderManager::Instance())
            dm->ShowGuideFinger(ID == TutorialStep::Merge ? 1 : 0,
                                ID == TutorialStep::Merge ? 0 : 3);
    if (ID == TutorialStep::ClaimNewDefender) {
        transform().SetLocalScale({0, 0, 0});
        Block(true);
        eng::Handle<NoviceGuideWindow> self(this);
        _NoviceGuide = InvokeFunc::AddInvokeFunc(ClaimStepDelay, [self] {
            if (NoviceGuideWindow* w = self.Get()) {
                w->_NoviceGuide = -1;
                w->ShowClaimStep();
            }
        });
    }
}

void NoviceGuideWindow::LayOut() {
    // Laid out now (the main screen may have opened this frame, or the window changed
    // shape): the hole is placed from world positions at once.
    if (eng::Canvas* canvas = eng::Canvas::RootOf(gameObject())) canvas->EnsureLayout();
    const eng::Engine& engine = eng::Engine::Current();
    m_screen = {float(engine.screenWidth()), float(engine.screenHeight())};
    eng::Transform* textBox = describe ? describe->transform().parent() : nullptr;
    if (m_type != 0) {
        // Over the buy button; under the claim button, so the rewards above it stay seen.
        if (textBox)
            textBox->SetLocalPosition({0, m_claimShown ? -TextAboveButton : TextAboveButton, 0});
        if (m_claimShown) {
            NewDefenderShowWindow* w = NewDefenderShowWindow::Instance();
            if (!w || !RectOf(w->ClalmButton.Get(), Pos, sizeDelta))
                Logs::Warning("tutorial step 4 without the new-defender window");
        } else {
            GameMainWindow* main = GameMainWindow::Instance();
            eng::Image* icon = main ? main->iconBuyDefender.Get() : nullptr;
            eng::Transform* button = icon ? icon->transform().parent() : nullptr;
            if (!button || !RectOf(&button->gameObject(), Pos, sizeDelta))
                Logs::Warning("tutorial without the buy button", ID);
        }
    } else {
        if (textBox) textBox->SetLocalPosition({0, TextAboveField, 0});
        sizeDelta = {guidePos[2], guidePos[3]};
    }
    if (OnField()) PlaceOnField();
    setMaskPos(m_claimShown ? maskType : float(m_type));
    // The battlefield steps have their moving finger; every other step points at its hole.
    if (eng::GameObject* h = hand.Get()) h->SetActive(!OnField());
    // The text stays centred on the screen, whatever the hole's side.
    if (textBox) {
        eng::Vec3 p = textBox->position();
        p.x = transform().position().x;
        textBox->SetPosition(p);
    }
}

void NoviceGuideWindow::LateUpdate(float) {
    const eng::Engine& engine = eng::Engine::Current();
    const eng::Vec2 screen{float(engine.screenWidth()), float(engine.screenHeight())};
    // A resized window moves the buttons and the board: the hole goes with them.
    if (ID > 0 && (screen.x != m_screen.x || screen.y != m_screen.y)) LayOut();
    // The title bar comes to the front for its fly-ins (the first start's daily gems among
    // them); once they have landed it goes back under the dim and takes no touch.
    if (TitleButtonPanel* bar = TitleButtonPanel::Instance(); bar && !bar->flying()) {
        eng::Transform& b = bar->transform();
        const int mine = transform().GetSiblingIndex();
        if (b.parent() == transform().parent() && b.GetSiblingIndex() > mine)
            b.SetSiblingIndex(mine);
    }
}

void NoviceGuideWindow::PlaceOnField() {
    // The row gives the area in the battlefield's units; through the battle camera it
    // lands on the cells whatever the window's shape.
    const float x = guidePos[0], y = guidePos[1], w = guidePos[2], h = guidePos[3];
    eng::Vec2 a{x - w / 2, y - h / 2}, b{x + w / 2, y + h / 2};
    if (eng::Camera* cam = eng::Camera::main()) {
        a = cam->WorldToScreenPoint(eng::Vec3(a.x, a.y, 0)).xy();
        b = cam->WorldToScreenPoint(eng::Vec3(b.x, b.y, 0)).xy();
    } else {
        a = transform().TransformPoint(a);
        b = transform().TransformPoint(b);
    }
    Pos = eng::Vec3((a.x + b.x) / 2, (a.y + b.y) / 2, 0);
    const eng::Vec2 la = transform().InverseTransformPoint(a);
    const eng::Vec2 lb = transform().InverseTransformPoint(b);
    sizeDelta = {std::fabs(lb.x - la.x), std::fabs(lb.y - la.y)};
}

void NoviceGuideWindow::ShowClaimStep() {
    Block(false);
    if (closed() || GameData::getNoviceGuideID() != TutorialStep::ClaimNewDefender) return;
    CloseStrayWindows();
    transform().SetLocalScale({1, 1, 1});
    transform().SetAsLastSibling();
    m_claimShown = true;
    LayOut();
}

void NoviceGuideWindow::Block(bool on) {
    if (!on) {
        if (eng::GameObject* b = m_blocker.Get()) scene().Destroy(b);
        m_blocker = nullptr;
        return;
    }
    eng::Transform* parent = transform().parent();
    if (m_blocker || !parent) return;
    eng::GameObject* b = scene().CreateGameObject("tutorialBlocker");
    b->transform().SetParent(parent, false);
    // Just above the guide: over the main screen, under what opens meanwhile (the
    // new-defender window the step points at).
    b->transform().SetSiblingIndex(transform().GetSiblingIndex() + 1);
    auto* rt = b->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    auto* img = b->AddComponent<eng::Image>();
    img->color = eng::Color(0, 0, 0, 0);
    img->raycastTarget = true;
    m_blocker = b;
}

void NoviceGuideWindow::CloseStrayWindows() {
    UIRoot* root = UIRoot::root();
    UIWindow* main = root ? root->getCurrentMainWindow() : nullptr;
    if (!main) return;
    const auto children = main->childList;
    for (const UIWindowRef& ref : children)
        if (UIWindow* w = ref.get(); w && w->OpenedByPlayer()) w->closewindow();
}

void NoviceGuideWindow::setMaskPos(float type) {
    maskType = type;
    eng::RectTransform* rt = target.Get();
    eng::Image* img = overlay.Get();
    if (!rt || !img) return;
    eng::Material& material = img->material();
    material.SetFloat("_MaskType", maskType);
    rt->transform().SetPosition(Pos);
    rt->SetSizeDelta(sizeDelta);
    eng::Vec2 c[4];
    rt->GetWorldCorners(c);  // bottom-left, top-left, top-right, bottom-right
    eng::Vec2 first = c[0];
    if (maskType != 1) first = {(c[0].x + c[3].x) / 2, (c[0].y + c[1].y) / 2};
    eng::Vec2 second = c[2];
    eng::Canvas* canvas = eng::Canvas::RootOf(gameObject());
    auto* canvasRect = canvas ? canvas->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    if (canvasRect) {
        first = canvasRect->ScreenToLocal(first);
        second = canvasRect->ScreenToLocal(second);
    }
    if (maskType == 0) {
        center = {first.x, first.y, 0, 0};
        material.SetVector("_Center", {center[0], center[1], 0, 0});
        // The round hole covers the whole touch rectangle, with the same margin.
        material.SetFloat("_Radius",
                          std::hypot(second.x - first.x, second.y - first.y) + HoleMargin);
    } else {
        center = {first.x - HoleMargin, first.y - HoleMargin, second.x + HoleMargin,
                  second.y + HoleMargin};
        material.SetVector("_Rectangle", {center[0], center[1], center[2], center[3]});
        // Rounded into a pill, with the round hole's soft edge.
        material.SetFloat("_Corner", std::min(center[2] - center[0], center[3] - center[1]) / 2);
    }
}

bool NoviceGuideWindow::IsRaycastLocationValid(eng::Vec2 screenPos) {
    eng::RectTransform* rt = target.Get();
    return !rt || !rt->ContainsScreenPoint(screenPos);
}

void NoviceGuideWindow::CancelPending() {
    if (_NoviceGuide >= 0) InvokeFunc::RemoveInvokeFunc(_NoviceGuide);
    _NoviceGuide = -1;
}

void NoviceGuideWindow::OnClose() {
    CancelPending();
    Block(false);
}

void NoviceGuideWindow::OnDestroy() {
    CancelPending();
    Block(false);
    if (Instance() == this) SetInstance(nullptr);
}
