#pragma once
// The base of every window: one component on the root of a window's object tree. The
// window manager (UIRoot) owns it from its show to its close; closing runs the close
// callbacks once, then OnClose, then the tree is destroyed at the end of the frame.
// Concrete windows derive from UIWindowOf<T> (UIWindowOf.h), which adds the type-level
// Instance, Close() and the table the manager reaches them through.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/ui/UITools.h"

class UIWindow;

// What the manager knows of a window type without an instance: its name and its
// argument-free Show(), if it has one (the main windows).
struct UIWindowType {
    std::string name;
    void (*show)() = nullptr;
};

// An entry of the history or of a child list. It outlives its window and still knows
// the window's type.
struct UIWindowRef {
    eng::Handle<UIWindow> window;
    const UIWindowType* type = nullptr;
    // The window while it is open; null once it was closed (even before it is destroyed).
    UIWindow* get() const;
};

class UIWindow : public eng::Component {
  public:
    bool isChild = false;
    std::vector<UIWindowRef> childList;
    bool isStatic = false;
    std::string wndName;
    std::vector<UITools::Callback> closeCallbacks;
    bool closing = false;

    // Draw layers among the root's windows: a window opened later still draws under any
    // window of a higher layer, so battle banners never cover a dialog.
    static constexpr int kLayerScreen = -2, kLayerBanner = -1, kLayerDialog = 0, kLayerSystem = 1;
    virtual int DrawLayer() const { return kLayerDialog; }
    // What the window is to the pop-up queue (UIRoot::ShowPopup).
    enum class Role {
        Other,     // screens, banners, floating tips: no pop-up waits for them
        Player,    // opened by the player's tap (shop, wheel, tasks, leaderboard, settings)
        Popup,     // a reward or an offer (claim, new defender, offline, results, ...)
        Tutorial,  // the tutorial's overlay: its own windows first
        Loading,   // the start screen: every pop-up waits until the game is on screen
        System,    // a message box: shown at once, above everything
    };
    virtual Role role() const { return Role::Other; }
    // Takes every tap while it shows: its shade covers the screen, the title bar's buttons
    // (drawn above it for the fly-ins) and the keys included.
    virtual bool CoversScreen() const { return role() == Role::Popup || role() == Role::System; }
    bool OpenedByPlayer() const { return role() == Role::Player; }

    // Runs once, when the window is built, before its first OnShow: what serves every
    // opening alike (the listeners of its buttons) goes here.
    virtual void OnCreate() {}
    virtual void OnShow() {}
    virtual void OnClose() {}
    // A window costly to build may stay, hidden, once closed: the manager opens it again
    // from there instead of building a new one. Such a window leaves nothing of its last
    // opening behind in OnClose, and its OnShow starts from what a new one shows.
    virtual bool KeptWhenClosed() const { return false; }
    // Runs `callback` (if any) `animTime` seconds later.
    virtual void EnterAnim(UITools::Callback callback, float animTime);
    // Marks the window closing, tells every component of the tree "OnCloseAnim" and
    // closes it `animTime` seconds later (then runs `callback`).
    virtual void CloseAnim(UITools::Callback callback, float animTime);

    void CloseAnimDefault() { CloseAnim(nullptr, 0.2f); }
    // Closes the children that are still open, then this window, at once.
    void closewindow();
    // A child closes itself; a main window goes back to the previous one.
    void BackOrClose();
    void AddOnCloseFunc(UITools::Callback callback);

    // Closed by the manager (its tree goes at the end of the frame).
    bool closed() const { return m_closed; }
    // Changes whenever the window closes: what an opening left waiting (a video, a delay)
    // holds a WindowOpening and finds nothing once that opening is over.
    unsigned opening() const { return m_opening; }
    virtual const UIWindowType& windowType() const = 0;
    const char* TypeName() const override { return "UIWindow"; }

  protected:
    // The type-level Close() when this window is its type's Instance, else a direct close.
    virtual void CloseThroughType() = 0;

  private:
    friend class UIRoot;
    bool m_closed = false;
    unsigned m_opening = 0;
};

// A window for as long as the opening it was taken in lasts: null once that opening
// closed, even when the window is kept and shown again.
template <class T>
class WindowOpening {
  public:
    WindowOpening() = default;
    explicit WindowOpening(T* w) : m_window(w), m_opening(w ? w->opening() : 0) {}
    T* Get() const {
        T* w = m_window.Get();
        return w && !w->closed() && w->opening() == m_opening ? w : nullptr;
    }

  private:
    eng::Handle<T> m_window;
    unsigned m_opening = 0;
};
