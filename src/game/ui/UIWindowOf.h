#pragma once
// The type-level part of a window type T: `T::Instance()` (its live window, or null),
// `T::Close()` and the type entry the manager uses to reach T's Close() from an instance
// and T's argument-free Show() from a history entry. Derive as
// `class ShopWindow : public UIWindowOf<ShopWindow>`. The instance lives in the run's
// context, so a test starts without one.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Context.h"
#include "game/ui/UIRoot.h"
#include "game/ui/UIWindow.h"

template <class T>
class UIWindowOf : public UIWindow {
  public:
    static T* Instance() { return InstanceHandle().Get(); }
    // The slot itself, for UIRoot::showWindow(name, T::InstanceHandle()).
    static eng::Handle<T>& InstanceHandle() {
        return eng::Context::Current().Get<InstanceSlot>().instance;
    }
    static void SetInstance(T* w) { InstanceHandle() = w; }

    // Closes the live window of this type, then forgets it.
    static void Close() {
        if (UIRoot* r = UIRoot::root()) r->closeWindow(Instance());
        InstanceHandle() = nullptr;
    }

    static const UIWindowType& Type() {
        static const UIWindowType type = [] {
            UIWindowType t;
            t.name = ReadableName();
            if constexpr (requires { T::Show(); }) t.show = [] { T::Show(); };
            return t;
        }();
        return type;
    }
    const UIWindowType& windowType() const override { return Type(); }

  protected:
    void CloseThroughType() override {
        if (Instance() == this) {
            Close();
        } else if (UIRoot* r = UIRoot::root()) {
            // An older window of a type shown more than once: close this one, not the newest.
            r->closeWindow(this);
        }
    }

  private:
    struct InstanceSlot {
        eng::Handle<T> instance;
    };
    static std::string ReadableName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> s(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && s ? std::string(s.get()) : std::string(typeid(T).name());
        if (auto colon = name.rfind("::"); colon != std::string::npos)
            name = name.substr(colon + 2);
        return name;
    }
};
