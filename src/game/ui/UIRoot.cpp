/*
 * Opens, orders and closes the interface windows as children of one root object. Creating a window
 * reuses a hidden closed copy or instantiates its template, then places it by draw layer; a show
 * call then marks it as main, child or static and runs its OnShow. Closing hides or destroys the
 * object, so m_closed, not the object's existence, tells whether a window is open. Pop-ups that
 * have to wait sit in m_popups, and LateUpdate releases at most one per frame.
 */
#include "game/ui/UIRoot.h"

#include <fmt/format.h>

#include "engine/core/Context.h"
#include "engine/resources/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/PlayAudio.h"
#include "game/core/BackKeyManager.h"
#include "game/ui/EnterCloseAnim.h"
#include "game/ui/TitleButtonPanel.h"

namespace {
struct UIRootState {
    eng::Handle<UIRoot> root;
};
UIRootState& S() {
    return eng::Context::Current().Get<UIRootState>();
}
}  // namespace

UIRoot* UIRoot::root() {
    return S().root.Get();
}

UIRoot* UIRoot::CreateRoot(eng::Scene& scene) {
    eng::GameObject* go = eng::TemplateLoader::Instantiate(scene, kTemplate, nullptr);
    auto* r = go->GetComponent<UIRoot>();
    if (!r) {
        // The object is already in the scene by now, so it has to go before the throw.
        scene.Destroy(go);
        throw eng::TemplateError(
            fmt::format("templates/{}.json: its root has no UIRoot", kTemplate));
    }
    r->AttachCamera();
    return r;
}

void UIRoot::AttachCamera() {
    if (!mainCamera) {
        // The canvas draws in screen space, so this camera only frames the interface: it is
        // switched off, never drawing and never the main camera.
        auto* cam = gameObject().AddComponent<eng::Camera>();
        cam->SetEnabled(false);
        mainCamera = cam;
    }
    FitCamera();
}

void UIRoot::FitCamera() {
    eng::Camera* cam = mainCamera.Get();
    const auto* canvas = gameObject().GetComponent<eng::Canvas>();
    if (!cam || !canvas) return;
    const float height = canvas->size().y;
    // The orthographic size is half the visible height: a canvas 1280 units high gives 640. A
    // height of 0 keeps the previous size.
    if (height > 0) cam->orthographicSize = height / 2;
}

void UIRoot::LateUpdate(float) {
    FitCamera();
    if (!m_popups.empty()) ShowNextPopup();
}

bool UIRoot::PopupMustWait(bool duringTutorial, const UIWindow* except) const {
    for (eng::Transform* ch : transform().children()) {
        eng::GameObject& go = ch->gameObject();
        if (!go.activeSelf() || go.destroyPending()) continue;
        const auto* w = go.GetComponent<UIWindow>();
        // closeWindow sets m_closed before it runs the callbacks, so a window on its way out no
        // longer holds pop-ups back even while its object is still active.
        if (!w || w->m_closed || w == except) continue;
        switch (w->role()) {
            case UIWindow::Role::Player:
            case UIWindow::Role::Popup:
            case UIWindow::Role::System:
            case UIWindow::Role::Loading:
                return true;
            case UIWindow::Role::Tutorial:
                if (!duringTutorial) return true;
                break;
            case UIWindow::Role::Other:
                break;
        }
    }
    return false;
}

bool UIRoot::ScreenCovered() const {
    for (eng::Transform* ch : transform().children()) {
        eng::GameObject& go = ch->gameObject();
        if (!go.activeSelf() || go.destroyPending()) continue;
        const auto* w = go.GetComponent<UIWindow>();
        if (w && !w->m_closed && w->CoversScreen()) return true;
    }
    return false;
}

bool UIRoot::PopupQueued(const std::string& name) const {
    for (const PopupRequest& q : m_popups)
        if (q.name == name) return true;
    return false;
}

void UIRoot::ShowPopup(PopupRequest request) {
    if (!request.open) return;
    if (request.once && PopupQueued(request.name)) return;
    // A waiting queue takes in even a request that nothing holds, so a newcomer cannot overtake
    // the others; LateUpdate opens it in turn.
    if (m_popups.empty() && !PopupMustWait(request.duringTutorial)) {
        request.open();
        return;
    }
    // After every waiting one of the same order or before it: in turn within an order.
    auto at = m_popups.begin();
    while (at != m_popups.end() && at->order <= request.order) ++at;
    // With orders 0, 0, 1 waiting, a new 0 goes in at index 2 and a new 1 at the end.
    m_popups.insert(at, std::move(request));
}

void UIRoot::ShowNextPopup() {
    // A held request does not block those behind it: with the tutorial open, an ordinary request
    // at the front stays there while a later one marked duringTutorial opens.
    for (auto it = m_popups.begin(); it != m_popups.end(); ++it) {
        // Only the tutorial holds one and lets another through.
        if (PopupMustWait(it->duringTutorial)) continue;
        // Moved out and erased before the call, because open() may come back into ShowPopup or
        // ShowMain, which change m_popups and would leave the iterator invalid.
        auto open = std::move(it->open);
        m_popups.erase(it);
        open();
        return;
    }
}

std::vector<std::string> UIRoot::queuedWindows() const {
    std::vector<std::string> names;
    for (const PopupRequest& q : m_popups) names.push_back(q.name);
    return names;
}

void UIRoot::Awake() {
    S().root = this;
}

void UIRoot::OnDestroy() {
    // Another root may have registered itself since; its entry must survive this one's end.
    if (S().root.Get() == this) S().root = nullptr;
}

UIWindow* UIRoot::KeptCopy(const std::string& name) const {
    for (eng::Transform* ch : transform().children()) {
        eng::GameObject& go = ch->gameObject();
        if (go.activeSelf() || go.destroyPending()) continue;
        auto* w = go.GetComponent<UIWindow>();
        if (w && w->m_closed && w->wndName == name && w->KeptWhenClosed()) return w;
    }
    return nullptr;
}

UIWindow* UIRoot::Reopen(const std::string& name, UIWindow* (*find)(eng::GameObject&)) {
    UIWindow* w = KeptCopy(name);
    // The name alone is not enough: createInstance casts the result to its own type, so the copy
    // must be the very component that find returns.
    if (!w || find(w->gameObject()) != w) return nullptr;
    eng::GameObject& go = w->gameObject();
    // Wipes what the last opening left behind, before the object becomes active. Callbacks and
    // children of that opening must not carry over to this one.
    w->m_closed = false;
    w->closing = false;
    w->isChild = false;
    w->isStatic = false;
    w->childList.clear();
    w->closeCallbacks.clear();
    // Goes to the end like a newly created child, because PlaceByLayer can only move a window down
    // from where it stands.
    go.transform().SetAsLastSibling();
    go.SetActive(true);
    // The close animation left its pieces faded or shrunk: they enter again.
    std::vector<EnterCloseAnim*> anims;
    go.GetComponentsInChildren<EnterCloseAnim>(anims, false);
    for (EnterCloseAnim* a : anims) a->Replay();
    PlaceByLayer(*w);
    return w;
}

UIWindow* UIRoot::CreateWindowObject(const std::string& name, UIWindow* (*find)(eng::GameObject&)) {
    // A kept copy returns here, so button sounds and OnCreate are applied once per object, not
    // once per opening.
    if (UIWindow* kept = Reopen(name, find)) return kept;
    const std::string path = "UI/" + name;
    eng::GameObject* go = eng::TemplateLoader::Instantiate(scene(), path, &transform());
    UIWindow* w = find(*go);
    if (!w) {
        scene().Destroy(go);
        throw eng::TemplateError(
            fmt::format("templates/{}.json: its root has no component of the window's type", path));
    }
    w->wndName = name;
    // A window with a rectangle keeps the place its anchors give it (the main screen rests on
    // the bottom edge); anything else starts at the root's origin.
    if (!go->GetComponent<eng::RectTransform>()) go->transform().SetLocalPosition({0, 0, 0});
    GiveButtonsTheirSound(*go);
    w->OnCreate();
    PlaceByLayer(*w);
    return w;
}

// Puts the window just before the first sibling of a higher layer. With layers 0, 2 and a new 1 at
// the end, index 1 holds the 2, so the order becomes 0, 1, 2. Equal layers leave the newer window
// on top. The loop must end right after the move, since the move reorders the list being walked.
void UIRoot::PlaceByLayer(UIWindow& w) {
    eng::Transform& t = w.transform();
    int index = 0;
    for (eng::Transform* ch : transform().children()) {
        if (ch == &t) break;
        const auto* other = ch->gameObject().GetComponent<UIWindow>();
        if (other && !ch->gameObject().destroyPending() && other->DrawLayer() > w.DrawLayer()) {
            t.SetSiblingIndex(index);
            break;
        }
        ++index;
    }
    // A reward flying into the counters stays in sight over whatever opens meanwhile.
    if (TitleButtonPanel* bar = TitleButtonPanel::Instance(); bar && bar->flying()) bar->SetCli();
}

void UIRoot::GiveButtonsTheirSound(eng::GameObject& window) {
    // Every button of a window clicks; closing buttons sound like going back. A button whose
    // template already chose its sound keeps it.
    std::vector<eng::Button*> buttons;
    window.GetComponentsInChildren<eng::Button>(buttons, true);
    for (eng::Button* b : buttons) {
        eng::GameObject& go = b->gameObject();
        if (go.GetComponent<PlayAudio>()) continue;
        auto* sound = go.AddComponent<PlayAudio>();
        const std::string& n = go.name();
        // The first test matches a prefix, so "btnClose2" counts too; the other two names must
        // match in full.
        if (n.rfind("btnClose", 0) == 0 || n == "callClose" || n == "btnCancel")
            sound->AduioType = PlayAudio::AudioType::CloseModel;
    }
}

void UIRoot::ShowMain(UIWindow* w) {
    UIWindow* current = windows.empty() ? nullptr : windows.back().get();
    // What waited belonged to the screen that closed; what waited for the start screen to go
    // is for the screen that follows it.
    if (!current || current->role() != UIWindow::Role::Loading) m_popups.clear();
    if (current) current->closewindow();
    const UIWindowType* type = &w->windowType();
    UIWindowRef ref{w, type};
    bool replaced = false;
    // A type already in the history cuts off everything after it: with A, B, C recorded, showing B
    // leaves A, B. Each type therefore appears once and going back cannot run in circles.
    for (size_t i = windows.size(); i-- > 0;) {
        if (windows[i].type == type) {
            windows.resize(i + 1);
            windows[i] = ref;
            replaced = true;
            break;
        }
    }
    if (!replaced) windows.push_back(ref);
    // Pairs with unregisterBackEvent in closeWindow: one entry for each main or child window
    // shown.
    BackKeyManager::registerBackEvent(UITools::NullCallback);
    w->OnShow();
}

void UIRoot::ShowChild(UIWindow* w) {
    BackKeyManager::registerBackEvent(UITools::NullCallback);
    w->isChild = true;
    // A child opened from a child still belongs to the main window.
    if (!windows.empty())
        if (UIWindow* main = windows.back().get()) main->childList.push_back({w, &w->windowType()});
    w->OnShow();
}

void UIRoot::ShowStatic(UIWindow* w) {
    // No back-key entry is registered here, and this flag keeps closeWindow from removing one that
    // belongs to another window.
    w->isStatic = true;
    w->OnShow();
}

void UIRoot::closeWindow(UIWindow* wind) {
    if (!wind || wind->m_closed || wind->gameObject().destroyPending()) return;
    // Set before the callbacks, so one that closes this window again returns at the check above.
    wind->m_closed = true;
    ++wind->m_opening;
    // The callbacks run from a local list, so one that changes closeCallbacks does not disturb the
    // loop.
    auto callbacks = std::move(wind->closeCallbacks);
    wind->closeCallbacks.clear();
    for (const auto& cb : callbacks)
        if (cb) cb();
    wind->OnClose();
    if (!wind->isStatic) BackKeyManager::unregisterBackEvent();
    // KeptCopy passes over active objects, so it looks for another hidden copy, not for this
    // window while it is still active. One copy per name is kept; a second is destroyed.
    if (wind->KeptWhenClosed() && !KeptCopy(wind->wndName)) {
        // Delays run on hidden objects too: none of this opening may reach the next one.
        wind->CancelAllInvokes();
        wind->gameObject().SetActive(false);
    } else {
        wind->scene().Destroy(&wind->gameObject());
    }
}

void UIRoot::backToLastWindow() {
    if (windows.size() < 2) return;
    // Goes by type because the window itself may already be destroyed. The history is not
    // shortened here; ShowMain does that when it meets the type again.
    const UIWindowType* type = windows[windows.size() - 2].type;
    if (type && type->show) type->show();
}

UIWindow* UIRoot::getCurrentMainWindow() const {
    return windows.empty() ? nullptr : windows.back().get();
}

bool UIRoot::CheckGuiRaycastObjects() {
    UIRoot* r = root();
    eng::Engine* engine = eng::Engine::TryCurrent();
    // Without a root, an engine or a raycaster the answer is false, the same as a pointer over no
    // interface element.
    if (!r || !engine) return false;
    auto* raycaster = r->gameObject().GetComponent<eng::GraphicRaycaster>();
    if (!raycaster) return false;
    const eng::Input& input = engine->input();
    eng::Vec2 pos;
    if (input.GetMouseButton(0) || input.GetMouseButtonUp(0) || input.GetMouseButtonDown(0))
        pos = input.mousePosition();
    else if (input.touchCount() > 0)
        pos = input.touchPosition();
    std::vector<eng::RaycastResult> hits;
    raycaster->Raycast(pos, hits);
    return !hits.empty();
}
