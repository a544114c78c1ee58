#pragma once
// The window manager, on the interface root object "UIRoot" (a canvas with a graphic
// raycaster). Creates windows from the templates "UI/<name>" as its children (a new one
// draws above the older ones), keeps the history of main windows (oldest first, the last
// is the current one) and the child windows of the current main window, closes them and
// goes back. One per run; reached through UIRoot::root().
// Pop-ups that come by themselves take turns: one shows at a time, none covers a window the
// player opened, a message box or the tutorial (unless it is the tutorial's own), and the
// others wait in order, each opened (its clock started) only when its turn comes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "game/ui/UIWindow.h"

class UIRoot : public eng::Component {
  public:
    static constexpr const char* kTemplate = "UI/UIRoot";

    // The single instance (null before the root object exists and after it is gone).
    static UIRoot* root();
    // Builds the interface root from its template as a root object of `scene`.
    static UIRoot* CreateRoot(eng::Scene& scene);

    // The interface camera, made with the root unless the template gives one: switched off
    // (the canvas draws in screen space), its orthographic size kept at half the canvas
    // height in reference units, so the battle can compare its framing with the
    // interface's.
    eng::Handle<eng::Camera> mainCamera;
    // Main-window history, oldest first. Entries stay after their window closed.
    std::vector<UIWindowRef> windows;

    // Creates "UI/<name>" under the root, not shown yet.
    template <class T>
    T* createInstance(const std::string& name) {
        return static_cast<T*>(CreateWindowObject(
            name, [](eng::GameObject& go) -> UIWindow* { return go.GetComponent<T>(); }));
    }
    // Creates the window, keeps it in `instance` and shows it as the main window.
    template <class T>
    T* showWindow(const std::string& name, eng::Handle<T>& instance) {
        T* w = createInstance<T>(name);
        instance = w;
        return showWindow<T>(w);
    }
    template <class T>
    T* showWindow(T* instance) {
        ShowMain(instance);
        return instance;
    }
    template <class T>
    T* showChildWindow(const std::string& name) {
        return showChildWindow<T>(createInstance<T>(name));
    }
    template <class T>
    T* showChildWindow(T* instance) {
        ShowChild(instance);
        return instance;
    }
    template <class T>
    T* showStaticWindow(const std::string& name) {
        return showStaticWindow<T>(createInstance<T>(name));
    }
    template <class T>
    T* showStaticWindow(T* instance) {
        ShowStatic(instance);
        return instance;
    }

    // Closes `wind` at once: close callbacks, OnClose, back-key pop (unless static), then
    // its tree is destroyed. Nothing for null or a window already closed.
    void closeWindow(UIWindow* wind);
    // Shows the type of the second-to-last history entry again (nothing with fewer than two).
    void backToLastWindow();
    // The last history entry's window while it is open.
    UIWindow* getCurrentMainWindow() const;

    // Which pop-ups go first: a window that pays what was already earned before one that
    // offers something.
    enum class PopupOrder { Pays = 0, Offers = 1 };
    struct PopupRequest {
        std::string name;  // the window's template name, as the report lists it
        PopupOrder order = PopupOrder::Pays;
        // Opens the window when its turn comes.
        std::function<void()> open;
        // Shown while the tutorial runs (its own windows, or one that follows its own rule
        // for the tutorial).
        bool duringTutorial = false;
        // At most one of this name waits at a time.
        bool once = false;
    };
    // Opens the pop-up now when nothing holds it, else queues it.
    void ShowPopup(PopupRequest request);
    // Whether a pop-up asked for now would wait (something holds it, or others wait).
    bool PopupWaits(bool duringTutorial = false) const {
        return !m_popups.empty() || PopupMustWait(duringTutorial);
    }
    // Whether an open window (other than `except`) holds pop-ups back (those waiting aside).
    bool PopupMustWait(bool duringTutorial = false, const UIWindow* except = nullptr) const;
    bool PopupQueued(const std::string& name) const;
    // Whether an open window covers the screen (UIWindow::CoversScreen).
    bool ScreenCovered() const;
    // The names of the waiting pop-ups, in the order they will show.
    std::vector<std::string> queuedWindows() const;

    // Whether the pointer (mouse button 0 while it is held or changes, else the first
    // touch) is over an interface element.
    static bool CheckGuiRaycastObjects();

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate(float dt) override;
    const char* TypeName() const override { return "UIRoot"; }

  private:
    // Gives the root its interface camera and sizes it.
    void AttachCamera();
    void FitCamera();
    UIWindow* CreateWindowObject(const std::string& name, UIWindow* (*find)(eng::GameObject&));
    // A closed window of that name kept hidden under the root, if any.
    UIWindow* KeptCopy(const std::string& name) const;
    // A closed window of that name kept hidden under the root, made ready to show again.
    UIWindow* Reopen(const std::string& name, UIWindow* (*find)(eng::GameObject&));
    static void GiveButtonsTheirSound(eng::GameObject& window);
    // Moves a new window under the windows of higher draw layers.
    void PlaceByLayer(UIWindow& w);
    void ShowMain(UIWindow* w);
    void ShowChild(UIWindow* w);
    void ShowStatic(UIWindow* w);
    // Opens the first waiting pop-up whose turn it is, if any.
    void ShowNextPopup();

    std::vector<PopupRequest> m_popups;  // kept in showing order
};
